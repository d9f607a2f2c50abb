#include "run_script.h"

#include <sstream>

#include "platform/kit.h"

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

std::string At(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// A "# replay-NAME VALUE" line of a recorded replay; false on a malformed one.
bool ReadReplayLine(const std::string& line, int number, InputScript& script, long& declared,
                    bool& ended, std::string& error) {
  std::istringstream fields(line.substr(line.find("replay-")));
  std::string name, value, extra;
  fields >> name >> value;
  if (name == "replay-end") {
    ended = true;
    return true;
  }
  if (value.empty() || (fields >> extra)) {
    error = At(number, "expected \"# " + name + " VALUE\"");
    return false;
  }
  char* end = nullptr;
  if (name == "replay-seed") {
    unsigned long seed = std::strtoul(value.c_str(), &end, 10);
    if (*end != '\0' || value[0] == '-' || seed > 0xFFFFFFFFul) {
      error = At(number, "bad seed \"" + value + "\"");
      return false;
    }
    script.hasSeed = true;
    script.seed = static_cast<unsigned>(seed);
  } else if (name == "replay-save") {
    script.hasSave = true;
    script.saveMissing = value == "none";
    script.save.clear();
    if (!script.saveMissing) {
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
      error = At(number, "bad frame count \"" + value + "\"");
      return false;
    }
  } else {
    error = At(number, "unknown replay line \"" + name + "\"");
    return false;
  }
  return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript& script, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  constexpr long MaxFrames = 10'000'000;
  long declared = -1;  // frames a replay says it holds
  bool ended = false;
  while (std::getline(lines, line)) {
    ++number;
    if (line.rfind("# replay-", 0) == 0) {
      if (ended) {
        error = At(number, "replay line after the end of the replay");
        return false;
      }
      if (!ReadReplayLine(line, number, script, declared, ended, error)) return false;
      continue;
    }
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string count, keys, extra;
    if (!(fields >> count)) continue;
    if (!(fields >> keys) || (fields >> extra)) {
      error = At(number, "expected \"FRAMES KEYS\"");
      return false;
    }
    char* end = nullptr;
    long frames = std::strtol(count.c_str(), &end, 10);
    if (*end != '\0' || frames < 0 ||
        frames > MaxFrames - static_cast<long>(script.frames.size())) {
      error = At(number, "bad frame count \"" + count + "\"");
      return false;
    }
    int bits = 0;
    if (keys != "-") {
      std::istringstream names(keys);
      std::string name;
      while (std::getline(names, name, '+')) {
        int bit = PadBitOfKey(name);
        if (bit == 0) {
          error = At(number, "unknown key \"" + name + "\"");
          return false;
        }
        bits |= bit;
      }
    }
    if (ended) {
      error = At(number, "frames after the end of the replay");
      return false;
    }
    script.frames.insert(script.frames.end(), static_cast<size_t>(frames), bits);
  }
  if (declared >= 0 && (!ended || static_cast<long>(script.frames.size()) != declared)) {
    error = At(number, "the replay is cut short: " + std::to_string(script.frames.size()) + " of " +
                           std::to_string(declared) + " frames");
    return false;
  }
  return true;
}
