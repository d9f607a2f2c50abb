// Scripted pad input for the headless runner: lines "FRAMES KEYS", keys joined with '+'.
#pragma once

#include <string>
#include <vector>

struct InputScript {
  std::vector<int> frames;  // pad bits for frame 1, 2, ...; frames past the end hold nothing
  int PadForFrame(int frame) const {
    return frame >= 1 && frame <= static_cast<int>(frames.size()) ? frames[frame - 1] : 0;
  }
};

// Parses the script text; on a bad line returns false and sets `error` ("line N: ...").
bool ParseInputScript(const std::string& text, InputScript& script, std::string& error);
// Pad bits of one key name (up, down, left, right, z, x, c, a, s, d, q, w, esc, space), 0 if
// unknown.
int PadBitOfKey(const std::string& name);
