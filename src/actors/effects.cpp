#include "actors/effects.h"

#include <algorithm>
#include <cmath>

#include "actors/effects_shots.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/terrain.h"

namespace {

constexpr int GateSubType = 12;
constexpr int BossSlot = 8;
constexpr int CloudMakerSubType = 21;  // the enemy that breathes the push clouds

// The special-attack slash keeps to the player's side, or surrounds the player when the attack
// was made in the air; it lasts 11 updates whatever the player does.
void Slash(Actor& e) {
  const Actor& p = ActorPool[0];
  if (p.Action == 20) {
    const AnimeFrame& f = EffectFrame(2, 1);
    e.Left[0] = p.CenterX[0] - static_cast<float>(f.FrameWidth / 2);
    e.Right[0] = e.Left[0] + static_cast<float>(f.FrameWidth);
    e.Top[0] = p.CenterY[0] - static_cast<float>(f.FrameHeight / 2);
    e.Bottom[0] = e.Top[0] + static_cast<float>(f.FrameHeight);
  } else {
    float w = static_cast<float>(EffectFrame(2, 0).FrameWidth);
    e.Left[0] = p.CenterX[0] + static_cast<float>(p.Facing - 1) * w;
    e.Right[0] = e.Left[0] + w;
  }
  if (e.Timer > 10) e.Life = 0;
}

// A dropped sphere is pulled toward slot 0 (the player, or the collector during the intro);
// after its first twelve frames it may not fly faster than 6 on either axis. A scattered one
// floats slowly up.
void Sphere(Actor& e) {
  if (e.Anime != 0) {
    if (e.Timer % 2 == 0) e.VelY = static_cast<float>(e.VelY - 0.1);
    return;
  }
  const Actor& target = ActorPool[0];
  if (target.Life < 1) return;
  double a = AimAngle(e, target);
  e.VelX = static_cast<float>(e.VelX - 2.0 * std::cos(a));
  e.VelY = static_cast<float>(e.VelY + 2.0 * std::sin(a));
  if (e.Timer > 12) {
    e.VelX = std::clamp(e.VelX, -6.0f, 6.0f);
    e.VelY = std::clamp(e.VelY, -6.0f, 6.0f);
  }
}

void Barrier(Actor& e) {
  const Actor& p = ActorPool[0];
  e.Left[0] = p.CenterX[0] - 16.0f;
  e.Top[0] = p.CenterY[0] - 16.0f;
  e.Right[0] = p.CenterX[0] + 16.0f;
  e.Bottom[0] = p.CenterY[0] + 16.0f;
}

// Marks everything the cloud covers as drifting; the player's walk reads the mark. The enemies
// that breathe the clouds are never carried by them. A mark set by another cloud this frame
// stays.
void PushCloud() {
  for (int j = 0; j < ActorSlots; ++j) {
    Actor& a = ActorPool[j];
    if (j == LoopIndex || a.Kind == KindFree || a.Drift == 1) continue;
    if (ActorsOverlap(j, LoopIndex) != 1) {
      a.Drift = 0;
    } else if (a.Kind == KindEnemy && a.SubType == CloudMakerSubType) {
      a.Drift = 0;
    } else {
      a.Drift = 1;
    }
  }
}

// The desperation burst's missiles scatter vertically, then steer at the boss with a pull that
// weakens as they age, and burn out after two seconds.
void Missile(Actor& e) {
  if (e.Timer == 1) {
    e.VelY = static_cast<float>(RandomUpTo(100) * 0.1 - 5.0);
    return;
  }
  if (e.Timer == 120) {
    e.Life -= 999;
    return;
  }
  const Actor& boss = ActorPool[BossSlot];
  if (boss.Life <= 0) return;
  double a = AimAngle(e, boss);
  float pull = 2.0f - static_cast<float>(e.Timer) * 0.005f;
  e.VelX = static_cast<float>(e.VelX - std::cos(a) * pull);
  e.VelY = static_cast<float>(e.VelY + std::sin(a) * pull);
  e.VelX = std::clamp(e.VelX, -18.0f, 18.0f);
  e.VelY = std::clamp(e.VelY, -8.0f, 8.0f);
}

// Once the reveal has swept past the left edge the stage drawing no longer needs it.
void Reveal(const Actor& e) {
  if (e.Left[0] < -256.0f) RevealSlot = 0;
}

void WalkingShotOverlay(Actor& e) {
  const Actor& p = ActorPool[0];
  e.Left[0] = p.Left[0];
  e.Top[0] = p.Top[0];
  e.Right[0] = p.Right[0];
  e.Bottom[0] = p.Bottom[0];
  if (e.Timer == 5) e.Life -= 999;
}

// The ring drawn around the player shrinks by RingStep each frame until it has closed.
void InstallFlash(Actor& e) {
  RingCounter += 1;
  RingStep = 3.0f;
  RingBase = 64;
  if (64 - 3 * RingCounter < 0) {
    e.Life -= 999;
    RingCounter = 0;
  }
}

// Effects are dropped sooner than enemies once off the screen; the gate stays wherever it is.
bool FarOffScreen(const Actor& e) {
  float x = e.CenterX[0];
  float y = e.CenterY[0];
  return x > static_cast<float>(ScreenW + 128) || x < -256.0f || y < -100.0f ||
         y > static_cast<float>(ScreenH + 100);
}

}  // namespace

void UpdateEffect() {
  if (LoopIndex < 0 || LoopIndex >= ActorSlots) return;
  Actor& e = ActorPool[LoopIndex];
  switch (e.SubType) {
    case 2:
      Slash(e);
      break;
    case 11:
      Sphere(e);
      break;
    case 14:
      Barrier(e);
      break;
    case 20:
      PushCloud();
      break;
    case 49:
      Missile(e);
      break;
    case 50:
      Reveal(e);
      break;
    case 52:
      WalkingShotOverlay(e);
      break;
    case 53:
      InstallFlash(e);
      break;
    default:
      UpdateShotEffect(e);
      break;
  }
  if (e.SubType != GateSubType && FarOffScreen(e)) e.Life = 0;
}
