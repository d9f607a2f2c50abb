// The five boss fights with the headless runner: each script in tests/e2e/bosses starts its
// arena with the Life, spheres and power-up levels its header states (what a player brings in
// from the field) and beats the boss; the state summary must show the boss defeated and the
// area-clear scene. In the last arena the script goes through both forms. Screenshots of the
// fight stay in the build folder (e2e/bosses/) for people to look at. A missing content pack
// fails the runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "e2e/runner_driver.h"

namespace fs = std::filesystem;

namespace {

const fs::path Scripts = fs::path(ORVANTA_SOURCE_DIR) / "tests" / "e2e" / "bosses";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "bosses";

using e2e::DataDir;
using e2e::ReadFile;

struct Script {
  int frames = 0;
  std::string runner;  // the runner options of its "# runner:" line
  int firstForm = 0;   // "# first form beaten:" frame, 0 if none
};

Script ReadScript(const fs::path& path) {
  Script s;
  std::istringstream lines(ReadFile(path));
  std::string line;
  const std::string runner = "# runner: ", first = "# first form beaten: ";
  while (std::getline(lines, line)) {
    if (line.rfind(runner, 0) == 0) s.runner = line.substr(runner.size());
    if (line.rfind(first, 0) == 0) s.firstForm = std::atoi(line.c_str() + first.size());
    std::istringstream fields(line.substr(0, line.find('#')));
    int count = 0;
    std::string keys;
    if (fields >> count >> keys) s.frames += count;
  }
  return s;
}

// The number after "key": in the runner's state summary; -1 when missing.
double Value(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

struct Arena {
  int area;
  const char* script;
};

void PrintTo(const Arena& arena, std::ostream* os) {
  *os << arena.script;
}

class BossRun : public ::testing::TestWithParam<Arena> {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DataDir()) / "img")) {
      FAIL() << "no content pack in " << DataDir();
    }
  }

  // Runs the script for `frames` frames; returns the state summary.
  static std::string Run(const Script& script, const fs::path& path, const std::string& name,
                         int frames, const std::string& shots) {
    fs::path state = OutDir / (name + "-" + std::to_string(frames) + ".json");
    fs::remove(state);
    std::string command = std::string("'") + ORVANTA_RUNNER + "' --data '" + DataDir() +
                          "' --save default " + script.runner + " --frames " +
                          std::to_string(frames) + " --input '" + path.string() + "' --state '" +
                          state.string() + "'" + shots + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(state);
  }
};

TEST_P(BossRun, BeatsTheBoss) {
  const Arena& arena = GetParam();
  fs::path path = Scripts / arena.script;
  Script script = ReadScript(path);
  ASSERT_GT(script.frames, 0) << path;
  ASSERT_NE(script.runner.find("--erea " + std::to_string(arena.area)), std::string::npos);
  fs::create_directories(OutDir);
  std::string name = fs::path(arena.script).stem().string();
  std::string shots;
  for (int part = 1; part <= 3; ++part) {
    const int f = script.frames * part / 4;
    shots += " --shot " + std::to_string(f) + ":'" +
             (OutDir / (name + "-" + std::to_string(f) + ".png")).string() + "'";
  }
  std::string json = Run(script, path, name, script.frames + 30, shots);
  EXPECT_EQ(Value(json, "erea"), arena.area);
  EXPECT_EQ(Value(json, "clearKind"), 1) << json.substr(0, 400);
  EXPECT_EQ(Value(json, "scene"), 4) << "the area-clear scene";
  if (arena.area == 9) {
    ASSERT_GT(script.firstForm, 0) << "the last arena's script names the frame of the first form";
    std::string first = Run(script, path, name, script.firstForm, "");
    EXPECT_EQ(Value(first, "clearKind"), 2) << "the first form beaten: " << first.substr(0, 400);
  }
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossRun,
                         ::testing::Values(Arena{5, "arena5_bloodstone.txt"},
                                           Arena{6, "arena6_amethyst.txt"},
                                           Arena{7, "arena7_quartz.txt"},
                                           Arena{8, "arena8_black_opal.txt"},
                                           Arena{9, "arena9_last_boss.txt"}),
                         [](const ::testing::TestParamInfo<Arena>& info) {
                           return fs::path(info.param.script).stem().string();
                         });

}  // namespace
