// Area clear and game over: the caption revealed from both ends, then the tally that counts the
// stage's spheres into the player's experience gauge, one level at a time.
#pragma once

constexpr int MaxPlayerLevel = 17;  // the last level with a threshold

extern int EreaClearFrame;   // frames on the area clear; 1 on its first drawn frame
extern int GameOverFrame;    // frames on the game over; 1 on its first drawn frame
extern float TallyCounted;   // spheres counted so far on this screen
extern float LevelProgress;  // experience carried towards the next level, for the whole run
extern const float LevelThreshold[MaxPlayerLevel + 1];  // by level 1..17
extern int LevelUpFlash;                                // frames left of the level-up caption

// Whether every sphere of the stage has been counted.
bool TallyFinished();

void EreaClearUpdate();
void EreaClearDraw();
void GameOverUpdate();
void GameOverDraw();
