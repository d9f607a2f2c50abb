// Effect behaviours: shots, spheres, markers and the install flash. Each runs on the actor in
// slot LoopIndex.
#pragma once

// The shrinking ring of the install flash, drawn around the player while RingCounter is not 0.
extern int RingCounter;
extern int RingBase;    // start half-size of the ring
extern float RingStep;  // shrink per frame

void UpdateEffect();
