/*
 * Defines the shared state, all zero until set.
 */
#include "state/game_state.h"

int Scene;
int FrameCounter;
int StageFrame;
int DrawCount;
int LastFrameTick;
int FpsLastTick;
int FrameTimes[60];
int AverageFrameMs;

int ScreenW;
int ScreenH;

Color ColorWhite;
Color ColorBlack;
Color ColorRed;
Color ColorGreen;
Color ColorBlue;
Color ColorOrange;
Color ColorYellow;
Color FpsColor;

// Has to run before a stage set-up, which copies black or white into FpsColor; that colour is not
// set here.
void MakeStandardColors() {
  ColorWhite = PackColor(255, 255, 255);
  ColorBlack = PackColor(0, 0, 0);
  ColorRed = PackColor(255, 5, 5);
  ColorGreen = PackColor(5, 255, 5);
  ColorBlue = PackColor(5, 5, 255);
  ColorOrange = PackColor(200, 128, 5);
  ColorYellow = PackColor(255, 255, 5);
}
