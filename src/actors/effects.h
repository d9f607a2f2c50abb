// Effect behaviours: shots, spheres, markers and the install flash. Each runs on the actor in
// slot LoopIndex.
#pragma once

void UpdateEffect();
