// Writes the pad state of every frame as runner input-script lines: one "FRAMES KEYS" line for
// each run of equal frames, keys named as the runner reads them. The planners share it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"

// The runner's key names, by pad bit.
constexpr int PadKeyCount = 14;
constexpr const char* PadKeyNames[PadKeyCount] = {
    "down", "left", "right", "up", "z", "x", "c", "a", "s", "d", "q", "w", "esc", "space"};

inline void WritePadRuns(std::ostream& out, const std::vector<int>& pads) {
  const auto& names = PadKeyNames;
  for (size_t i = 0; i < pads.size();) {
    size_t j = i;
    while (j < pads.size() && pads[j] == pads[i]) ++j;
    std::string keys;
    for (int bit = 0; bit < PadKeyCount; ++bit) {
      if ((pads[i] & (1 << bit)) == 0) continue;
      if (!keys.empty()) keys += "+";
      keys += names[bit];
    }
    out << (j - i) << " " << (keys.empty() ? "-" : keys) << "\n";
    i = j;
  }
}
