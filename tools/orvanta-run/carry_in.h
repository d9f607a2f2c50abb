// What a player brings into a boss arena through the gate: Life, spheres and the installed
// power-up levels. The runner and the boss planner start an arena with them directly.
#pragma once

#include <string>

struct CarryIn {
  int life = -1;       // -1: as the arena gives it
  int spheres = -1;    // -1: as the arena gives it
  int levels[6] = {};  // installed levels of speed, jumps, shots, shot power, barrier, special
  bool levelsGiven = false;
};

// Reads "A,B,C,D,E,F" (six levels 0..15); false on anything else.
bool ParseLevels(const std::string& text, CarryIn& carry);
// Gives the player in slot 0 of a freshly started arena what `carry` says, as if she had
// installed those levels on the way.
void ApplyCarryIn(const CarryIn& carry);
