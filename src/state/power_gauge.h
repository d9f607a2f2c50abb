// The power-up gauge, kept by the player, read by spawning, the stage set-up and the head-up
// display.
#pragma once

constexpr int GaugeGroups = 6;  // speed, jumps, shots, shot power, barrier, special attack

extern int SlotLevel[GaugeGroups];  // installed level of each power-up group
extern int SlotCursor;              // group offered for installing; -1 = none
extern int SlotCost;                // spheres that installing it costs
extern int SlotInstallable;         // 1 = the offered group can be installed at its level
extern int GaugeTotal;              // spheres that fill the whole gauge
extern int PrevSlotCursor;          // SlotCursor after the previous gauge update
extern int SpecialLevel;            // special-attack installs; 0 = no special attack
