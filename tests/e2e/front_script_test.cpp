// The scripted run of the front screens through the headless runner, from boot: the logo being
// built, the demo, the menu, the options (a volume held up, full screen and back), the music
// room and the button configuration. The state summary is read just before each key of the
// script and at its end, so every key's effect on the scene and the title is checked. The script
// says it starts with no save file, so the runner plays it as a first start, in a folder of its
// own that leaves the pack's save file alone. Screenshots stay in the build folder (e2e/front/)
// for people to look at. A missing content pack fails the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/runner_driver.h"

namespace fs = std::filesystem;

namespace {

const std::string Script = std::string(ORVANTA_SOURCE_DIR) + "/tests/e2e/front_script.txt";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "front";

using e2e::DataDir;
using e2e::ReadFile;

// The keys of every frame of the script, frame 1 first.
std::vector<std::string> ScriptFrames() {
  std::vector<std::string> frames;
  std::istringstream lines(ReadFile(Script));
  std::string line;
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    int count = 0;
    std::string keys;
    if (fields >> count >> keys) frames.insert(frames.end(), count, keys);
  }
  return frames;
}

struct Press {
  int frame;
  std::string key;
};

// Every frame on which a key goes down, in order.
std::vector<Press> Presses(const std::vector<std::string>& frames) {
  std::vector<Press> presses;
  std::string before = "-";
  for (size_t f = 0; f < frames.size(); ++f) {
    if (frames[f] != "-" && frames[f] != before)
      presses.push_back({static_cast<int>(f) + 1, frames[f]});
    before = frames[f];
  }
  return presses;
}

// The number after "key": in a state summary; NaN when missing.
double Value(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return std::nan("");
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

// What a key must have done, read just before the next key.
struct Expect {
  const char* key;
  std::vector<std::pair<const char*, double>> values;
  const char* binding = nullptr;  // the start of "roleBinding", when it matters
};

const char* const DefaultBinding = "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]";

const std::vector<Expect> Steps = {
    {"down", {{"titleState", 1}, {"titleCursor", 1}}},
    {"down", {{"titleCursor", 2}}},
    {"x", {{"titleState", 3}, {"titleCursor", 0}, {"optionEditing", 0}}},
    {"down", {{"titleCursor", 1}}},
    {"x", {{"optionEditing", 1}, {"bgmVolume", 30}}},
    {"right", {{"bgmVolume", 41}}},  // held 30 frames: the press, then holds 21..30
    {"x", {{"optionEditing", 0}, {"bgmVolume", 41}}},
    {"up", {{"titleCursor", 0}}},
    {"x", {{"optionEditing", 1}, {"optionChoice", 0}}},
    {"right", {{"optionChoice", 1}, {"windowMode", 1}}},
    {"x", {{"windowMode", 0}, {"windowed", 0}, {"optionEditing", 1}}},
    {"left", {{"optionChoice", 0}}},
    {"x", {{"windowMode", 1}, {"windowed", 1}}},
    {"c", {{"optionEditing", 0}, {"titleState", 3}}},
    {"c", {{"titleState", 1}, {"titleCursor", 2}}},
    {"down", {{"titleCursor", 3}}},
    {"x", {{"titleState", 4}, {"titleCursor", 0}, {"musicRoomPlaying", 0}}},
    {"down", {{"titleCursor", 1}}},
    {"down", {{"titleCursor", 2}}},
    {"down", {{"titleCursor", 3}}},
    {"x", {{"musicRoomPlaying", 1}, {"musicRoomTrack", 0}}},
    {"c", {{"titleState", 1}, {"titleCursor", 3}, {"musicRoomPlaying", 0}}},
    {"up", {{"titleCursor", 2}}},
    {"up", {{"titleCursor", 1}}},
    {"x", {{"titleState", 2}, {"titleCursor", 1}, {"configArmed", 1}}, DefaultBinding},
    {"a", {{"titleState", 2}}, "[1, 4, 3, 2, 5,"},
    {"down", {{"titleCursor", 2}}},
    {"down", {{"titleCursor", 3}}},
    {"down", {{"titleCursor", 8}}},
    {"down", {{"titleCursor", 9}}},
    {"a", {{"titleState", 2}}, DefaultBinding},
    {"down", {{"titleCursor", 10}}},
    {"x", {{"titleState", 1}, {"titleCursor", 1}}, DefaultBinding},
};

class FrontRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DataDir()) / "img") && !fs::exists(fs::path(DataDir()) / "img.zqa")) {
      FAIL() << "no content pack in " << DataDir();
    }
    fs::create_directories(OutDir);
  }
};

