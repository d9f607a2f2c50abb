// Drawing of the stage, its actors and the head-up display. The draw pass, not the update pass,
// advances block and actor animations, so a paused stage stands still.
#pragma once

#include "state/stage_globals.h"

// One frame of stage play, over the background the frame loop has put down.
void DrawStage();
// The block in LoopIndex, drawn with the given image type at (x, y).
void DrawBlock(int type, float x, float y);
// The current frame of the actor in LoopIndex, drawn at (x, y) from one of its history entries.
void DrawActorFrame(int kind, int anime, float x, float y, int subType);
// Prints the first `shown` bytes of text centred on centreX, and reveals one more byte per call.
void TypeText(int centreX, int y, const char* text, int& shown);
