// Black Opal, boss of the fourth area: lances, a jumping volley, a hover that rains shards, and
// a beam that follows the player for a while before it locks and fires.
#include <cmath>

#include "actors/bosses.h"
#include "actors/player.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

int LaserEndX;
int LaserEndY;

namespace {

constexpr int Period = 60;
constexpr int LanceSubType = 18;
constexpr int ShardSubType = 9;
constexpr int BeamLock = 159;
constexpr int BeamFire = 160;
constexpr int BeamHarmless = 200;  // the first frames of the beam only warn
constexpr int BeamEnd = 320;
constexpr double BeamReach = 1590.0;
constexpr double BeamWidth = 50000.0;  // about 31 pixels either side of the line

void Lance(Actor& boss) {
  EmitEffect(LanceSubType, boss.CenterX[0] - 32.0f, boss.Top[0] - 12.0f, 0, boss.Facing);
  PlaySe(11);
}

bool LanceBeat(int timer) {
  return timer == 99 || timer == 119 || timer == 139 || timer == 159;
}

void AimedVolley(Actor& boss) {
  if (LanceBeat(boss.Timer)) {
    Lance(boss);
    SetBossAnime(boss, 2);
  }
  if (boss.Timer == 170) {
    EndAttack(boss);
    SetBossAnime(boss, 0);
  }
}

void JumpingVolley(Actor& boss) {
  if (boss.Timer == 93) SetBossAnime(boss, 1);
  if (LanceBeat(boss.Timer)) {
    Lance(boss);
    if (boss.Timer == 99 || boss.Timer == 139) {
      boss.VelY = -10.0f;
      boss.JumpCount = 1;
      PlaySe(0);
    }
  }
  if (boss.Timer == 180) {
    EndAttack(boss);
    SetBossAnime(boss, 0);
  }
}

void HoverAndRain(Actor& boss) {
  if (boss.Timer == 0) {
    boss.VelY = -17.0f;
    boss.JumpCount = 1;
    PlaySe(0);
    SetBossAnime(boss, 4);
  }
  if (boss.Timer > 35) boss.VelY = 0.0f;
  if (boss.Timer > 80 && boss.Timer < 160) {
    const int facing = RandomUpTo(1);
    const int x = RandomUpTo(1280);
    SpawnActor(PlayerSlots, KindEnemy, static_cast<float>(x), -60.0f, ShardSubType, 0, facing, 0,
               0);
  }
  if (boss.Timer == 140) {
    PlaySe(12);
    SetBossAnime(boss, 1);
  }
  if (boss.Timer == 160) {
    EndAttack(boss);
    SetBossAnime(boss, 0);  // and it falls back to the floor
  }
}

// The aiming ray: ten pairs of lines from the boss towards the player, 10 pixels longer each
// frame.
void DrawAimingRay(const Actor& boss, double angle) {
  const int bx = static_cast<int>(boss.CenterX[0]);
  const int by = static_cast<int>(boss.CenterY[0]);
  const int tipX = static_cast<int>(boss.CenterX[0] + 10.0 * boss.Timer * std::cos(angle));
  const int tipY = by + 10 * static_cast<int>(boss.Timer * std::sin(angle));
  for (int i = 0; i <= 9; ++i) {
    PaintLine(tipX, tipY + i, bx, by, ColorWhite, 1);
    PaintLine(tipX, tipY - i, bx, by, ColorWhite, 1);
  }
}

void DrawBeam(const Actor& boss) {
  const int bx = static_cast<int>(boss.CenterX[0]);
  const int by = static_cast<int>(boss.CenterY[0]);
  for (int i = 0; i <= 29; ++i) {
    PaintLine(LaserEndX, LaserEndY + i, bx, by + i, ColorWhite, 1);
    PaintLine(LaserEndX, LaserEndY - i, bx, by - i, ColorWhite, 1);
  }
}

// The whole line through the boss and the beam's end burns, also behind the boss.
bool OnBeamLine(const Actor& boss, const Actor& player) {
  const double px = player.CenterX[0], py = player.CenterY[0];
  const double bx = boss.CenterX[0], by = boss.CenterY[0];
  const double ex = LaserEndX, ey = LaserEndY;
  return std::fabs((px - ex) * (by - ey) + (ex - bx) * (py - ey)) < BeamWidth;
}

void Beam(Actor& boss) {
  const Actor& player = ActorPool[0];
  const double angle = std::atan2(static_cast<double>(player.CenterY[0] - boss.CenterY[0]),
                                  static_cast<double>(player.CenterX[0] - boss.CenterX[0]));
  if (boss.Timer == 0) {
    PlaySe(12);
    SetBossAnime(boss, 3);
  }
  if (boss.Timer < BeamFire) DrawAimingRay(boss, angle);
  if (boss.Timer == BeamLock) {
    LaserEndX = static_cast<int>(boss.CenterX[0]) - static_cast<int>(-BeamReach * std::cos(angle));
    LaserEndY = static_cast<int>(boss.CenterY[0]) - static_cast<int>(-BeamReach * std::sin(angle));
  }
  if (boss.Timer == BeamFire) {
    PlaySe(13);
    SetBossAnime(boss, 2);
  }
  // It flickers: drawn on even frames only.
  if (boss.Timer >= BeamFire && boss.Timer < BeamEnd && boss.Timer % 2 == 0) DrawBeam(boss);
  if (boss.Timer > BeamHarmless && OnBeamLine(boss, player) && player.Invincible == 0) {
    PlayerHit(0);
  }
  if (boss.Timer == BeamEnd) {
    EndAttack(boss);
    SetBossAnime(boss, 0);
  }
}

}  // namespace

void UpdateBlackOpal() {
  Actor& boss = ActorPool[LoopIndex];
  BossFrame(boss, Period);
  switch (boss.Action) {
    case 1:
      AimedVolley(boss);
      break;
    case 2:
      JumpingVolley(boss);
      break;
    case 3:
      HoverAndRain(boss);
      break;
    case 4:
      Beam(boss);
      break;
    default:
      break;
  }
}
