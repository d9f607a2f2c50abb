// A first try at Bloodstone's Field as a newcomer plays it: right held all the way, the shot
// tapped, and a jump held high at a steady beat whatever lies ahead. The first field must teach,
// not end the game: at each of a few beats she reaches the light-up point, out of the dark cave,
// before her tries run out. The input is a pattern, not a planned script; its state summaries stay
// in the build folder (e2e/newcomer/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/runner_driver.h"

namespace fs = std::filesystem;

namespace {

const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "newcomer";

constexpr int Frames = 9000;
constexpr int SampleEvery = 240;
constexpr int JumpHeld = 14;  // a full jump
constexpr int ShotEvery = 8;  // a tap: down one frame, up the next seven

// Writes the pattern for a jump every `beat` frames as an input script.
std::string WritePattern(int beat) {
  const fs::path path = OutDir / ("beat" + std::to_string(beat) + ".txt");
  std::ofstream out(path);
  out << "# right held, the shot tapped, a full jump every " << beat << " frames\n";
  for (int f = 0; f < Frames; ++f) {
    std::string keys = "right";
    if (f % beat < JumpHeld) keys += "+c";
    if (f % ShotEvery == 0) keys += "+a";
    out << "1 " << keys << "\n";
  }
  return path.string();
}

class NewcomerRun : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!e2e::HaveContentPack()) FAIL() << "no content pack in " << e2e::DataDir();
  }
};

TEST_P(NewcomerRun, ReachesTheLightUpPointBeforeTheGameIsOver) {
  const int beat = GetParam();
  fs::create_directories(OutDir);
  e2e::Run run;
  run.area = 0;
  run.script = WritePattern(beat);
  run.frames = Frames;
  run.outDir = OutDir.string();
  run.name = "beat" + std::to_string(beat);
  for (int f = SampleEvery; f < Frames; f += SampleEvery) run.states.push_back(f);
  e2e::State last;
  ASSERT_TRUE(e2e::Play(run, &last));
  for (int f : run.states) {
    const e2e::State state = e2e::ShotState(run, f);
    ASSERT_FALSE(state.json.empty()) << "no summary at frame " << f;
    ASSERT_EQ(state.Value("scene"), 3)
        << "out of the field at frame " << f << " before the light-up "
        << "point, tries left " << state.Value("lives");
    ASSERT_EQ(state.Value("erea"), 0);
    if (state.Value("stageLit") == 1) {
      SUCCEED() << "lit by frame " << f << " with " << state.Value("lives") << " tries";
      return;
    }
  }
  FAIL() << "still in the dark after " << Frames << " frames";
}

// Beats from a quick hop to a slow one. On the field as it was (a second roller among the hoppers,
// a roller in two of the sunken floor's deep pits, a jelly at the cave's mouth) three of these
// four ended in game over or in the dark.
INSTANTIATE_TEST_SUITE_P(Beats, NewcomerRun, ::testing::Values(37, 53, 70, 97),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Every" + std::to_string(info.param) + "Frames";
                         });

}  // namespace
