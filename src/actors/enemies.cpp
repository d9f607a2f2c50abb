/*
 * Holds the triangle corners that PlayerContactPass tests against the player.
 */
#include "actors/enemies.h"

// Static storage starts zeroed, so TriangleTest skips every slot until its first X is set.
CornerPoint TriangleCorners[ActorSlots][3];

void UpdateEnemy() {}
