// The special sub-types: the burster, the fountain's spark, the mood flier, the three-enemy
// triangle and the satellites of the last boss.
#include <cmath>

#include "actors/contacts.h"
#include "actors/enemies.h"
#include "actors/enemy_behaviours.h"
#include "platform/kit.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

namespace {

constexpr int TriangleOwnerType = 27;
constexpr int TriangleCornerType = 28;
constexpr float FlingSpeed = 26.0f;  // how hard the triangle's pieces fly apart

bool IsEnemy(int slot, int subType) {
  const Actor& a = ActorPool[slot];
  return a.Kind == KindEnemy && a.SubType == subType;
}

// The corners of the owner in slot `owner`, in slot order, at most two; returns how many.
int FindCorners(int owner, int corners[2]) {
  int n = 0;
  for (int s = PlayerSlots; s < ActorSlots && n < 2; ++s) {
    if (IsEnemy(s, TriangleCornerType) && ActorPool[s].LinkSlot == owner) corners[n++] = s;
  }
  return n;
}

// A random direction for each component, as the pieces are flung.
void Fling(Actor& a) {
  double a1 = RandomUpTo(360) * DegreeToRadian;
  double a2 = RandomUpTo(360) * DegreeToRadian;
  a.VelX = static_cast<float>(-FlingSpeed * std::cos(a1));
  a.VelY = static_cast<float>(FlingSpeed * std::sin(a2));
}

CornerPoint CentreOf(const Actor& a) {
  return {static_cast<int>(a.CenterX[0]), static_cast<int>(a.CenterY[0])};
}

void ForgetTriangle(int owner) {
  if (owner < 0 || owner >= ActorSlots) return;
  for (CornerPoint& c : TriangleCorners[owner]) c = {0, 0};
  TriangleAge[owner] = 0;
  TriangleStarted[owner] = 0;
}

// The boss of the last arena's second form, or -1.
int SecondForm() {
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindBoss && ActorPool[s].SubType == 6) return s;
  }
  return -1;
}

}  // namespace

// Its last run, after it was shot: it bursts into three pieces that each pick a direction.
void Burster(Actor& e) {
  if (e.Life > 0) return;
  for (int i = 0; i < 3; ++i) EmitEffect(22, e.Left[0], e.Top[0], 0, 0);
}

// Thrown up at a random slant on its first frame; its table gravity does the rest.
void Spark(Actor& e) {
  if (e.Timer != 1) return;
  e.VelX = static_cast<float>(RandomUpTo(150) * 0.1 - 7.5);
  e.VelY = -10.0f;
}

// Hovers, rises or sinks by its mood (its animation), changing mood now and then; in a boss
// arena it may lose its temper and dash off for good.
void MoodFlier(Actor& e) {
  if (Erea > 4 && e.Timer > 120 && RandomUpTo(20) == 1 && e.Anime != 3) {
    e.Anime = 3;
    e.VelX = static_cast<float>(EnemyFrame(e.SubType, 3).FrameSpeed);
    e.VelY = static_cast<float>(EnemyFrame(e.SubType, 3).FrameSpeedY);
  }
  if (e.Anime == 3) return;
  if (AtPhase(e, 40, 39) && RandomUpTo(1) == 1) {
    if (e.Anime == 0) {
      e.Anime = RandomUpTo(1) + 1;
    } else if (e.Anime == 1 || e.Anime == 2) {
      e.Anime = 0;
    }
    e.VelY = static_cast<float>(EnemyFrame(e.SubType, e.Anime).FrameSpeedY);
  }
  // A bounce off a floor or ceiling turns its mood with its course.
  if (e.VelY < 0.0f) {
    e.Anime = 1;
  } else if (e.VelY > 0.0f) {
    e.Anime = 2;
  }
}

// The owner scatters itself and two corners when the player comes near, stops them after four
// frames of flight and, from its eleventh frame on, shows the three centres as a hazard.
void TriangleOwner(Actor& e) {
  int i = LoopIndex;
  // A destroyed owner never scatters again, even if a corner's clean-up ran before it.
  if (e.Life > 0 && DistanceAcross(e) < 200.0f && TriangleStarted[i] == 0) {
    TriangleStarted[i] = 1;
    for (int k = 0; k < 2; ++k) {
      SpawnActor(PlayerSlots, KindEnemy, e.Left[0], e.Top[0], TriangleCornerType, 0, 0, i, 0);
    }
    Fling(e);
    int fresh[2];
    int made = FindCorners(i, fresh);
    for (int k = 0; k < made; ++k) Fling(ActorPool[fresh[k]]);
  }
  if (TriangleStarted[i] == 1) TriangleAge[i] += 1;
  int corners[2];
  int n = FindCorners(i, corners);
  if (TriangleAge[i] == 5) {
    e.VelX = e.VelY = 0.0f;
    for (int k = 0; k < n; ++k) ActorPool[corners[k]].VelX = ActorPool[corners[k]].VelY = 0.0f;
  } else if (TriangleAge[i] > 10) {
    // A corner that is missing (no room to make it, or its slot freed) keeps its last point:
    // 0, 0 until it was ever shown.
    TriangleCorners[i][0] = CentreOf(e);
    for (int k = 0; k < n; ++k) TriangleCorners[i][1 + k] = CentreOf(ActorPool[corners[k]]);
  }
  if (e.Life > 0) return;
  for (int k = 0; k < n; ++k) {
    Actor& c = ActorPool[corners[k]];
    if (c.Life <= 0) continue;
    DamageActor(999, corners[k], 1);
    c.LinkSlot = 0;
  }
  ForgetTriangle(i);
}

// A corner's last run, after it was shot: it takes its owner and the other corner with it.
void TriangleCorner(Actor& e) {
  if (e.Life > 0) return;
  int p = e.LinkSlot;
  // Only the owner itself is struck: its slot may hold another actor by now.
  if (p > 7 && p < ActorSlots && IsEnemy(p, TriangleOwnerType) && ActorPool[p].Life > 0) {
    DamageActor(999, p, 1);
  }
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    Actor& other = ActorPool[s];
    if (s == LoopIndex || !IsEnemy(s, TriangleCornerType) || other.Life <= 0 ||
        other.LinkSlot != p) {
      continue;
    }
    DamageActor(999, s, 1);
    other.LinkSlot = 0;
    break;
  }
  ForgetTriangle(p);
  e.LinkSlot = 0;
}

// Rides on the last boss's trail, 16 steps further back for each satellite made before it.
void Satellite(Actor& e) {
  int boss = SecondForm();
  if (boss < 0) return;
  int k = 16 * e.SiblingCount;
  // A sibling count from a crowded pool could point past the trail: hold on to its end.
  if (k < 0) k = 0;
  if (k >= CenterTrail) k = CenterTrail - 1;
  const Actor& b = ActorPool[boss];
  e.Left[0] = b.CenterX[k] - 16.0f;
  e.Top[0] = b.CenterY[k] - 16.0f;
  e.Right[0] = b.CenterX[k] + 16.0f;
  e.Bottom[0] = b.CenterY[k] + 16.0f;
}
