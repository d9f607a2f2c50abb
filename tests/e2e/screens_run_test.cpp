// Runs through the screens around the stages with the headless runner: the scripts in
// tests/e2e/screens/ were planned by screens-planner against the real game and note the frames
// at which each step is reached ("# mark NAME FRAME"); one run per script writes the state
// summary and a screenshot at every mark. The screenshots stay in the build folder
// (e2e/screens/) for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/marked_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path ScriptDir = fs::path(ORVANTA_SOURCE_DIR) / "tests" / "e2e" / "screens";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "screens";

using marked::ReadFile;
using marked::State;

class ScreensRun : public marked::MarkedRun {
 protected:
  void Run(const std::string& name) { MarkedRun::Run(ScriptDir / (name + ".txt"), OutDir / name); }
};

TEST_F(ScreensRun, FromBootThroughAFieldLostToTheGameOverAndBack) {
  Run("boot_to_game_over");
  if (HasFatalFailure()) return;
  const State& menu = At("titleMenu");
  EXPECT_EQ(menu.Value("scene"), 1);
  EXPECT_EQ(menu.Value("titleState"), 1);
  EXPECT_EQ(menu.Value("titleCursor"), 0);

  const State& select = At("ereaSelect");
  EXPECT_EQ(select.Value("scene"), 2);
  EXPECT_EQ(select.Value("ereaCursor"), 0);
  EXPECT_EQ(select.Value("allFourCleared"), 0);
  EXPECT_EQ(At("card").Raw("bossCard"), "\"Bloodstone|Witch|7th Dragon\"");
  EXPECT_NE(At("confirmed").Value("startClock"), 0);

  const State& stage = At("stage");
  EXPECT_EQ(stage.Value("scene"), 3);
  EXPECT_EQ(stage.Value("erea"), 0);
  EXPECT_EQ(stage.Value("lives"), 3);
  EXPECT_EQ(stage.Raw("ereaTries"), "[1, 0, 0, 0, 0, 0, 0, 0, 0, 0]");

  const State& paused = At("paused");
  EXPECT_EQ(paused.Value("paused"), 1);
  EXPECT_EQ(paused.Value("pauseCursor"), 0);
  const State& line1 = At("pauseLine1");
  EXPECT_EQ(line1.Value("paused"), 1);
  EXPECT_EQ(line1.Value("pauseCursor"), 1);
  EXPECT_EQ(line1.Value("stageFrame"), paused.Value("stageFrame")) << "the stage stands still";
  const State& resumed = At("resumed");
  EXPECT_EQ(resumed.Value("paused"), 0);
  EXPECT_EQ(resumed.Value("scene"), 3);

  EXPECT_EQ(At("try3Lost").Value("lives"), 2);
  EXPECT_EQ(At("try2Lost").Value("lives"), 1);
  EXPECT_EQ(At("try1Lost").Value("lives"), 0);
  const State& over = At("gameOver");
  EXPECT_EQ(over.Value("scene"), 6);
  EXPECT_EQ(over.Value("lives"), -1);
  // The press is read at the end of its frame; the next frame's update jumps to frame 90.
  EXPECT_EQ(At("revealSkipped").Value("gameOverFrame"), 90);

  const State& tallied = At("tallied");
  EXPECT_EQ(tallied.Value("scene"), 6);
  EXPECT_EQ(tallied.Value("tallyFinished"), 1);
  EXPECT_GT(tallied.Value("tallyCounted"), 0) << "the spheres of her first try are counted";

  const State& back = At("backToSelect");
  EXPECT_EQ(back.Value("scene"), 2);
  EXPECT_EQ(back.Value("erea"), 0);
  EXPECT_EQ(back.Raw("ereaCleared"), "[0, 0, 0, 0, 0]");
  EXPECT_EQ(back.Value("levelProgress"),
            tallied.Value("levelProgress") + tallied.Value("tallyCounted"));
  const State& end = At("end");
  EXPECT_EQ(end.Value("ereaCursor"), 0);
  EXPECT_EQ(end.Value("startClock"), 0);
  EXPECT_EQ(end.Raw("bossCard"), "\"Bloodstone|Witch|7th Dragon\"");
}

