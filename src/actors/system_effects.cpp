#include "actors/system_effects.h"

#include <cmath>

#include "actors/player.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/spawn.h"

namespace {

// Which gauge cell a key of number `key` flies to, as an offset from HudX; -1 = none.
int KeyTargetOffset(int key) {
  if (key == 0 || key == 1) return 35;
  if (key == 2 || key == 3) return 105;
  if (key >= 4 && key <= 6) return 175;
  if (key == 7 || key == 8) return 245;
  if (key == 9) return 315;
  return -1;
}

// Makes the first locked level of a group's first slot installable.
void UnlockFirstLocked(int group, int lastLevel) {
  for (int level = 1; level <= lastLevel; ++level) {
    SlotEntry& entry = SlotTable[group][0][level];
    if (entry.Usable == 0) {
      entry.Usable = 1;
      return;
    }
  }
}

void UnlockForKey(int key) {
  if (key == 0 || key == 1) {
    UnlockFirstLocked(0, 6);
  } else if (key == 2 || key == 3) {
    UnlockFirstLocked(1, 4);
  } else if (key >= 4 && key <= 6) {
    UnlockFirstLocked(2, 4);
  } else if (key == 7 || key == 8) {
    UnlockFirstLocked(3, 4);
  } else if (key == 9) {
    SlotTable[4][0][0].Equipped = 1;
    SlotTable[4][0][0].Usable = 1;
  }
}

// The key display: it hangs over the player, shrinks, then flies down to the gauge cell it
// unlocks.
void KeyDisplay(Actor& a) {
  if (a.Anime == 0 && a.Timer > 90) {
    a.Anime = 1;
    a.Timer = 0;
  }
  if (a.Anime == 1 && a.Timer > 48) {
    a.Anime = 2;
    a.Timer = 0;
  }
  if (a.Anime == 2 && a.Timer <= 1) {
    int offset = KeyTargetOffset(a.Param);
    if (offset >= 0) {
      double targetX = HudX + offset;
      double angle = std::atan2(HudY - a.CenterY[0], targetX - a.CenterX[0]);
      // A non-player moves by minus VelX, hence the opposite sign on x.
      a.VelX = static_cast<float>(a.VelX - std::cos(angle) * 10);
      a.VelY = static_cast<float>(a.VelY + std::sin(angle) * 10);
    }
  }
  if (a.CenterY[0] > static_cast<float>(HudY)) {
    SpawnActor(PlayerSlots, KindSystemEffect, a.Left[0] - 14.0f, static_cast<float>(HudY - 40), 1,
               0, 0, 0, 0);
    a.Life = 0;
    UnlockForKey(a.Param);
    UpdateGauge();
    StartSound(SeSounds[16], 1, 1);
  }
}

}  // namespace

void UpdateSystemEffect() {
  if (LoopIndex < 0 || LoopIndex >= ActorSlots) return;
  Actor& a = ActorPool[LoopIndex];
  const Actor& player = ActorPool[0];
  switch (a.SubType) {
    case 0:
      KeyDisplay(a);
      break;
    case 1:
      if (a.Timer == 40) a.Life = 0;
      break;
    case 2:
      a.Left[0] = player.Left[0] - 40.0f;
      a.Top[0] = player.Top[0] - 30.0f;
      if (player.SphereCount != 0) a.Life = 0;
      break;
    default:
      break;
  }
}
