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

bool ParseInputScript(const std::string& text, InputScript& script, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  constexpr long MaxFrames = 10'000'000;
  while (std::getline(lines, line)) {
    ++number;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string count, keys, extra;
    if (!(fields >> count)) continue;
    if (!(fields >> keys) || (fields >> extra)) {
      error = "line " + std::to_string(number) + ": expected \"FRAMES KEYS\"";
      return false;
    }
    char* end = nullptr;
    long frames = std::strtol(count.c_str(), &end, 10);
    if (*end != '\0' || frames < 0 ||
        frames > MaxFrames - static_cast<long>(script.frames.size())) {
      error = "line " + std::to_string(number) + ": bad frame count \"" + count + "\"";
      return false;
    }
    int bits = 0;
    if (keys != "-") {
      std::istringstream names(keys);
      std::string name;
      while (std::getline(names, name, '+')) {
        int bit = PadBitOfKey(name);
        if (bit == 0) {
          error = "line " + std::to_string(number) + ": unknown key \"" + name + "\"";
          return false;
        }
        bits |= bit;
      }
    }
    script.frames.insert(script.frames.end(), static_cast<size_t>(frames), bits);
  }
  return true;
}
