// The button configuration, a sub-state of the title: which pad button plays which role, the
// default binding, and leaving with the binding saved.
#pragma once

#include "state/pad_hold.h"

constexpr int ConfigRows = 11;  // roles 0..8 as rows, then "Default" and "Exit"
constexpr int ConfigDefaultRow = 9;
constexpr int ConfigExitRow = 10;

extern char RoleName[ConfigRows][256];
extern char ButtonName[ButtonCount + 1][64];  // by button number 1..16; 11..16 stay empty
// 1 once no button of pad 1 has been seen held on this screen; only then are buttons assigned.
extern int ConfigArmed;

// The row and button texts, set once on the first title frame.
void SetUpConfigTexts();
// The parts of the title's frame that belong to this screen, in the order the title runs them.
void ConfigArming();
void ConfigMoveCursor();
void ConfigDecide();
void ConfigAssign();
void ConfigDraw();
