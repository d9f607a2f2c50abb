// Play-throughs of the five fields with the headless runner: each script in tests/e2e/levels
// takes the girl from a start of its field (the area's start or a restart point) through the
// gate into the boss arena, past live enemies and their shots, without losing a try. Screenshots
// of the opening, the middle and the way to the gate show the field and her in it (lit or dark
// as the summary says, field_pictures.h) and stay in the build folder (e2e/levels/) for people
// to look at. A missing content pack fails the runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "e2e/field_pictures.h"
#include "e2e/runner_driver.h"

namespace fs = std::filesystem;

namespace {

const fs::path Scripts = fs::path(ORVANTA_SOURCE_DIR) / "tests" / "e2e" / "levels";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "levels";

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
    if (!e2e::HaveContentPack()) FAIL() << "no content pack in " << e2e::DataDir();
  }
};

TEST_P(FieldRun, ReachesTheBossArenaWithoutLosingATry) {
  const FieldStart& start = GetParam();
  e2e::Run run;
  run.area = start.area;
  run.checkpoint = start.restart;
  run.script = (Scripts / start.script).string();
  e2e::Script script = e2e::ReadScript(run.script);
  ASSERT_GT(script.Length(), 0) << run.script;
  run.frames = script.Length() + 30;
  run.outDir = OutDir.string();
  run.name = fs::path(start.script).stem().string();
  // Two frames running at each of three moments: blinking, she is half faded only in one.
  const int moments[3] = {script.FirstKey() + 240, script.Length() / 2, script.Length() - 20};
  for (int moment : moments) run.shots.insert(run.shots.end(), {moment, moment + 1});
  e2e::State state;
  ASSERT_TRUE(e2e::Play(run, &state)) << run.script;
  EXPECT_EQ(state.Value("erea"), start.area + 5)
      << "not through the gate: " << state.json.substr(0, 400);
  EXPECT_EQ(state.Value("scene"), 3);
  // Her life never ran out on the way: no try was lost.
  EXPECT_EQ(state.Value("lives"), 3);
  EXPECT_GT(e2e::Field(state.Actor(0), "Life"), 0);
  for (int moment : moments) {
    bool seen[2] = {};
    for (int k = 0; k < 2; ++k) {
      const int f = moment + k;
      EXPECT_TRUE(
          e2e::ShowsTheField(e2e::ShotPath(run, f), e2e::ShotState(run, f), start.area, &seen[k]));
    }
    EXPECT_TRUE(seen[0] || seen[1]) << "she is half faded in both frames from " << moment;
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
