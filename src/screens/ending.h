// The ending: the cast page, the closing page with the rank of the whole run, and the rank kept
// in the save file.
#pragma once

constexpr int CreditCount = 10;
constexpr int CreditBytes = 256;

extern int EndingFrame;  // frames of the ending; 0 on entry
extern int Rank;         // 0..5: the areas played on one start, with few hits, in good time
extern char CreditTexts[CreditCount][CreditBytes];
extern int CreditTyped[CreditCount];

// The rank of the run from the per-area statistics.
int ComputeRank();

// Once per frame in this order: frame counter and rank; input; drawing.
void EndingTick();
void EndingUpdate();
void EndingDraw();
