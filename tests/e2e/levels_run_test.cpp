// Play-throughs of the five fields with the headless runner: each script in tests/e2e/levels
// takes the girl from a start of its field (the area's start or a restart point) through the
// gate into the boss arena, keeping the tries and taking the keys its header names. Screenshots of
// the opening, the middle and the way to the gate stay in the build folder (e2e/levels/) for
// people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/scripted_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path Scripts = fs::path(ORVANTA_SOURCE_DIR) / "tests" / "e2e" / "levels";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "levels";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Frames of a script, the first one on which a key is held, and what its header promises: header
// lines "# lives: N" (the tries left at the gate) and "# keys: K K ..." (the key numbers taken,
// "none" for none). A script planned before the planner wrote them has neither, and then only the
// arrival is checked.
struct Script {
  int frames = 0;
  int firstKey = 0;
  int lives = -1;    // -1: not in the header
  std::string keys;  // "-": not in the header; else the numbers, comma-separated as the runner
};

Script ReadScript(const fs::path& path) {
  Script s;
  s.keys = "-";
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("# lives:", 0) == 0) s.lives = std::atoi(line.c_str() + 8);
    if (line.rfind("# keys:", 0) == 0) {
      std::istringstream numbers(line.substr(7));
      std::string number;
      s.keys.clear();
      while (numbers >> number) {
        if (number == "none") continue;
        s.keys += (s.keys.empty() ? "" : ", ") + number;
      }
    }
    std::istringstream fields(line.substr(0, line.find('#')));
    int count = 0;
    std::string keys;
    if (!(fields >> count >> keys)) continue;
    if (s.firstKey == 0 && keys != "-") s.firstKey = s.frames + 1;
    s.frames += count;
  }
  return s;
}

// The number after "key": in the runner's state summary; -1 when missing.
double Value(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

// The list after "key": [ in the state summary, as written there.
std::string List(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\": [");
  if (at == std::string::npos) return "missing";
  at += key.size() + 5;
  return json.substr(at, json.find(']', at) - at);
}

struct FieldStart {
  int area;
  int restart;
  const char* script;
};

void PrintTo(const FieldStart& start, std::ostream* os) {
  *os << start.script;
}

class FieldRun : public ::testing::TestWithParam<FieldStart> {
 protected:
  void SetUp() override { ASSERT_TRUE(PackIsBuilt()); }
};

TEST_P(FieldRun, ReachesTheBossArena) {
  const FieldStart& run = GetParam();
  fs::path path = Scripts / run.script;
  Script script = ReadScript(path);
  ASSERT_GT(script.frames, 0) << path;
  fs::create_directories(OutDir);
  std::string name = fs::path(run.script).stem().string();
  fs::path state = OutDir / (name + ".json");
  fs::remove(state);
  int opening = script.firstKey + 240, middle = script.frames / 2, gate = script.frames - 20;
  std::string command = RunnerCommand() + " --erea " + std::to_string(run.area) + " --checkpoint " +
                        std::to_string(run.restart) + " --seed 0 --frames " +
                        std::to_string(script.frames + 30) + " --input '" + path.string() +
                        "' --state '" + state.string() + "'";
  for (int f : {opening, middle, gate}) {
    command += " --shot " + std::to_string(f) + ":'" +
               (OutDir / (name + "-" + std::to_string(f) + ".png")).string() + "'";
  }
  command += " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string json = ReadFile(state);
  EXPECT_EQ(Value(json, "erea"), run.area + 5) << "not through the gate: " << json.substr(0, 400);
  EXPECT_EQ(Value(json, "scene"), 3);
  // A re-plan that gets through by losing a try, or that leaves a key behind, is noticed here.
  if (script.lives >= 0) {
    EXPECT_EQ(Value(json, "lives"), script.lives) << "tries lost on the way";
  }
  if (script.keys != "-") {
    EXPECT_EQ(List(json, "keysTaken"), script.keys) << "keys taken";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldRun,
    ::testing::Values(FieldStart{0, 0, "area0_start.txt"}, FieldStart{0, 1, "area0_restart1.txt"},
                      FieldStart{1, 0, "area1_start.txt"}, FieldStart{2, 0, "area2_start.txt"},
                      FieldStart{3, 0, "area3_start.txt"}, FieldStart{4, 0, "area4_start.txt"}),
    [](const ::testing::TestParamInfo<FieldStart>& info) {
      return fs::path(info.param.script).stem().string();
    });

}  // namespace
