// The title scene: the attract demo, the main menu, the options, the music room and (in
// button_config) the button configuration, five sub-states of one screen.
#pragma once

#include "platform/kit.h"

enum TitleStateId : int {
  TitleDemo = 0,
  TitleMenu = 1,
  TitleConfig = 2,
  TitleOptions = 3,
  TitleMusicRoom = 4,
};

constexpr int DemoEndFrame = 2310;
constexpr int MenuIdleFrames = 3000;
constexpr int MenuLines = 5;
constexpr int OptionLines = 5;
constexpr int MusicRoomLines = 11;

extern int TitleState;
extern int TitleCursor;
extern int CursorIconX;
extern int CursorIconY;
extern int DemoFrame;
extern int MenuIdle;
extern int OptionEditing;
extern int OptionChoice;
extern int MusicRoomPlaying;
extern int MusicRoomTrack;
extern ImageHandle DemoImage;
extern float ZoomY;

// The scene's frame: TitlePreUpdate, TitleUpdate, TitleDraw.
void TitleScreen();
// Timers, cursor wrap, the cursor icon's place, and the configuration's one-time texts.
void TitlePreUpdate();
// Input of the current sub-state.
void TitleUpdate();
void TitleDraw();
// A new game or a return to the menus starts the title's cursor and timers afresh.
void ClearTitleTimers();
// While the logo shows, the demo's picture is decoded beside it, so that the title's first frame
// only takes it.
void PrepareTitleAhead();
// Later in the logo, once the start-up pictures are made, a step a frame: the captions the
// title's first frame shows are rendered (step 0 the demo's first line, 1 the menu's key hint),
// so that frame does not.
void PrepareTitleText(int step);
