// Effect behaviours: shots, spheres, markers and the install flash. Each runs on the actor in
// slot LoopIndex.
#pragma once

// The effect in slot LoopIndex does what its sub-type does by itself this frame, then is
// dropped once it has flown well off the screen.
void UpdateEffect();
