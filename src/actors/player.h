// The player character's controls.
#pragma once

void PlayerUpdate(int player);
// Whether player 1 (slot 0) is held by a freeze this frame.
int PlayerFreeze();

// The power-up gauge, kept by the player and shown by the head-up display.
extern int SlotLevel[6];  // installed level of each power-up group
extern int SlotCursor;    // group offered for installing; -1 = none
