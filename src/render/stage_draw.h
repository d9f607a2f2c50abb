// Drawing of the stage, its actors and the head-up display. The draw pass, not the update pass,
// advances block and actor animations, so a paused stage stands still.
#pragma once

extern int CurtainDone;  // 1 once the reveal wipe has gone; the curtain test is then skipped
extern int BannerTyped;  // bytes of the final banner shown so far; kept for the whole run

// The shrinking ring of the install flash, drawn around player 1 while RingCounter is not 0.
extern int RingCounter;
extern int RingBase;    // start half-size
extern float RingStep;  // shrink per frame

// One frame of stage play, over the background the frame loop has put down.
void DrawStage();
// The block in LoopIndex, drawn with the given image type at (x, y).
void DrawBlock(int type, float x, float y);
// The current frame of the actor in LoopIndex, drawn at (x, y) from one of its history entries.
void DrawActorFrame(int kind, int anime, float x, float y, int subType);
// Prints the first `shown` bytes of text centred on centreX, and reveals one more byte per call.
void TypeText(int centreX, int y, const char* text, int& shown);
