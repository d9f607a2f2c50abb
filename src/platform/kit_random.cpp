// Random numbers: one seeded generator, so the same seed and input give the same game.
#include <cstdint>

#include "platform/kit.h"
#include "platform/kit_state.h"

using namespace kitsdl;

int RandomUpTo(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(kit.random() % (static_cast<std::uint32_t>(n) + 1));
}

void KitSeedRandom(std::uint32_t seed) {
  kit.random.seed(seed);
  kit.seed = seed;
}

std::uint32_t KitRandomSeed() {
  return kit.seed;
}
