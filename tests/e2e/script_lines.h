// Writes the pad state of every frame as runner input-script lines: one "FRAMES KEYS" line for
// each run of equal frames, keys named as the runner reads them. The planners share it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"

inline void WritePadRuns(std::ostream& out, const std::vector<int>& pads) {
  static const char* const names[] = {"down", "left", "right", "up", "z", "x",   "c",
                                      "a",    "s",    "d",     "q",  "w", "esc", "space"};
  for (size_t i = 0; i < pads.size();) {
    size_t j = i;
    while (j < pads.size() && pads[j] == pads[i]) ++j;
    std::string keys;
    for (int bit = 0; bit < 14; ++bit) {
      if ((pads[i] & (1 << bit)) == 0) continue;
      if (!keys.empty()) keys += "+";
      keys += names[bit];
    }
    out << (j - i) << " " << (keys.empty() ? "-" : keys) << "\n";
    i = j;
  }
}
