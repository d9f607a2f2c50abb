// Bloodstone, boss of the first area: it never moves. It lays a half ring of fire over the
// player, sends crawling fire along the floor, scatters rain clouds and summons embers.
#include "actors/bosses.h"
#include "data/asset_catalogue.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

namespace {

constexpr int Period = 120;
constexpr int FlameSubType = 39;
constexpr int CrawlerSubType = 41;
constexpr int CloudSubType = 42;
constexpr int EmberSubType = 46;
constexpr int RingBeat = 70;  // the ring is laid again every 70 frames
constexpr int Clouds = 6;

struct RingPiece {
  int beat;  // Timer mod 70
  int dx;    // from the player's Left
  int dy;    // from the player's Top
};

// From the player's right, over her head, to her left; each piece's form sets its flight.
constexpr RingPiece RingPieces[] = {
    {1, 170, 0}, {6, 120, -120}, {11, 0, -170}, {16, -120, -120}, {21, -170, 0},
};

void RingOfFire(Actor& boss) {
  const Actor& player = ActorPool[0];
  // Laid where she is at each piece's moment, not where she was when the ring began.
  if (player.Life != 0) {
    const int beat = boss.Timer % RingBeat;
    for (int a = 0; a < static_cast<int>(sizeof RingPieces / sizeof RingPieces[0]); ++a) {
      if (RingPieces[a].beat != beat) continue;
      EmitEffect(FlameSubType, player.Left[0] + static_cast<float>(RingPieces[a].dx),
                 player.Top[0] + static_cast<float>(RingPieces[a].dy), a, 0);
      PlaySe(11);
    }
  }
  if (boss.Timer == 240) EndAttack(boss);
}

void Fire(Actor& boss) {
  if (boss.Timer % 40 == 0) EmitEffect(CrawlerSubType, boss.Left[0] - 32.0f, boss.Top[0], 0, 0);
  if (boss.Timer == 120) EndAttack(boss);
}

void Scatter(Actor& boss) {
  if (boss.Timer == 0) {
    // Made alike at one point: each cloud drifts off on its own.
    for (int i = 0; i < Clouds; ++i) EmitEffect(CloudSubType, boss.Left[0], boss.Top[0], 0, 0);
  }
  if (boss.Timer == 1) EndAttack(boss);
}

void Summon(Actor& boss) {
  if (boss.Timer == 0) {
    SpawnActor(PlayerSlots, KindEnemy, boss.Left[0], boss.Top[0], EmberSubType, 0, 0, 0, 0);
  }
  if (boss.Timer == 1) EndAttack(boss);
}

}  // namespace

void UpdateBloodstone() {
  Actor& boss = ActorPool[LoopIndex];
  BossFrame(boss, Period);
  switch (boss.Action) {
    case 1:
      RingOfFire(boss);
      break;
    case 2:
      Fire(boss);
      break;
    case 3:
      Scatter(boss);
      break;
    case 4:
      Summon(boss);
      break;
    default:
      break;
  }
}
