// Terrain collision, the overlap test of two actors, and the world step that moves every actor,
// scrolls the stage and lights it up.
#pragma once

// 1 if the boxes of the actors in slots a and b overlap; edges are truncated to whole pixels and
// touching edges do not overlap.
int ActorsOverlap(int a, int b);
// Tests one probe point of the actor in LoopIndex2 against the terrain; on a hit pushes the
// actor out and changes the displacement it was given (one of dx, dy is the actor's own VelX or
// VelY). Always 0.
int ProbeBlocks(float px, float py, float& dx, float& dy);
// The first half of the world step: terrain probes, movement, light-up and scrolling.
void MoveWorld();

// Whether the actor in `slot` collides with blocks.
bool IsTerrainActor(int slot);
