#include "actors/effects_shots.h"

#include <cmath>

#include "actors/contacts.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "state/stage_globals.h"
#include "world/spawn.h"
#include "world/terrain.h"

namespace {

constexpr double DegreeToRadian = 0.017444444444444446;  // the game's own, slightly long
constexpr double RingStepAngle = 0.7853981852531433;     // 45 degrees per ring position
constexpr double TurnDegree = 0.017453293005625408;      // the last boss's fan of shots

int Trunc(float v) {
  if (!(v > -2.0e9f)) return -2000000000;
  if (!(v < 2.0e9f)) return 2000000000;
  return static_cast<int>(v);
}

int RandomAngle() {
  return RandomUpTo(360);
}

void AimAtPlayer(Actor& e, double speed, double turn = 0.0) {
  FlyAlong(e, AimAngle(e, ActorPool[0]) + turn, speed);
}

// Enemy bullet: at its first update it either aims at the player or takes its place in a ring
// of eight, Param2 steps of 45 degrees from straight left.
void Bullet(Actor& e) {
  if (e.Timer != 1) return;
  if (e.Param2 == 8) {
    AimAtPlayer(e, 4.0);
    return;
  }
  double a = e.Param2 * RingStepAngle;
  double s = EffectFrame(1, 0).FrameSpeed;
  e.VelX = static_cast<float>(std::cos(a) * s);
  e.VelY = static_cast<float>(std::sin(a) * s);
}

// Bounces off floors and ceilings (the terrain step does that) until it bursts by itself.
void Bouncer(Actor& e) {
  if (e.Timer == 0) {
    double a1 = RandomAngle() * DegreeToRadian;
    double a2 = RandomAngle() * DegreeToRadian;
    e.VelX = static_cast<float>(-std::cos(a1) * e.Speed);
    e.VelY = static_cast<float>(std::sin(a2) * e.Speed);
  }
  if (e.Timer == 90) DamageActor(999, LoopIndex, 0);
}

// A shard thrown by the second boss picks a speed away from its facing; a bomb's shard (drawn
// in animation 1) stops falling and flies off at 6 in a direction of its own.
void Shard(Actor& e) {
  int away = 1 - 2 * e.Facing;
  if (e.Anime == 0 && e.VelX == 0.0f) {
    e.VelX = static_cast<float>((RandomUpTo(14) + 4) * away);
  } else if (e.Anime == 1 && e.Gravity == 1.0f) {
    e.Gravity = 0.0f;
    double a = RandomAngle() * DegreeToRadian;
    e.VelX = static_cast<float>(6.0 * std::cos(a) * away);
    e.VelY = static_cast<float>(6.0 * std::sin(a));
  }
}

// Thrown, stops in the air, and bursts into four shards two seconds later.
void Bomb(Actor& e) {
  if (e.Timer == 0) {
    e.VelX = static_cast<float>(RandomUpTo(45) + 1);
    e.VelY = static_cast<float>(RandomUpTo(20) - 10);
  }
  if (e.Timer == 20) {
    e.VelX = 0.0f;
    e.VelY = 0.0f;
  }
  if (e.Timer == 120) {
    StartSound(SeSounds[11], 1, 1);
    for (int i = 0; i < 4; ++i) EmitEffect(24, e.Left[0], e.Top[0], 1, 0);
    e.Life -= 999;
  }
}

// Out and back: it turns at frame 19, and rises then sinks around its turn.
void Boomerang(Actor& e) {
  if (e.Timer == 19) e.VelX = -e.VelX;
  if (e.Timer == 39) e.Life -= 3999;
  e.VelY = static_cast<float>(e.Timer >= 10 && e.Timer <= 30 ? e.SpeedY : -e.SpeedY);
}

void Tumbler(Actor& e) {
  if (e.Timer == 1) e.VelX = static_cast<float>(RandomUpTo(6) + 2);
  if (e.VelY > 0.0f) e.Anime = 1;  // falling pose
}

// The third boss's spinner wobbles up and down and leaves a trap glow where it stops.
void Spinner(Actor& e) {
  if (e.Timer == 1) {
    e.VelX = static_cast<float>(RandomUpTo(12) + 2);
    e.VelY = static_cast<float>(10 * (2 * RandomUpTo(1) - 1));
  }
  if (e.Timer > 1 && RandomUpTo(1) == 1) e.VelY += e.VelY < 0.0f ? 1.0f : -1.0f;
  if (e.Timer == 70) {
    e.Life -= 999;
    EmitEffect(32, e.Left[0], e.Top[0], 0, 0);
  }
}

// A downdraft blows away the enemies that raise it wherever it reaches them.
void Downdraft() {
  for (int j = PlayerSlots; j < ActorSlots; ++j) {
    Actor& a = ActorPool[j];
    if (a.Kind == KindEnemy && a.SubType == 41 && ActorsOverlap(LoopIndex, j) == 1) a.Life -= 999;
  }
}

void Burst(Actor& e) {
  if (e.Timer != 30) return;
  for (int i = 0; i < 10; ++i) EmitEffect(37, e.Left[0], e.Top[0], 0, 0);
  DamageActor(999, LoopIndex, 0);
}

// A spark of a burst leaps out and, against gravity's pull, drifts slowly.
void Spark(Actor& e) {
  if (e.Timer == 0) {
    e.VelX = static_cast<float>(RandomUpTo(60) * 0.1 - 3.0);
    e.VelY = static_cast<float>(-RandomUpTo(10) * 0.1);
  }
  e.VelY = static_cast<float>(e.VelY - GravityScale * 0.9);
}

// The fourth boss's lances, by animation: left, down-left, down, down-right, right.
void Lance(Actor& e) {
  if (e.Timer != 50) return;
  switch (e.Anime) {
    case 0:
      e.VelX = 10.0f;
      break;
    case 1:
      e.VelX = 7.0f;
      e.VelY = 7.0f;
      break;
    case 2:
      e.VelY = 10.0f;
      break;
    case 3:
      e.VelX = -7.0f;
      e.VelY = 7.0f;
      break;
    case 4:
      e.VelX = -10.0f;
      break;
    default:
      break;
  }
}

// The crawler's resting form hands over to its moving form just above itself.
void CrawlerRest(Actor& e) {
  if (e.Timer != 37) return;
  EmitEffect(41, e.Left[0], e.Top[0] - 2.0f, 0, 0);
  e.Life -= 999;
}

// The crawler's moving form heads up or down, then rests just below itself.
void CrawlerMove(Actor& e) {
  if (e.Timer % 30 == 0) e.VelY = RandomUpTo(1) == 0 ? -4.0f : 4.0f;
  if (e.Timer % 30 == 8) {
    EmitEffect(40, e.Left[0], e.Top[0] + 2.0f, 0, 0);
    e.Life -= 999;
  }
}

// Drifts up and left for a second, hangs, rains, and is gone after four seconds.
void RainCloud(Actor& e) {
  if (e.Timer == 0) e.VelX = static_cast<float>(RandomUpTo(150) * 0.1 + 1.0);
  if (e.Timer % 4 == 1 && e.Timer > 60) {
    int r = RandomUpTo(300);
    EmitEffect(43, static_cast<float>(e.Left[0] + r * 0.1), e.Top[0] + 24.0f, 0, 0);
  }
  if (e.Timer < 60) {
    e.VelY = static_cast<float>(e.VelY - 0.2);
  } else if (e.Timer == 60) {
    e.VelX = 0.0f;
    e.VelY = 0.0f;
  }
  if (e.Timer == 240) e.Life -= 999;
}

// One of the last boss's fan: aimed at the player, turned by 10 degrees per animation number
// toward the side it faces.
void FanShot(Actor& e) {
  if (e.Timer != 1) return;
  AimAtPlayer(e, 12.0, e.Anime * 10 * TurnDegree * (2 * e.Facing - 1));
}

// Falls until it meets solid ground, then slides along it.
void Slider(Actor& e) {
  int count = BlockCount < 0 ? 0 : (BlockCount < MaxBlocks ? BlockCount : MaxBlocks);
  for (int b = 0; b < count; ++b) {
    const Block& k = BlockTable[b];
    if (k.Solid != 1) continue;
    if (Trunc(e.Left[0]) < Trunc(k.Right) && Trunc(e.Top[0]) < Trunc(k.Bottom) &&
        Trunc(k.Left) < Trunc(e.Right[0]) && Trunc(k.Top) < Trunc(e.Bottom[0])) {
      e.Anime = 1;
      e.VelX = static_cast<float>((1 - 2 * e.Facing) * EffectFrame(47, 1).FrameSpeed);
      e.VelY = 0.0f;
      e.Top[0] -= 4.0f;
      e.Bottom[0] -= 4.0f;
      return;
    }
  }
}

}  // namespace

