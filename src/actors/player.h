// The player character's controls.
#pragma once

void PlayerUpdate(int player);
// Whether player 1 (slot 0) is held by a freeze this frame.
int PlayerFreeze();
