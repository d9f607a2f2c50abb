// Enemy behaviours and the state they share outside the actors. Each behaviour runs on the
// actor in slot LoopIndex.
#pragma once

#include "world/actor_pool.h"

struct CornerPoint {
  int X;
  int Y;
};

// The hazard triangle of each triangle-forming enemy, by its slot: point 0 is the owner, points
// 1 and 2 its corner enemies. An entry whose first X is 0 shows no triangle.
extern CornerPoint TriangleCorners[ActorSlots][3];

void UpdateEnemy();