const AnimeFrame& EffectFrame(int subType, int anime) {
  static const AnimeFrame none{};
  if (subType < 0 || subType >= AnimeSubTypes || anime < 0 || anime >= AnimeCount) return none;
  return AnimeTable[KindEffect][subType][anime][0];
}

double AimAngle(const Actor& from, const Actor& to) {
  return std::atan2(static_cast<double>(to.CenterY[0] - from.CenterY[0]),
                    static_cast<double>(to.CenterX[0] - from.CenterX[0]));
}

void FlyAlong(Actor& e, double a, double s) {
  e.VelX = static_cast<float>(-s * std::cos(a));
  e.VelY = static_cast<float>(s * std::sin(a));
}

void UpdateShotEffect(Actor& e) {
  switch (e.SubType) {
    case 1:
      Bullet(e);
      break;
    case 13:
      // Flies straight, then turns on the player at half again the player's speed.
      if (e.Timer == 30) AimAtPlayer(e, 1.5 * ActorPool[0].Speed);
      break;
    case 21:
      if (e.Timer == 40) e.Life -= 999;
      break;
    case 22:
      Bouncer(e);
      break;
    case 24:
      Shard(e);
      break;
    case 25:
      Bomb(e);
      break;
    case 26:
      if (e.Timer == 120) e.Life -= 999;
      break;
    case 27:
      if (e.Timer == 4) e.Life -= 3999;  // a shove lasts four frames
      break;
    case 29:
      Boomerang(e);
      break;
    case 30:
      Tumbler(e);
      break;
    case 31:
      Spinner(e);
      break;
    case 32:
      if (e.Timer == 120) e.Life -= 999;
      break;
    case 33:
      if (e.Timer == 0) AimAtPlayer(e, 10.0);
      break;
    case 34:
    case 44:
      if (e.Timer == 1) AimAtPlayer(e, 10.0);
      break;
    case 35:
      Downdraft();
      break;
    case 36:
      Burst(e);
      break;
    case 37:
      Spark(e);
      break;
    case 38:
      if (e.Timer == 1) e.VelY = static_cast<float>(RandomUpTo(60) * 0.1 - 3.0);
      break;
    case 39:
      Lance(e);
      break;
    case 40:
      CrawlerRest(e);
      break;
    case 41:
      CrawlerMove(e);
      break;
    case 42:
      RainCloud(e);
      break;
    case 46:
      FanShot(e);
      break;
    case 47:
      Slider(e);
      break;
    default:
      break;
  }
}
