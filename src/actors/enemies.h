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
extern int TriangleStarted[ActorSlots];  // 1 once the owner in that slot has made its corners
extern int TriangleAge[ActorSlots];      // frames since that owner scattered its corners

// Counters shared by every enemy of one sub-type; kept for the whole run.
extern int RingJumperCount;   // sub-type 50: frames since one of them last fired a ring
extern int RingJumperVelX;    // the horizontal speed the hanging one had before it fired
extern int EscortCount;       // sub-type 56: advanced by every escort, every frame
extern int StopShooterCount;  // sub-type 53: frames since the last stop to shoot

// Runs the behaviour of sub-type `subType` for the enemy in LoopIndex, then removes it if it has
// strayed far off the screen.
void UpdateEnemy(int subType);
// Turns the actor in LoopIndex toward the player (left when their centres are level).
void FacePlayer();
// Forgets every triangle: no owner has scattered, none is shown.
void ClearTriangles();
