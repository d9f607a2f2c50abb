#include "levels/level_build.h"

// The level compiler fills this in; until then the pack carries no stage layouts.
bool BuildLevels(const std::string&, const std::string&, std::string*) {
  return true;
}
