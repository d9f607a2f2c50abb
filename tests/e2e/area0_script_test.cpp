// The scripted run of the first field through the headless runner, step by step: the intro
// collector gathers its spheres and the girl comes in, walks, jumps and shoots, installs a
// power-up, lights the field up, runs on for more than 8000 pixels and goes through the gate.
// It plays the field's play-through script from its start. The screenshots of her run show the
// field and her in it (field_pictures.h) and stay in the build folder (e2e/area0/) for people to
// look at with the others. A missing content pack fails the runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/field_pictures.h"
#include "e2e/runner_driver.h"

namespace fs = std::filesystem;

namespace {

const std::string ScriptPath =
    std::string(ORVANTA_SOURCE_DIR) + "/tests/e2e/levels/area0_start.txt";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "area0";

class Area0Script : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::HaveContentPack()) FAIL() << "no content pack in " << e2e::DataDir();
    script_ = e2e::ReadScript(ScriptPath);
    ASSERT_GT(script_.Length(), 0) << ScriptPath;
  }

  // Runs the script up to `frames` and returns the state summary; screenshots by frame.
  e2e::State RunTo(int frames, const std::string& name, const std::vector<int>& shots = {}) {
    e2e::Run run;
    run.script = ScriptPath;
    run.frames = frames;
    run.outDir = OutDir.string();
    run.name = name;
    run.shots = shots;
    e2e::State state;
    EXPECT_TRUE(e2e::Play(run, &state)) << name;
    return state;
  }

  e2e::Script script_;
};

TEST_F(Area0Script, TheCollectorGathersTheIntroSpheresAndThePlayerComesIn) {
  // Part way: the spheres it holds and those still flying to it make twenty.
  e2e::State early = RunTo(40, "intro", {40});
  EXPECT_EQ(early.Value("introRunning"), 1);
  std::string collector = early.Actor(0);
  EXPECT_EQ(e2e::Field(collector, "Kind"), 4);
  EXPECT_EQ(e2e::Field(collector, "SubType"), 48);
  double gathered = e2e::Field(collector, "SphereCount");
  EXPECT_GT(gathered, 0);
  EXPECT_EQ(gathered + early.Count(4, 11), 20);

  // The script waits with its first key until the player is in.
  int first = script_.FirstKey();
  ASSERT_GT(first, 0);
  e2e::State in = RunTo(first, "entry", {first});
  EXPECT_EQ(in.Value("introRunning"), 0);
  std::string player = in.Actor(0);
  EXPECT_EQ(e2e::Field(player, "Kind"), 1);
  EXPECT_EQ(e2e::Field(player, "SphereCount"), 20);
}

TEST_F(Area0Script, SheJumpsAndShoots) {
  int jump = script_.FirstPress("c");
  ASSERT_GT(jump, 0);
  // The press is read at the end of its frame; four frames later she is still rising.
  e2e::State jumping = RunTo(jump + 4, "jump", {jump + 4});
  std::string player = jumping.Actor(0);
  EXPECT_EQ(e2e::Field(player, "JumpCount"), 1);
  EXPECT_LT(e2e::Field(player, "VelY"), 0.0);

  int shot = script_.FirstPress("a");
  ASSERT_GT(shot, 0);
  e2e::State shooting = RunTo(shot + 2, "shot", {shot + 2});
  EXPECT_GE(shooting.Count(4, 0), 1);  // a shot in flight
}

TEST_F(Area0Script, SheInstallsLightsTheFieldUpRunsOnAndGoesThroughTheGate) {
  int end = script_.Length();
  int install = script_.FirstPress("x");
  ASSERT_GT(install, 0) << "the script never installs";
  // Just before the gate: lit up, far along, nothing lost.
  int late = end - 120;
  // Two frames running at each moment: blinking, she is half faded only in one.
  const int moments[3] = {install + 2, end / 2, late - 1};
  std::vector<int> shots;
  for (int moment : moments) shots.insert(shots.end(), {moment, moment + 1});
  e2e::State near = RunTo(late, "run", shots);
  EXPECT_EQ(near.Value("scene"), 3);
  EXPECT_EQ(near.Value("erea"), 0);
  EXPECT_EQ(near.Value("playerDown"), 0);
  EXPECT_EQ(near.Value("lives"), 3);
  EXPECT_EQ(near.Value("stageLit"), 1);
  // Area 0 starts scrolled 767 pixels in.
  EXPECT_GE(near.Value("scrollX"), 767.0 + 8000.0);
  EXPECT_EQ(e2e::Field(near.Actor(0), "Kind"), 1);
  size_t levels = near.json.find("\"slotLevels\": [");
  ASSERT_NE(levels, std::string::npos);
  int installed = 0;
  std::istringstream list(near.json.substr(levels + 15, near.json.find(']', levels) - levels - 15));
  std::string level;
  while (std::getline(list, level, ',')) installed += std::atoi(level.c_str());
  EXPECT_GE(installed, 1);
  e2e::Run run;
  run.outDir = OutDir.string();
  run.name = "run";
  for (int moment : moments) {
    bool seen[2] = {};
    for (int k = 0; k < 2; ++k) {
      const int f = moment + k;
      EXPECT_TRUE(e2e::ShowsTheField(e2e::ShotPath(run, f), e2e::ShotState(run, f), 0, &seen[k]));
    }
    EXPECT_TRUE(seen[0] || seen[1]) << "she is half faded in both frames from " << moment;
  }
  e2e::State through = RunTo(end + 30, "gate");
  EXPECT_EQ(through.Value("erea"), 5);
  EXPECT_EQ(through.Value("lives"), 3);
}

}  // namespace
