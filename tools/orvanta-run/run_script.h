// Scripted pad input for the headless runner: lines "FRAMES KEYS", keys joined with '+'.
#pragma once

#include <string>
#include <vector>

struct InputScript {
  std::vector<int> frames;  // pad bits for frame 1, 2, ...; frames past the end hold nothing
  // What a replay recorded by the game starts from (its "# replay-..." lines).
  bool hasSeed = false;
  unsigned seed = 0;
  bool hasSave = false;
  bool saveMissing = false;         // the game started without a save file
  std::vector<unsigned char> save;  // the save file's bytes
  int PadForFrame(int frame) const {
    return frame >= 1 && frame <= static_cast<int>(frames.size()) ? frames[frame - 1] : 0;
  }
};

// Parses the script text; on a bad line returns false and sets `error` ("line N: ..."). A
// replay that declares its frame count must hold exactly that many frames and end with its
// end line, or it is refused as cut short.
bool ParseInputScript(const std::string& text, InputScript& script, std::string& error);
// Pad bits of one key name (up, down, left, right, z, x, c, a, s, d, q, w, esc, space), 0 if
// unknown.
int PadBitOfKey(const std::string& name);
