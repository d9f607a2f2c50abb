// Amethyst, boss of the second area: twin darts, a stream of shards, a rise that sprays bombs,
// and a wave that sweeps the arena on a wandering height.
#include "actors/bosses.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

int WaveOffset;

namespace {

constexpr int Period = 120;
constexpr int DartSubType = 23;
constexpr int StreamSubType = 24;
constexpr int BombSubType = 25;
constexpr int WaveSubType = 26;

void TwinDarts(Actor& boss) {
  if (boss.Timer == 0) SetBossAnime(boss, 1);
  if (boss.Timer > 30 && boss.Timer % 6 == 0) {
    // Each dart takes one of its two forms at random.
    EmitEffect(DartSubType, boss.Left[0], boss.Top[0] + 8.0f, RandomUpTo(1), boss.Facing);
    PlaySe(11);
  }
  if (boss.Timer == 60) {
    EndAttack(boss);
    SetBossAnime(boss, 0);
  }
}

void Stream(Actor& boss) {
  if (boss.Timer == 0) SetBossAnime(boss, 1);
  if (boss.Timer > 30 && boss.Timer % 7 == 0) {
    EmitEffect(StreamSubType, boss.Left[0], boss.Top[0], 0, boss.Facing);
    PlaySe(11);
  }
  if (boss.Timer == 100) {
    EndAttack(boss);
    SetBossAnime(boss, 0);
  }
}

// She rises, hangs in the air and sprays bombs, always to the left.
void RisingSpray(Actor& boss) {
  if (boss.Timer == 0) {
    boss.VelY = -17.0f;
    boss.JumpCount = 1;
    PlaySe(0);
    SetBossAnime(boss, 2);
  }
  if (boss.Timer > 35) boss.VelY = 0.0f;
  if (boss.Timer > 60 && boss.Timer < 90) {
    PlaySe(11);
    EmitEffect(BombSubType, boss.Left[0], boss.Top[0], 0, 0);
  }
  if (boss.Timer == 180) SetBossAnime(boss, 3);
  if (boss.Timer == 230) {
    EndAttack(boss);
    SetBossAnime(boss, 0);  // and she falls
  }
}

// Sixty orbs, each 24 pixels further left than the one before, on a height that wanders.
void Wave(Actor& boss) {
  if (boss.Timer < 120 && boss.Timer % 2 == 0) {
    const int r = RandomUpTo(60);
    WaveOffset += 30 - r;
    PlaySe(9);
    EmitEffect(WaveSubType, boss.Left[0] - static_cast<float>(12 * boss.Timer),
               boss.Top[0] - 32.0f + static_cast<float>(WaveOffset), 0, 0);
  }
  if (boss.Timer == 0) SetBossAnime(boss, 2);
  if (boss.Timer == 160) {
    WaveOffset = 0;
    EndAttack(boss);
    SetBossAnime(boss, 0);
  }
}

}  // namespace

void UpdateAmethyst() {
  Actor& boss = ActorPool[LoopIndex];
  BossFrame(boss, Period);
  switch (boss.Action) {
    case 1:
      TwinDarts(boss);
      break;
    case 2:
      Stream(boss);
      break;
    case 3:
      RisingSpray(boss);
      break;
    case 4:
      Wave(boss);
      break;
    default:
      break;
  }
}
