// Shooters, which emit their shots at fixed phases of their Timer, and spawners, which bring
// out further enemies.
#include "actors/contacts.h"
#include "actors/enemies.h"
#include "actors/enemy_behaviours.h"
#include "platform/kit.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

namespace {

void Hatch(int subType, float x, float y, int facing) {
  SpawnActor(PlayerSlots, KindEnemy, x, y, subType, 0, facing, 0, 0);
}

// After 120 quiet frames a 5-in-101 chance each frame of a shot toward the player, which
// starts the wait again.
void RandomShooter(Actor& e, int shot) {
  FacePlayer();
  if (e.Timer > 120 && RandomUpTo(100) > 95) {
    e.Timer = 0;
    EmitEffect(shot, e.Left[0], e.Top[0], 0, e.Facing);
  }
}

// Three shots 5 frames apart at the end of every minute of frames.
bool TripleBurst(const Actor& e) {
  int c = e.Timer % 60;
  return c == 49 || c == 54 || c == 59;
}

// The watching turrets show with their animation where the player is: near (0), to the right
// (1) or to the left (2).
void Watch(Actor& e) {
  float p = Player().CenterX[0];
  if (p < e.CenterX[0] - 48.0f) {
    e.Anime = 2;
  } else if (e.CenterX[0] + 48.0f < p) {
    e.Anime = 1;
  } else {
    e.Anime = 0;
  }
}

// The hatching cycle's pose frame: 60 frames of walking plus the rise of a jump at -8 under
// the stage's gravity (92 at a gravity scale of 0.5).
int HatchFrame() {
  return 60 - static_cast<int>(-16.0 / GravityScale);
}

int CountHoppers() {
  int n = 0;
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindEnemy && ActorPool[s].SubType == 5) ++n;
  }
  return n;
}

}  // namespace

// Shooters.

void EyeTurret(Actor& e) {
  RandomShooter(e, 10);
}

void Mortar(Actor& e) {
  RandomShooter(e, 13);
}

void BubblePod(Actor& e) {
  if (AtPhase(e, 60, 29) || AtPhase(e, 60, 59)) {
    EmitEffect(16, e.CenterX[0] - 14.0f, e.CenterY[0] - 14.0f, 0, 0);
  }
}

// Puffs up, fires three shots toward the player, and settles again.
void Puffer(Actor& e) {
  FacePlayer();
  int c = e.Timer % 120;
  if (c == 109) SwitchAnime(e, 1);
  if (c == 40) SwitchAnime(e, 0);
  if (c == 109 || c == 114 || c == 119) {
    EmitEffect(17, e.CenterX[0] - 8.0f, e.CenterY[0] - 8.0f, 0, e.Facing);
  }
}

// Winds up for 30 frames, fires a stream of twelve shots three frames apart, then rests until
// the next 200-frame cycle.
void StreamTurret(Actor& e) {
  int c = e.Timer % 200;
  if (c == 110) SwitchAnime(e, 1);
  if (c == 140) SwitchAnime(e, 2);
  if (c == 199) SwitchAnime(e, 0);
  if (c >= 155 && c <= 188 && (c - 155) % 3 == 0) {
    // Its shots take the first free slot from its own, so each is on its way in the frame it
    // is fired. Effect 21 has no spawn extras: this is the plain emission from that slot.
    int from = LoopIndex > PlayerSlots ? LoopIndex : PlayerSlots;
    SpawnActor(from, KindEffect, e.Left[0] - 8.0f, e.Top[0] - 8.0f, 21, 0, e.Facing, 0, 0);
  }
}

void Bellows(Actor& e) {
  if (AtPhase(e, 30, 0)) EmitEffect(27, e.Left[0] - 56.0f, e.Top[0] + 2.0f, 0, 0);
}

// One clod every 20 frames, in one of three sizes.
void Mole(Actor& e) {
  if (!AtPhase(e, 20, 0)) return;
  int size = RandomUpTo(2);
  EmitEffect(28, e.Left[0] - 8.0f, e.Top[0] + 2.0f, size, 0);
}

