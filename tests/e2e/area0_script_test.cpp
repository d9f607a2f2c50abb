// The scripted run of the first field through the headless runner: the intro collector gathers
// its spheres and the girl comes in, walks, jumps and shoots, installs a power-up, lights the
// field up and runs on for more than 8000 pixels. The screenshots stay in the build folder
// (e2e/area0/) for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/scripted_run.h"

namespace fs = std::filesystem;

namespace {

const std::string Script = std::string(ORVANTA_SOURCE_DIR) + "/tests/e2e/area0_script.txt";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "area0";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The pad keys of every frame of the script, frame 1 first.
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

bool Pressed(const std::string& keys, const std::string& key) {
  std::istringstream names(keys);
  std::string name;
  while (std::getline(names, name, '+')) {
    if (name == key) return true;
  }
  return false;
}

// The first frame after `from` on which `key` goes down, or 0.
int FirstPress(const std::vector<std::string>& frames, const std::string& key, int from = 0) {
  for (int f = from + 1; f <= static_cast<int>(frames.size()); ++f) {
    bool before = f >= 2 && Pressed(frames[f - 2], key);
    if (Pressed(frames[f - 1], key) && !before) return f;
  }
  return 0;
}

// A state summary of the runner: top-level values and the entries of single actors.
struct State {
  std::string json;

  // The number after "key": from `from` on; NaN when missing.
  double Value(const std::string& key, size_t from = 0) const {
    size_t at = json.find("\"" + key + "\": ", from);
    if (at == std::string::npos) return std::nan("");
    return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
  }
  // The actor entry of a slot, or empty.
  std::string Actor(int slot) const {
    size_t at = json.find("{\"slot\": " + std::to_string(slot) + ",");
    if (at == std::string::npos) return {};
    return json.substr(at, json.find('}', at) - at + 1);
  }
  // How many actors of this kind and sub-type are alive.
  int Count(int kind, int subType) const {
    std::string needle =
        "\"Kind\": " + std::to_string(kind) + ", \"SubType\": " + std::to_string(subType) + ",";
    int n = 0;
    for (size_t at = json.find(needle); at != std::string::npos; at = json.find(needle, at + 1))
      ++n;
    return n;
  }
};

double Field(const std::string& entry, const std::string& key) {
  return State{entry}.Value(key);
}

// Runs the script up to `frames` and returns the state summary; screenshots by frame.
State RunTo(int frames, const std::string& name, const std::vector<int>& shots = {}) {
  fs::create_directories(OutDir);
  fs::path state = OutDir / (name + ".json");
  fs::remove(state);
  std::string command = RunnerCommand() + " --erea 0 --seed 0 --frames " + std::to_string(frames) +
                        " --input '" + Script + "' --state '" + state.string() + "'";
  for (int f : shots) {
    command += " --shot " + std::to_string(f) + ":'" +
               (OutDir / (name + "-" + std::to_string(f) + ".png")).string() + "'";
  }
  command += " > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return State{ReadFile(state)};
}

class Area0Script : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackIsBuilt());
    frames_ = ScriptFrames();
    ASSERT_GT(frames_.size(), 0u) << Script;
  }
  std::vector<std::string> frames_;
};

TEST_F(Area0Script, TheCollectorGathersTheIntroSpheresAndThePlayerComesIn) {
  // Part way: the spheres it holds and those still flying to it make twenty.
  State early = RunTo(40, "intro", {40});
  EXPECT_EQ(early.Value("introRunning"), 1);
  std::string collector = early.Actor(0);
  EXPECT_EQ(Field(collector, "Kind"), 4);
  EXPECT_EQ(Field(collector, "SubType"), 48);
  double gathered = Field(collector, "SphereCount");
  EXPECT_GT(gathered, 0);
  EXPECT_EQ(gathered + early.Count(4, 11), 20);

  // The script waits with its first key until the player is in.
  int first = 1;
  while (first <= static_cast<int>(frames_.size()) && frames_[first - 1] == "-") ++first;
  State in = RunTo(first, "entry", {first});
  EXPECT_EQ(in.Value("introRunning"), 0);
  std::string player = in.Actor(0);
  EXPECT_EQ(Field(player, "Kind"), 1);
  EXPECT_EQ(Field(player, "SphereCount"), 20);
}

TEST_F(Area0Script, SheJumpsAndShoots) {
  int jump = FirstPress(frames_, "c");
  ASSERT_GT(jump, 0);
  // The press is read at the end of its frame; four frames later she is still rising.
  State jumping = RunTo(jump + 4, "jump", {jump + 4});
  std::string player = jumping.Actor(0);
  EXPECT_EQ(Field(player, "JumpCount"), 1);
  EXPECT_LT(Field(player, "VelY"), 0.0);

  int shot = FirstPress(frames_, "a");
  ASSERT_GT(shot, 0);
  State shooting = RunTo(shot + 2, "shot", {shot + 2});
  EXPECT_GE(shooting.Count(4, 0), 1);  // a shot in flight
}

TEST_F(Area0Script, SheInstallsLightsTheFieldUpAndRunsOn) {
  int end = static_cast<int>(frames_.size());
  int install = FirstPress(frames_, "x");
  ASSERT_GT(install, 0) << "the script never installs";
  State last = RunTo(end, "run", {install + 2, end / 2, end});
  EXPECT_EQ(last.Value("scene"), 3);
  EXPECT_EQ(last.Value("playerDown"), 0);
  EXPECT_EQ(last.Value("lives"), 3);
  EXPECT_EQ(last.Value("stageLit"), 1);
  // Area 0 starts scrolled 767 pixels in.
  EXPECT_GE(last.Value("scrollX"), 767.0 + 8000.0);
  std::string player = last.Actor(0);
  EXPECT_EQ(Field(player, "Kind"), 1);
  size_t levels = last.json.find("\"slotLevels\": [");
  ASSERT_NE(levels, std::string::npos);
  int installed = 0;
  std::istringstream list(last.json.substr(levels + 15, last.json.find(']', levels) - levels - 15));
  std::string level;
  while (std::getline(list, level, ',')) installed += std::atoi(level.c_str());
  EXPECT_GE(installed, 1);

  // The last picture shows the lit field behind her, not the dark opening look, and the sphere
  // bar of the head-up display as long as the spheres she holds.
  Screenshot shot = ReadScreenshot(OutDir / ("run-" + std::to_string(end) + ".png"));
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  int dark = 0;
  for (int y = 0; y < 600; y += 10)
    for (int x = 0; x < 1280; x += 10) dark += shot.At(x, y) == 0 ? 1 : 0;
  EXPECT_LT(dark, 60 * 128 / 10) << "more than a tenth of the field is black";
  const int spheres = static_cast<int>(Field(player, "SphereCount"));
  ASSERT_GT(spheres, 1);
  ASSERT_LT(spheres, 278);
  EXPECT_EQ(shot.At(20 + spheres - 1, 694 + 12), 0x9FCFFFu) << "the bar's last pixel";
  EXPECT_EQ(shot.At(20 + spheres + 1, 694 + 12), 0x202020u) << "the bar's background after it";
}

}  // namespace
