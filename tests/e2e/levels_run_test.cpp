// Play-throughs of the five fields with the headless runner: each script in tests/e2e/levels
// takes the girl from a start of its field (the area's start or a restart point) through the
// gate into the boss arena. Screenshots of the opening, the middle and the way to the gate stay
// in the build folder (e2e/levels/) for people to look at. Skipped when there is no content pack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Scripts = fs::path(ORVANTA_SOURCE_DIR) / "tests" / "e2e" / "levels";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "levels";

std::string DataDir() {
  if (const char* data = std::getenv("ORVANTA_DATA")) return data;
  return std::string(ORVANTA_SOURCE_DIR) + "/build/game";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Frames of a script and the first one on which a key is held.
struct Script {
  int frames = 0;
  int firstKey = 0;
};

Script ReadScript(const fs::path& path) {
  Script s;
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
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
  void SetUp() override {
    if (!fs::exists(fs::path(DataDir()) / "img")) {
      GTEST_SKIP() << "no content pack in " << DataDir();
    }
  }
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
  std::string command = std::string("'") + ORVANTA_RUNNER + "' --data '" + DataDir() + "' --erea " +
                        std::to_string(run.area) + " --checkpoint " + std::to_string(run.restart) +
                        " --seed 0 --frames " + std::to_string(script.frames + 30) + " --input '" +
                        path.string() + "' --state '" + state.string() + "'";
  for (int f : {opening, middle, gate}) {
    command += " --shot " + std::to_string(f) + ":'" +
               (OutDir / (name + "-" + std::to_string(f) + ".png")).string() + "'";
  }
  command += " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string json = ReadFile(state);
  EXPECT_EQ(Value(json, "erea"), run.area + 5) << "not through the gate: " << json.substr(0, 400);
  EXPECT_EQ(Value(json, "scene"), 3);
  for (int f : {opening, middle, gate}) {
    fs::path shot = OutDir / (name + "-" + std::to_string(f) + ".png");
    EXPECT_EQ(ReadFile(shot).substr(1, 3), "PNG") << shot;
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
