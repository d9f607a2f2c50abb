// Enemy behaviours and the state they share outside the actors.
#pragma once

#include "world/actor_pool.h"

struct CornerPoint {
  int x;
  int y;
};

// The hazard triangle of each triangle-forming enemy, by its slot: point 0 is the owner, points
// 1 and 2 its corner enemies. An entry whose first x is 0 shows no triangle.
extern CornerPoint TriangleCorners[ActorSlots][3];
