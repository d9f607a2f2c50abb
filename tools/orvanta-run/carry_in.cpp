/*
 * Turns a text of six levels into a CarryIn and writes a CarryIn into the running game's globals.
 * ParseLevels marks the levels as given only once all six are read, and ApplyCarryIn leaves alone
 * whatever was not given. The arena must already be started, because slot 0 of the pool has to
 * hold the player.
 */
#include "carry_in.h"

#include <sstream>

#include "actors/player.h"
#include "data/anime_tables.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/spawn.h"

bool ParseLevels(const std::string& text, CarryIn& carry) {
  std::istringstream in(text);
  std::string item;
  int count = 0;
  while (std::getline(in, item, ',')) {
    if (count >= 6 || item.empty() || item.find_first_not_of("0123456789") != std::string::npos ||
        item.size() > 2) {
      return false;
    }
    // At most two digits get this far, so stoi can neither throw nor overflow.
    const int level = std::stoi(item);
    if (level >= SlotLevels) return false;
    carry.levels[count++] = level;
  }
  carry.levelsGiven = count == 6;
  return carry.levelsGiven;
}

void ApplyCarryIn(const CarryIn& carry) {
  Actor& p = ActorPool[0];
  // Unset is -1, so a Life or sphere count of 0 still counts as given.
  const bool given = carry.life >= 0 || carry.spheres >= 0 || carry.levelsGiven;
  if (!given || p.Kind != KindPlayer) return;
  if (carry.levelsGiven) {
    const int* l = carry.levels;
    // What the installs would have done to her, level by level.
    p.Speed += l[0];
    p.MaxJumps = 1 + l[1];
    p.ShotCount = 1 + l[2];
    p.ShotType = l[3];
    p.ShotPower = 1 + l[3];
    SpecialLevel = l[5];
    for (int g = 0; g < 6; ++g) {
      SlotLevel[g] = l[g];
      // A level she installed was open to her.
      for (int level = 0; level < l[g] && level < SlotLevels; ++level) {
        // A level of 2 opens entries 0 and 1.
        SlotTable[g][0][level].Usable = 1;
      }
    }
    if (l[4] > 0) {
      SlotTable[4][0][0].Equipped = 1;
      SpawnActor(PlayerSlots, KindEffect, p.CenterX[0] - 16.0f, p.CenterY[0] - 16.0f, 14, 0, 0, 0,
                 0);
    }
    CarryOver = 1;
  }
  if (carry.life >= 0) p.Life = carry.life;
  if (carry.spheres >= 0) p.SphereCount = carry.spheres;
  UpdateGauge();
}
