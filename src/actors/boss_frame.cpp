#include "actors/bosses.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "state/stage_globals.h"

namespace {

constexpr int BossSlot = 8;   // each arena makes its boss first, so it takes the first free slot
constexpr int CalmLife = 35;  // above this a boss keeps to its first two attacks
constexpr int WeakLife = 20;  // above this, three; at or below, all four
constexpr int DashBeat = 90;  // the last boss hovers this long before each dash
constexpr int DashStop = 30;

}  // namespace

void SetBossAnime(Actor& boss, int n) {
  boss.Anime = n;
  boss.FrameTick = 0;
  boss.FrameNo = 0;
}

void EndAttack(Actor& boss) {
  boss.Action = 0;
  boss.Timer = 0;
}

void BossFrame(Actor& boss, int period) {
  boss.Facing = ActorPool[0].CenterX[0] < boss.CenterX[0] ? 0 : 1;
  if (boss.Action != 0 || boss.Timer % period != period - 1) return;
  // The harder attacks only come as the boss weakens; a boss beaten this frame picks none.
  if (boss.Life > CalmLife) {
    boss.Action = 1 + RandomUpTo(1);
  } else if (boss.Life > WeakLife) {
    boss.Action = 1 + RandomUpTo(2);
  } else if (boss.Life > 0) {
    boss.Action = 1 + RandomUpTo(3);
  }
  boss.Timer = 0;
}

void FaceLastBossToPlayer(Actor& boss) {
  boss.Facing = ActorPool[0].CenterX[0] >= boss.CenterX[0] ? 1 : 0;
}

void ChooseLastBossDash(Actor& boss) {
  if (boss.Timer % DashBeat == DashBeat - 1 && boss.Action == 0) {
    boss.Action = RandomUpTo(1) + 1;
    boss.Timer = 0;
  }
}

// A dash runs 30 frames: full speed, half speed from frame 20, then back to the hover. The
// direction steers the boss back towards the middle of the arena.
void RunLastBossDash(Actor& boss) {
  if (boss.Action == 1) {
    if (boss.Timer == 1) {
      if (boss.Top[0] < 300.0f) {
        boss.VelY = 4.0f;
      } else if (boss.Top[0] > 550.0f) {
        boss.VelY = -4.0f;
      } else {
        boss.VelY = static_cast<float>(RandomUpTo(1) * 8 - 4);
      }
    }
    if (boss.Timer == 20) boss.VelY = boss.VelY * 0.5f;
    if (boss.Timer == DashStop) {
      boss.Timer = 0;
      boss.VelY = 0.0f;
      boss.Action = 0;
    }
  } else if (boss.Action == 2) {
    const float middle = static_cast<float>(ScreenW) * 0.5f;
    if (boss.Timer == 1) {
      // A positive VelX moves a boss to the left.
      if (boss.Left[0] > middle + 200.0f) {
        boss.VelX = 11.0f;
      } else if (boss.Left[0] < middle - 200.0f) {
        boss.VelX = -11.0f;
      } else {
        boss.VelX = static_cast<float>(RandomUpTo(1) * 22 - 11);
      }
    }
    if (boss.Timer == 20) boss.VelX = boss.VelX * 0.5f;
    if (boss.Timer == DashStop) {
      boss.Timer = 0;
      boss.VelX = 0.0f;
      boss.Action = 0;
    }
  }
}

int LiveBossSlot() {
  for (int s = BossSlot; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindBoss) return s;
  }
  return -1;
}

void UpdateBoss() {
  if (LoopIndex < 0 || LoopIndex >= ActorSlots) return;
  switch (ActorPool[LoopIndex].SubType) {
    case 1:
      UpdateBlackOpal();
      break;
    case 2:
      UpdateAmethyst();
      break;
    case 3:
      UpdateQuartz();
      break;
    case 4:
      UpdateBloodstone();
      break;
    case 5:
      UpdateBoss5();
      break;
    case 6:
      UpdateBoss6();
      break;
    default:
      break;
  }
}
