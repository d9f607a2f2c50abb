// The system effects: the key display flying to its gauge cell, its flash and the empty-gauge
// sign.
#pragma once

// The behaviour of the system effect in slot LoopIndex.
void UpdateSystemEffect();
