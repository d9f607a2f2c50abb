// The state every floor of the game reads: the scene, the frame counters, the screen size and the
// standard colours.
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
