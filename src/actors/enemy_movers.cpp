// The four families of movers: oscillators weave along a wave, hoppers jump whenever they
// stand, ambushers wait for the player to come near, chasers steer toward her.
#include <cmath>

#include "actors/contacts.h"
#include "actors/effects_shots.h"
#include "actors/enemies.h"
#include "actors/enemy_behaviours.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

namespace {

// One frame of a wave: inside the window of the cycle each component changes by its step,
// outside it by the opposite step. A step of 0 leaves that component alone.
void Weave(Actor& e, int cycle, int from, int to, double stepX, double stepY) {
  int c = e.Timer % cycle;
  double sign = from <= c && c <= to ? 1.0 : -1.0;
  if (stepX != 0.0) e.VelX = static_cast<float>(e.VelX + sign * stepX);
  if (stepY != 0.0) e.VelY = static_cast<float>(e.VelY + sign * stepY);
}

// The steps of the four slow weavers are single-precision values widened for the addition.
constexpr double Step3 = static_cast<double>(0.3f);
constexpr double Step2 = static_cast<double>(0.2f);
constexpr double Step1 = static_cast<double>(0.1f);

double AimAtPlayer(const Actor& e) {
  return AimAngle(e, Player());
}

}  // namespace

// Oscillators.

void Wisp(Actor& e) {
  Weave(e, 80, 20, 59, 0.0, Step3);
}

void FrostWisp(Actor& e) {
  Weave(e, 80, 20, 59, 0.0, -Step3);
}

void Splitter(Actor& e) {
  Weave(e, 80, 20, 59, Step2, Step2);
}

void GustSpirit(Actor& e) {
  Weave(e, 80, 20, 59, 0.0, -Step1);
  // A push cloud every 8 frames, a little ahead of it.
  if (AtPhase(e, 8, 7)) EmitEffect(20, e.Left[0] - 32.0f, e.Top[0], 0, e.Facing);
}

void Swallow(Actor& e) {
  Weave(e, 40, 11, 30, -0.2, 0.0);
  if (AtPhase(e, 120, 119)) AimedShot(e.Left[0], e.Top[0]);
}

// Hoppers.

void Hopper(Actor& e) {
  if (e.JumpCount != 0) return;
  e.JumpCount = 1;
  SwitchAnime(e, e.Anime);
  e.VelY = static_cast<float>(-e.SpeedY);
}

// Leaps off, then drops straight down; the landing sets its Timer to -1, so the next frame
// starts a new leap.
void Leaper(Actor& e) {
  if (e.Timer == 0) {
    e.VelX = static_cast<float>(4 - 8 * e.Facing);
    e.VelY = -4.0f;
  } else if (e.Timer > 30) {
    e.VelX = 0.0f;
    e.VelY = 16.0f;
  }
}

// The ring jumpers share one count: only one of them can hang and fire at a time, and all of
// them hop on the spot until the count has run past 30.
void RingJumper(Actor& e) {
  if (e.JumpCount == 0) {
    e.VelY = -10.0f;
    e.JumpCount = 1;
    e.VelX = static_cast<float>(EnemyFrame(e.SubType, 0).FrameSpeed);
  }
  if (e.VelY == 0.0f && RingJumperCount > 30 && RandomUpTo(5) == 5) {
    e.Gravity = 0.0f;
    RingJumperVelX = static_cast<int>(e.VelX);
    RingJumperCount = 0;
    for (int k = 0; k < 8; ++k) {
      SpawnActor(PlayerSlots, KindEffect, e.Left[0] + 6.0f, e.Top[0] + 2.0f, 1, 0, 0, 0, k);
    }
    RingJumperCount += 1;
    return;
  }
  if (RingJumperCount < 30) {
    e.VelX = 0.0f;
    RingJumperCount += 1;
    return;
  }
  if (RingJumperCount == 30) {
    e.Gravity = 1.0f;
    e.VelX = static_cast<float>(RingJumperVelX);
  }
  RingJumperCount += 1;
}

// Ambushers.

// Dashes left once the player is less than 100 pixels to its left, or anywhere to its right.
void Charger(Actor& e) {
  if (e.CenterX[0] - Player().CenterX[0] < 100.0f && e.Anime == 0) {
    e.Anime = 1;
    e.VelX = 8.0f;
  }
}

void Pouncer(Actor& e) {
  if (e.JumpCount == 0 && DistanceAcross(e) < 100.0f) {
    e.JumpCount = 1;
    e.VelY = -10.0f;
  }
}

// Hangs while its animation has no gravity; its falling animation has some, so it drops once.
void CeilingDropper(Actor& e) {
  if (DistanceAcross(e) < 100.0f && EnemyFrame(e.SubType, e.Anime).FrameGravity == 0.0f) {
    e.Gravity = 1.0f;
    SwitchAnime(e, 1);
  }
}

// Wakes with the life and speed of its awake animation, then hops on every landing.
void Sleeper(Actor& e) {
  const AnimeFrame& awake = EnemyFrame(e.SubType, 1);
  if (DistanceAcross(e) < 150.0f && e.Anime == 0) {
    e.Anime = 1;
    e.Life = awake.FrameLife;
    e.JumpCount = 1;
    e.VelX = static_cast<float>((1 - 2 * e.Facing) * awake.FrameSpeed);
  }
  if (e.JumpCount == 0 && e.Anime == 1) {
    e.JumpCount = 1;
    e.VelY = static_cast<float>(awake.FrameSpeedY);
  }
}

