// The player character: controls, the power-up gauge and hits.
#pragma once

#include "world/stage_globals.h"

constexpr int GaugeGroups = 6;  // speed, jumps, shots, shot power, barrier, special attack

void PlayerUpdate(int player);
// Whether player 1 (slot 0) is held by a freeze this frame.
int PlayerFreeze();
// Hurts player 1: strong = 0 for an ordinary hit, 1 for a shove.
void PlayerHit(int strong);
// Works out which gauge group the spheres held offer and what installing it costs.
void UpdateGauge();

// The power-up gauge, kept by the player and shown by the head-up display.
extern int SlotLevel[GaugeGroups];  // installed level of each power-up group
extern int SlotCursor;              // group offered for installing; -1 = none
extern int SlotCost;                // spheres that installing it costs
extern int SlotInstallable;         // 1 = the offered group can be installed at its level
extern int GaugeTotal;              // spheres that fill the whole gauge
extern int PrevSlotCursor;          // SlotCursor after the previous gauge update
extern int SpecialLevel;            // special-attack installs; 0 = no special attack
extern int EreaHits[EreaCount];     // times the player was hurt, per area
