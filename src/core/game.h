// The application core: scenes, frame counters, standard colours and the start-up state.
#pragma once

#include "platform/kit.h"

enum SceneId : int {
  SceneLogo = 0,
  SceneTitle = 1,
  SceneEreaSelect = 2,
  SceneStage = 3,
  SceneEreaClear = 4,
  SceneEnding = 5,
  SceneGameOver = 6,
};

extern int Scene;
extern int FrameCounter;
extern int StageFrame;
extern int DrawCount;
extern int LastFrameTick;
extern int FpsLastTick;
extern int FrameTimes[60];
extern int AverageFrameMs;

extern int ScreenW;
extern int ScreenH;

extern Color ColorWhite;
extern Color ColorBlack;
extern Color ColorRed;
extern Color ColorGreen;
extern Color ColorBlue;
extern Color ColorOrange;
extern Color ColorYellow;
extern Color FpsColor;

void MakeStandardColors();
void ResetGame();
void LoadAllAssets();
void DrawFps();

// Start-up up to the main loop; false when the kit cannot start (the program then returns -1).
bool StartUp();
// One pass of the main loop (clear, scene work, counters, frame-rate text, present, pacing,
// messages); false when the loop must end.
bool RunFrame();
// The whole program: start-up, the loop, shut-down. Returns the program's exit code.
int RunGame();
