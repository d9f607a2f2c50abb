// A kit for running the whole game in a fuzz target without SDL: images are all there (32 x 32),
// sounds play silently, the pad reports what KitSetScriptedPad set, and drawing aborts on a
// coordinate so far out that the real kit's own sums would overflow on it. Data files come from
// the memory kit (memory_kit.h).
#pragma once

#include <cstdint>

// A fresh kit for the next input: no images or sounds, the pad released, the clock at 0, the
// random numbers from `seed`.
void FuzzKitReset(std::uint32_t seed);
