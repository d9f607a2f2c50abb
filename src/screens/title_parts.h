// The title's sub-screens, each in a file of its own (title_demo, title_menu, title_options,
// title_music_room), sharing the title's state from title.h. Only the title's files include this.
#pragma once

#include "state/pad_hold.h"

constexpr int TitleMusic = 7;
constexpr int DemoMusic = 8;

inline bool Pressed(int hold) {
  return hold == 1;
}

// A cursor leaving either end of its lines comes in at the other.
inline int Wrap(int cursor, int last) {
  if (cursor < 0) return last;
  if (cursor > last) return 0;
  return cursor;
}

// The opening demo.
void SkipDemo();
void StartTitleMusic();
void DecodeDemoImageAhead();  // while the logo shows
void PrepareDemoText();       // the demo's first line, rendered ahead
void LoadDemoImage();         // on the title's first drawing
void ReloadDemoImage();       // after the window mode changed, if it had been loaded
void DrawDemo();

// The main menu.
void MenuDecide();
void DrawMenu();

// The options.
void EditOption();
void OptionsDecide();
void OptionsCancel();
void DrawOptions();

// The music room.
void MusicRoomDecide();
void MusicRoomCancel();
void DrawMusicRoom();
