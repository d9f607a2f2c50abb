/*
 * Turns script text into one pad bit mask per frame, plus the seed and save bytes a recorded
 * replay starts from. ParseInputScript reads line by line: "# replay-" lines go to ReadReplayLine,
 * while other lines lose their comments and have their keys looked up by PadBitOfKey. The declared
 * frame count and the end mark are carried across lines and checked once the text runs out.
 * Parsing appends to the frames already in the script and leaves partial results there on failure,
 * so callers should pass a fresh one and drop it on false.
 */
#include "run_script.h"

#include <sstream>

#include "platform/kit.h"

// Matches the exact lower-case name, so "Z" gives 0. Since 0 means unknown, each entry needs a
// nonzero bit.
int PadBitOfKey(const std::string& name) {
  static const struct {
    const char* name;
    int bit;
  } keys[] = {
      {"up", PadUp},
      {"down", PadDown},
      {"left", PadLeft},
      {"right", PadRight},
      {"z", PadButtonBit(1)},
      {"x", PadButtonBit(2)},
      {"c", PadButtonBit(3)},
      {"a", PadButtonBit(4)},
      {"s", PadButtonBit(5)},
      {"d", PadButtonBit(6)},
      {"q", PadButtonBit(7)},
      {"w", PadButtonBit(8)},
      {"esc", PadButtonBit(9)},
      {"space", PadButtonBit(10)},
  };
  for (const auto& key : keys) {
    if (name == key.name) return key.bit;
  }
  return 0;
}

namespace {

constexpr long MaxFrames = 10'000'000;

std::string At(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// A token as an error message shows it: a damaged file can hold one of megabytes.
std::string Shown(const std::string& token) {
  constexpr size_t Kept = 40;
  if (token.size() <= Kept) return token;
  return token.substr(0, Kept) + "... (" + std::to_string(token.size()) + " bytes)";
}

std::string Quoted(const std::string& token) {
  return "\"" + Shown(token) + "\"";
}

// A "# replay-NAME VALUE" line of a recorded replay; false on a malformed one.
bool ReadReplayLine(const std::string& line, int number, InputScript& script, long& declared,
                    bool& ended, std::string& error) {
  std::istringstream fields(line.substr(line.find("replay-")));
  std::string name, value, extra;
  fields >> name >> value;
  // Handled before the value check because the end line carries no value.
  if (name == "replay-end") {
    ended = true;
    return true;
  }
  if (value.empty() || (fields >> extra)) {
    error = At(number, "expected \"# " + Shown(name) + " VALUE\"");
    return false;
  }
  char* end = nullptr;
  if (name == "replay-seed") {
    unsigned long seed = std::strtoul(value.c_str(), &end, 10);
    // strtoul accepts a minus sign and wraps the result round, so a leading '-' is refused
    // separately.
    if (*end != '\0' || value[0] == '-' || seed > 0xFFFFFFFFul) {
      error = At(number, "bad seed " + Quoted(value));
      return false;
    }
    script.hasSeed = true;
    script.seed = static_cast<unsigned>(seed);
  } else if (name == "replay-save") {
    script.hasSave = true;
    script.saveMissing = value == "none";
    script.save.clear();
    if (!script.saveMissing) {
      // Two hex digits make a byte, so the length must be even and at most 8192 digits, or 4096
      // bytes. "0aff" becomes 0x0a, 0xff.
      if (value.size() % 2 != 0 || value.size() > 2 * 4096 ||
          value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        error = At(number, "bad save bytes");
        return false;
      }
      for (size_t i = 0; i < value.size(); i += 2) {
        script.save.push_back(
            static_cast<unsigned char>(std::strtoul(value.substr(i, 2).c_str(), nullptr, 16)));
      }
    }
  } else if (name == "replay-frames") {
    declared = std::strtol(value.c_str(), &end, 10);
    if (*end != '\0' || declared < 0) {
      error = At(number, "bad frame count " + Quoted(value));
      return false;
    }
  } else {
    error = At(number, "unknown replay line " + Quoted(name));
    return false;
  }
  return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript& script, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Starts at -1 so that a declared count of 0 still differs from none at all.
  long declared = -1;  // frames a replay says it holds
  bool ended = false;
  bool replay = false;  // a "# replay-" line was read
  bool keyLines = false;
  while (std::getline(lines, line)) {
    ++number;
    // Must come before '#' comments are stripped, or replay lines would vanish as comments.
    if (line.rfind("# replay-", 0) == 0) {
      if (ended) {
        error = At(number, "replay line after the end of the replay");
        return false;
      }
      if (!ReadReplayLine(line, number, script, declared, ended, error)) return false;
      replay = true;
      continue;
    }
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string count, keys, extra;
    // Blank and comment-only lines end here.
    if (!(fields >> count)) continue;
    if (!(fields >> keys) || (fields >> extra)) {
      error = At(number, "expected \"FRAMES KEYS\"");
      return false;
    }
    char* end = nullptr;
    long frames = std::strtol(count.c_str(), &end, 10);
    if (*end != '\0' || frames < 0) {
      error = At(number, "bad frame count " + Quoted(count));
      return false;
    }
    // Comparing with the room left avoids overflow in a sum; strtol caps a huge count at the
    // largest long, which is refused here too.
    if (frames > MaxFrames - static_cast<long>(script.frames.size())) {
      error = At(number, "the script would hold more than " + std::to_string(MaxFrames) +
                             " frames, the most a run plays");
      return false;
    }
    int bits = 0;
    // Keys joined with '+': an empty name before, between or after them is refused alike.
    for (size_t start = 0; keys != "-";) {
      const size_t plus = keys.find('+', start);
      const std::string name = keys.substr(start, plus == std::string::npos ? plus : plus - start);
      if (name.empty()) {
        error = At(number, "a key is missing in " + Quoted(keys));
        return false;
      }
      const int bit = PadBitOfKey(name);
      if (bit == 0) {
        error = At(number, "unknown key " + Quoted(name));
        return false;
      }
      bits |= bit;
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    if (ended) {
      error = At(number, "frames after the end of the replay");
      return false;
    }
    // "3 z" appends three equal masks; a count of 0 appends nothing but still counts as a key
    // line.
    script.frames.insert(script.frames.end(), static_cast<size_t>(frames), bits);
    keyLines = true;
  }
  // A recorded replay gives its frame count before its first keys: one with neither was cut off
  // before it, and would play nothing.
  if (replay && declared < 0 && !keyLines) {
    error = At(number, "the replay is cut short before its frame count");
    return false;
  }
  // Only a declared count makes the end line compulsory. With 100 declared and 60 read, the
  // message says "60 of 100 frames".
  if (declared >= 0 && (!ended || static_cast<long>(script.frames.size()) != declared)) {
    error = At(number, "the replay is cut short: " + std::to_string(script.frames.size()) + " of " +
                           std::to_string(declared) + " frames");
    return false;
  }
  return true;
}
