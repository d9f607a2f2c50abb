// The stage set-up: empties the world and builds an area from its layout files.
#pragma once

#include "state/stage_globals.h"

extern const int PlayerStartY[EreaCount];

// Empties the world and builds area Erea from Checkpoint; CarryOver 1 keeps the power-ups.
void SetUpStage();