TEST_F(FrontRun, EveryKeyOfTheScriptTakesTheTitleWhereItShould) {
  std::vector<std::string> frames = ScriptFrames();
  std::vector<Press> presses = Presses(frames);
  ASSERT_EQ(presses.size(), Steps.size()) << "the script and this test name different keys";
  for (size_t i = 0; i < Steps.size(); ++i) {
    ASSERT_EQ(presses[i].key, Steps[i].key) << "key " << i << " at frame " << presses[i].frame;
  }

  // The summaries: the logo, the demo's first caption, the girl, the zoom, then just before
  // every key after the first and at the end.
  std::vector<int> at = {40, 300, 1900, 2250, presses[0].frame - 1};
  for (size_t i = 1; i < presses.size(); ++i) at.push_back(presses[i].frame - 1);
  at.push_back(static_cast<int>(frames.size()));
  std::string command = std::string(ORVANTA_RUNNER) + " --data '" + DataDir() + "' --input '" +
                        Script + "' --frames " + std::to_string(frames.size());
  for (int f : at) {
    std::string name = (OutDir / ("front-" + std::to_string(f))).string();
    command += " --state-at " + std::to_string(f) + ":'" + name + ".json'";
    command += " --shot " + std::to_string(f) + ":'" + name + ".png'";
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  auto state = [&](int f) { return ReadFile(OutDir / ("front-" + std::to_string(f) + ".json")); };
  for (int f : at) {
    EXPECT_EQ(ReadFile(OutDir / ("front-" + std::to_string(f) + ".png")).substr(1, 3), "PNG") << f;
  }

  std::string logo = state(40);
  EXPECT_EQ(Value(logo, "scene"), 0);
  EXPECT_EQ(Value(logo, "logoShown"), 6);  // a piece every sixth frame from the seventh
  for (int f : {300, 1900, 2250}) {
    std::string demo = state(f);
    EXPECT_EQ(Value(demo, "scene"), 1) << f;
    EXPECT_EQ(Value(demo, "titleState"), 0) << f;
  }
  EXPECT_EQ(Value(state(300), "demoFrame") + 1900 - 300, Value(state(1900), "demoFrame"));
  std::string menu = state(presses[0].frame - 1);
  EXPECT_EQ(Value(menu, "titleState"), 1);
  EXPECT_GE(Value(menu, "menuIdle"), 40) << "the menu has slid in";
  EXPECT_EQ(Value(menu, "windowMode"), 1) << "a first start is windowed";

  for (size_t i = 0; i < Steps.size(); ++i) {
    int f = i + 1 < presses.size() ? presses[i + 1].frame - 1 : static_cast<int>(frames.size());
    std::string json = state(f);
    SCOPED_TRACE("after key " + std::to_string(i) + " \"" + Steps[i].key + "\" at frame " +
                 std::to_string(presses[i].frame));
    EXPECT_EQ(Value(json, "scene"), 1);
    for (const auto& [key, value] : Steps[i].values) EXPECT_EQ(Value(json, key), value) << key;
    if (Steps[i].binding) {
      EXPECT_NE(json.find(std::string("\"roleBinding\": ") + Steps[i].binding), std::string::npos)
          << json;
    }
  }
}

}  // namespace
