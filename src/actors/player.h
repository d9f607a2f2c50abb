// The player character: controls, the power-up gauge and hits.
#pragma once

#include "state/power_gauge.h"
#include "state/stage_globals.h"

void PlayerUpdate(int player);
// Whether player 1 (slot 0) is held by a freeze this frame.
int PlayerFreeze();
// Hurts player 1: strong = 0 for an ordinary hit, 1 for a shove.
void PlayerHit(int strong);
// Works out which gauge group the spheres held offer and what installing it costs.
void UpdateGauge();
