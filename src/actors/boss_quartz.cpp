// Quartz, boss of the third area: bouncing grenades, a call-in of swordfish, short bursts of
// spinners and a barrage of warps between four points of the arena. It keeps one look
// throughout.
#include "actors/bosses.h"
#include "actors/contacts.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

namespace {

constexpr int Period = 120;
constexpr int GrenadeSubType = 29;
constexpr int SwordfishSubType = 38;
constexpr int SpinnerSubType = 31;
constexpr int ShardSubType = 33;
constexpr int BurstRestTimer = 100;  // after a burst the next attack comes 19 frames later

void Hop(Actor& boss) {
  boss.VelY = -10.0f;
  boss.JumpCount = 1;
}

void Grenades(Actor& boss) {
  const int t = boss.Timer;
  if (t % 10 == 9 && t <= 139) {
    SpawnActor(PlayerSlots, KindEnemy, boss.CenterX[0] - 32.0f, boss.Top[0] - 12.0f, GrenadeSubType,
               0, boss.Facing, 0, 0);
    PlaySe(11);
  }
  if (t == 1 || t == 20 || t == 100 || t == 120 || t == 180) {
    Hop(boss);
    PlaySe(0);
  }
  if (t == 300) {
    EndAttack(boss);
    // Everything on the field vanishes with it, silently and leaving nothing behind.
    for (int s = PlayerSlots; s < ActorSlots; ++s) {
      if (ActorPool[s].Kind == KindEnemy) DamageActor(999, s, 0);
    }
  }
}

void CallIn(Actor& boss) {
  if (boss.Timer == 70) {
    EndAttack(boss);
    return;
  }
  if (boss.Timer % 5 == 0) {
    SpawnActor(PlayerSlots, KindEnemy, boss.Left[0], boss.Top[0], SwordfishSubType, 0, boss.Facing,
               0, 0);
  }
}

void Burst(Actor& boss) {
  if (boss.Timer == 4) Hop(boss);
  if (boss.Timer % 5 == 0 && boss.Timer < 30) {
    PlaySe(11);
    EmitEffect(SpinnerSubType, boss.Left[0], boss.Top[0], 0, boss.Facing);
  }
  if (boss.Timer == 30) {
    boss.Action = 0;
    boss.Timer = BurstRestTimer;
  }
}

struct WarpStop {
  int timer;
  int left;  // -1: stays where it is across
  int top;
};

// Upper left, down, upper right, down, ... ever faster: 30 frames apart, then 15, then 10.
// A left of -2 stands for the right point, ScreenW - 240.
constexpr int RightPoint = -2;
constexpr int SameX = -1;
constexpr WarpStop WarpStops[] = {
    {60, 240, 200},  {90, SameX, 612},  {120, RightPoint, 200}, {150, SameX, 612},
    {165, 240, 200}, {180, SameX, 612}, {195, RightPoint, 200}, {210, SameX, 612},
    {220, 240, 200}, {230, SameX, 612}, {240, RightPoint, 200}, {250, SameX, 612},
    {260, 240, 200}, {270, SameX, 612}, {280, RightPoint, 200}, {290, SameX, 612},
};
constexpr int UpperTop = 200;

const AnimeFrame& OwnFrame(const Actor& boss) {
  static const AnimeFrame none{};
  if (boss.SubType < 0 || boss.SubType >= AnimeSubTypes || boss.Anime < 0 ||
      boss.Anime >= AnimeCount) {
    return none;
  }
  return AnimeTable[KindBoss][boss.SubType][boss.Anime][0];
}

void WarpTo(Actor& boss, const WarpStop& stop) {
  const AnimeFrame& f = OwnFrame(boss);
  if (stop.left != SameX) {
    boss.Left[0] = static_cast<float>(stop.left == RightPoint ? ScreenW - 240 : stop.left);
    boss.Right[0] = boss.Left[0] + static_cast<float>(f.FrameWidth);
  }
  boss.Top[0] = static_cast<float>(stop.top);
  boss.Bottom[0] = boss.Top[0] + static_cast<float>(f.FrameHeight);
  PlaySe(11);
  // High up the shard is thrown in its first form; low down the form shows the player's side.
  const int anime = stop.top == UpperTop ? 1 : 2 * boss.Facing;
  EmitEffect(ShardSubType, boss.Left[0], boss.Top[0], anime, 0);
}

void WarpBarrage(Actor& boss) {
  if (boss.Timer == 30) {
    boss.Gravity = 0.0f;  // it no longer falls while it warps
    PlaySe(11);
    EmitEffect(ShardSubType, boss.Left[0], boss.Top[0], 2 * boss.Facing, 0);
  }
  for (const WarpStop& stop : WarpStops) {
    if (stop.timer == boss.Timer) WarpTo(boss, stop);
  }
  if (boss.Timer == 340) {
    boss.Gravity = 1.0f;
    EndAttack(boss);
  }
}

}  // namespace

void UpdateQuartz() {
  Actor& boss = ActorPool[LoopIndex];
  BossFrame(boss, Period);
  switch (boss.Action) {
    case 1:
      Grenades(boss);
      break;
    case 2:
      CallIn(boss);
      break;
    case 3:
      Burst(boss);
      break;
    case 4:
      WarpBarrage(boss);
      break;
    default:
      break;
  }
}