void Goblin(Actor& e) {
  if (TripleBurst(e)) EmitEffect(29, e.Left[0], e.Top[0], 0, 0);
}

void Volcano(Actor& e) {
  if (TripleBurst(e)) EmitEffect(30, e.Left[0], e.Top[0], 0, 0);
}

// Its downdraft starts far above it.
void WindFunnel(Actor& e) {
  if (AtPhase(e, 50, 0)) EmitEffect(35, e.Left[0] + 2.0f, e.Top[0] - 384.0f, 0, 0);
}

// One shot at 120 frames, gone without a trace at 240.
void Firework(Actor& e) {
  if (e.Timer == 120) EmitEffect(36, e.Left[0], e.Top[0], 0, e.Facing);
  if (e.Timer == 240) DamageActor(999, LoopIndex, 0);
}

// Rises for its first second, shoots every 20 frames, and goes out with the boss in slot 8.
void BloodEmber(Actor& e) {
  if (e.Timer < 59) e.VelY = static_cast<float>(e.VelY - 0.05);
  if (AtPhase(e, 20, 19)) EmitEffect(44, e.Left[0], e.Top[0], 0, 0);
  if (ActorPool[8].Life <= 0) e.Life = 0;
}

// Now and then stops, turns to the player and shoots; the one whose update sees the shared
// count at 30 walks off again in a random direction.
void StopShooter(Actor& e) {
  if (AtPhase(e, 60, 59) && RandomUpTo(2) == 1) {
    e.Facing = Player().CenterX[0] < e.CenterX[0] ? 0 : 1;
    AimedShot(e.Left[0], e.Top[0]);
    e.VelX = 0.0f;
    StopShooterCount = 1;
    return;
  }
  if (StopShooterCount == 30) {
    int direction = 2 * RandomUpTo(1) - 1;
    e.VelX = static_cast<float>(direction * EnemyFrame(e.SubType, e.Anime).FrameSpeed);
  }
  StopShooterCount += 1;
}

void WatchEye(Actor& e) {
  Watch(e);
  if (AtPhase(e, 90, 89)) AimedShot(e.CenterX[0], e.Top[0] + 2.0f);
}

void HangingEye(Actor& e) {
  Watch(e);
  e.Facing = Player().CenterX[0] >= e.CenterX[0] ? 1 : 0;
  if (AtPhase(e, 90, 89)) AimedShot(e.CenterX[0], e.CenterY[0] + 8.0f);
}

// Spawners.

void EggBomber(Actor& e) {
  if (AtPhase(e, 120, 119)) Hatch(18, e.Left[0], e.Top[0], 0);
}

void Hive(Actor& e) {
  if (AtPhase(e, 120, 114)) Hatch(20, e.Left[0] - 16.0f, e.Top[0] + 12.0f, e.Facing);
}

// Walks, jumps, strikes its hatching pose and lays hoppers at its feet while fewer than 15 are
// about, then walks on.
void Hatcher(Actor& e) {
  int a = HatchFrame();
  if (e.Timer == 60) {
    e.VelX = 0.0f;
    e.VelY = -8.0f;
    SwitchAnime(e, 1);
  } else if (a < e.Timer && e.Timer < a + 30 && AtPhase(e, 6, 0)) {
    if (CountHoppers() < 15) {
      float x = e.Left[0] + static_cast<float>(RandomUpTo(10)) - 32.0f;
      Hatch(5, x, e.CenterY[0], 0);
    }
  } else if (e.Timer == a + 30) {
    e.Timer = 0;
    SwitchAnime(e, 0);
    e.VelX = static_cast<float>((1 - 2 * e.Facing) * EnemyFrame(e.SubType, 0).FrameSpeed);
  }
  if (e.Timer == a) SwitchAnime(e, 2);
}

void Fountain(Actor& e) {
  if (AtPhase(e, 12, 0)) Hatch(48, e.CenterX[0] - 7.0f, e.Top[0], 0);
}

void SwallowNest(Actor& e) {
  int c = e.Timer % 120;
  if (c == 100 || c == 105 || c == 110 || c == 115) Hatch(52, e.Left[0] + 16.0f, e.Top[0], 0);
}