// Stops when the player comes near, then fires and recoils up and right every 50 frames,
// drifting back left in between; it always nearly cancels its own gravity.
void Floater(Actor& e) {
  if (DistanceAcross(e) < 200.0f && e.Anime == 0) {
    e.Anime = 1;
    e.VelX = 0.0f;
    e.VelY = 0.0f;
  }
  if (AtPhase(e, 50, 0) && e.Anime == 1) {
    EmitEffect(34, e.CenterX[0], e.CenterY[0], 0, 0);
    e.VelX = static_cast<float>(e.VelX - 2.4);
    e.VelY = static_cast<float>(e.VelY - 1.3);
  }
  if (e.Anime != 0) e.VelX = static_cast<float>(e.VelX + 0.03);
  e.VelY = static_cast<float>(e.VelY - GravityScale * 0.95);
}

// Lets the player pass, then turns and fires at her back every 20 frames.
void RearGunner(Actor& e) {
  FacePlayer();
  if (Player().Left[0] - e.Left[0] > 250.0f && e.Anime == 0) {
    e.Anime = 1;
    e.Timer = 0;
    return;
  }
  if (e.Timer == 10 && e.Anime == 1) {
    e.Anime = 2;
    return;
  }
  if (e.Anime == 2 && AtPhase(e, 20, 0)) {
    EmitEffect(38, e.Left[0] + 8.0f, e.Top[0] + 8.0f, 0, e.Facing);
  }
}

// Chasers.

// Aims once, at its first update, with a random error on each component.
void Darter(Actor& e) {
  if (e.Timer != 0) return;
  double a = AimAtPlayer(e);
  double e1 = (RandomUpTo(40) - 20) * DegreeToRadian;
  double e2 = (RandomUpTo(40) - 20) * DegreeToRadian;
  e.VelX = static_cast<float>(-std::cos(a + e1) * e.Speed);
  e.VelY = static_cast<float>(std::sin(a + e2) * e.Speed);
}

void Seeker(Actor& e) {
  FlyAlong(e, AimAtPlayer(e), e.Speed);
}

// Backs away from its facing, then lunges the way it faces.
void Lunger(Actor& e) {
  if (e.Timer == 0) {
    e.VelX = static_cast<float>(6 * e.Facing - 3);
    e.VelY = static_cast<float>(RandomUpTo(80) * 0.1 - 5.0);
  } else if (e.Timer == 20) {
    StartSound(SeSounds[11], 1, 1);
    e.VelX = static_cast<float>(12 - 24 * e.Facing);
    e.VelY = static_cast<float>(RandomUpTo(40) * 0.1 - 2.0);
  }
}

// Accelerates toward a living player; after its first ten frames its speed is held to 8 on
// each axis.
void HomingSwimmer(Actor& e) {
  if (Player().Life >= 1) {
    double a = AimAtPlayer(e);
    e.VelX = static_cast<float>(e.VelX - std::cos(a));
    e.VelY = static_cast<float>(e.VelY + std::sin(a));
  }
  if (e.Timer > 10) {
    e.VelX = std::fmin(std::fmax(e.VelX, -8.0f), 8.0f);
    e.VelY = std::fmin(std::fmax(e.VelY, -8.0f), 8.0f);
  }
}

// Climbs or sinks to the player's height; its animation shows which.
void HeightTracker(Actor& e) {
  float target = Player().CenterY[0];
  if (e.CenterY[0] < target - 16.0f) {
    e.Anime = 2;
    e.VelY = 2.0f;
  } else if (e.CenterY[0] > target + 16.0f) {
    e.Anime = 1;
    e.VelY = -2.0f;
  } else {
    e.Anime = 0;
    e.VelY = 0.0f;
  }
}

// Keeps pace with the player, changes height when the shared count comes round to 50, fires a
// volley of four when it has passed 50, and gives up after 40 seconds.
void Escort(Actor& e) {
  int c = EscortCount;
  const Actor& p = Player();
  if (AtPhase(e, 100, 99) && c > 50) {
    EmitEffect(45, e.Left[0], e.CenterY[0] - 10.0f, 0, 0);
    EmitEffect(45, e.Left[0], e.CenterY[0] + 6.0f, 0, 0);
    EmitEffect(45, e.CenterX[0], e.CenterY[0] - 30.0f, 0, 0);
    EmitEffect(45, e.CenterX[0], e.CenterY[0] + 26.0f, 0, 0);
    c = 0;
    e.VelY = 0.0f;
  } else if (c == 50) {
    if (e.CenterY[0] > static_cast<float>(ScreenH - 256)) {
      e.VelY = -4.0f;
    } else if (e.CenterY[0] < 128.0f) {
      e.VelY = 4.0f;
    } else {
      e.VelY = p.CenterY[0] < e.CenterY[0] ? -4.0f : 4.0f;
    }
  }
  e.VelX = p.CenterX[0] < e.CenterX[0] - 400.0f ? 0.0f : -p.VelX;
  if (e.Timer == 2400) DamageActor(4999, LoopIndex, 2);
  EscortCount = c + 1;
}