TEST_F(ScreensRun, BeatenBossAreaClearTallyAndTheNextPortrait) {
  Run("arena0_clear");
  if (HasFatalFailure()) return;
  const State& clear = At("ereaClear");
  EXPECT_EQ(clear.Value("scene"), 4);
  EXPECT_EQ(clear.Value("erea"), 5);
  EXPECT_EQ(clear.Value("clearKind"), 1);

  const State& tallied = At("tallied");
  EXPECT_EQ(tallied.Value("tallyFinished"), 1);
  EXPECT_GT(tallied.Value("tallyCounted"), 0) << "the boss's spheres are counted";
  EXPECT_EQ(tallied.Value("tallyCounted"), tallied.Value("spheresGathered"));

  const State& back = At("backToSelect");
  EXPECT_EQ(back.Value("scene"), 2);
  EXPECT_EQ(back.Value("erea"), 0);
  EXPECT_EQ(back.Raw("ereaCleared"), "[1, 0, 0, 0, 0]");
  EXPECT_EQ(back.Value("levelProgress"),
            tallied.Value("levelProgress") + tallied.Value("tallyCounted"));
  EXPECT_EQ(back.Value("ereaCursor"), 0);

  const State& next = At("nextPortrait");
  EXPECT_EQ(next.Value("scene"), 2);
  EXPECT_EQ(next.Value("ereaCursor"), 1);
  EXPECT_EQ(next.Raw("bossCard"), "\"Amethyst|Fairy|Ice Climber\"");
  EXPECT_EQ(next.Value("startClock"), 0);

  EXPECT_NE(At("confirmed").Value("startClock"), 0);
  const State& stripes = At("stripes");
  EXPECT_EQ(stripes.Value("scene"), 2);
  EXPECT_GT(stripes.Value("stripeFrames"), 0) << "the portrait has slid aside and the stripes run";
  const State& stage = At("nextStage");
  EXPECT_EQ(stage.Value("scene"), 3);
  EXPECT_EQ(stage.Value("erea"), 1);
  EXPECT_EQ(stage.Value("lives"), 3);
  EXPECT_EQ(stage.Raw("ereaTries"), "[0, 1, 0, 0, 0, 1, 0, 0, 0, 0]");
}

// A player mashing decide as her last try is lost: the press lands on the game over's first
// frame, after an area clear that left a larger count than this area's spheres. The screen
// must still count them from nothing and let her go.
TEST_F(ScreensRun, DecideIntoTheGameOverAfterAnAreaClearStillCountsAndLetsGo) {
  Run("arena0_clear_then_lost");
  if (HasFatalFailure()) return;
  EXPECT_EQ(At("nextStage").Value("erea"), 1);
  const State& lost = At("lastTryLost");
  EXPECT_EQ(lost.Value("scene"), 6);
  EXPECT_GT(lost.Value("tallyCounted"), lost.Value("spheresGathered"))
      << "the area clear left more counted than this area gathered";
  EXPECT_GT(lost.Value("spheresGathered"), 0);

  const State& over = At("gameOver");
  EXPECT_EQ(over.Value("gameOverFrame"), 90) << "decide on the first frame shows it whole";
  EXPECT_EQ(over.Value("tallyCounted"), 0);

  const State& tallied = At("gameOverTallied");
  EXPECT_EQ(tallied.Value("tallyFinished"), 1);
  EXPECT_EQ(tallied.Value("tallyCounted"), lost.Value("spheresGathered"));

  const State& back = At("backFromGameOver");
  EXPECT_EQ(back.Value("scene"), 2);
  EXPECT_EQ(back.Value("erea"), 1);
  EXPECT_EQ(back.Raw("ereaCleared"), "[1, 0, 0, 0, 0]");
  EXPECT_EQ(back.Value("levelProgress"),
            tallied.Value("levelProgress") + tallied.Value("tallyCounted"));
}

TEST_F(ScreensRun, LastBossBothFormsBeatenThenTheEndingSavesTheRank) {
  Run("arena4_ending");
  if (HasFatalFailure()) return;
  EXPECT_EQ(At("ereaClear").Value("erea"), 9);
  const State& ending = At("ending");
  EXPECT_EQ(ending.Value("scene"), 5);
  EXPECT_EQ(ending.Value("erea"), 4);
  EXPECT_EQ(ending.Raw("ereaCleared"), "[0, 0, 0, 0, 1]");
  const State& closing = At("closingPage");
  EXPECT_GE(closing.Value("endingFrame"), 1500);
  // Only the last arena was played: the five field areas all meet the rank's terms.
  EXPECT_EQ(closing.Value("rank"), 5);
  const State& logo = At("logo");
  EXPECT_EQ(logo.Value("scene"), 0);
  EXPECT_EQ(logo.Value("lastRank"), 6);
  const std::string saved = ReadFile(data_ / "SaveData.dat");
  ASSERT_EQ(saved.size(), 84u);
  EXPECT_EQ(saved.substr(76, 4), std::string("\x06\0\0\0", 4));
}

}  // namespace
