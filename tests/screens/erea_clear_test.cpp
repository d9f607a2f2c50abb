/*
 * Checks the screens that count gathered spheres into the player's level after an area is cleared
 * or lost. SpheresGathered is the amount to count and TallyCounted how far the count has come; the
 * two meet when the tally is finished, and decide then leaves the screen and banks the count in
 * LevelProgress. Area clear and game over share this tally but run on their own frame counters,
 * EreaClearFrame and GameOverFrame. The tests set these globals directly and then run single
 * frames.
 */
#include "core/scenes.h"
#include "screens/stage_screens_fixture.h"

namespace {

class TallyTest : public StageScreensTest {
 protected:
  void SetUp() override {
    StageScreensTest::SetUp();
    Scene = SceneEreaClear;
    Erea = 5;
  }
  // One frame of the screen, with decide pressed or not.
  void Frame(int scene, bool decide = false) {
    Press(decide ? &RoleHold[RoleDecide] : nullptr);
    RunSceneWork(scene);
  }
};

TEST_F(TallyTest, NoSpheresFinishOnTheFirstFrameAndDecideLeavesFromTheSecond) {
  SpheresGathered = 0;
  TallyCounted = 434.0f;  // left over from the screen before
  Frame(SceneEreaClear, true);
  EXPECT_EQ(Scene, SceneEreaClear) << "the first frame's update still sees the old count";
  EXPECT_TRUE(TallyFinished());
  Frame(SceneEreaClear, true);
  EXPECT_EQ(Scene, SceneEreaSelect);
  // The arena's number less 5 is the area it belongs to: 5 gives 0 here, 8 gives 3 and 9 gives 4
  // in the tests below.
  EXPECT_EQ(Erea, 0);
  EXPECT_EQ(EreaCleared[0], 1);
  EXPECT_EQ(EreaClearFrame, 0);
  EXPECT_EQ(LevelProgress, 0.0f);
}

TEST_F(TallyTest, ThousandTwoHundredThirtyFourSpheresAtLevelOne) {
  SpheresGathered = 1234;
  // The steps: 10 a frame up to 240, then 5 until the level-up at 805 (800 + 5 counted), then 5
  // again from the 5 left over, and 1 from 385.
  float before = 0.0f;
  int levelUpAt = 0;
  // The finished check is skipped before frame 1, since that frame is what clears an old count.
  // The limit of 1000 ends the loop if the tally never finishes.
  for (int frame = 1; frame <= 1000 && !(frame > 1 && TallyFinished()); ++frame) {
    const int level = PlayerLevel;
    Frame(SceneEreaClear);
    if (frame <= 150) {
      ASSERT_EQ(TallyCounted, 0.0f) << "counting starts after frame 150";
      continue;
    }
    if (PlayerLevel != level) {
      levelUpAt = frame;
      EXPECT_EQ(before, 800.0f);
      EXPECT_EQ(TallyCounted, 5.0f);
      // The 800 spheres that filled level 1 are taken off: 1234 - 800 = 434 remain to be counted
      // at level 2.
      EXPECT_EQ(SpheresGathered, 434);
      EXPECT_EQ(LevelUpFlash, 59) << "60, less the frame that drew it";
    } else {
      // The step depends on what is left. At 240 counted, 994 are left, the first time at or below
      // 1000; at 385 of 434, 49 are left, the first time at or below 50.
      const float step =
          level == 1 ? (before < 240.0f ? 10.0f : 5.0f) : (before < 385.0f ? 5.0f : 1.0f);
      ASSERT_EQ(TallyCounted - before, step) << "after " << before << " at level " << level;
    }
    before = TallyCounted;
  }
  ASSERT_NE(levelUpAt, 0);
  EXPECT_EQ(PlayerLevel, 2);
  EXPECT_EQ(TallyCounted, 434.0f);
  Frame(SceneEreaClear, true);
  EXPECT_EQ(Scene, SceneEreaSelect);
  EXPECT_EQ(LevelProgress, 434.0f);
}

TEST_F(TallyTest, TheLastLevelKeepsAFullGaugeAndCountsNothingMore) {
  for (int level : {17, 40}) {
    PlayerLevel = level;
    // The last threshold is 200000, so 10 of the 100 spheres still fit. Level 40 must behave just
    // as 17 does.
    LevelProgress = 199990.0f;
    SpheresGathered = 100;
    EreaClearFrame = 0;
    for (int frame = 1; frame <= 200; ++frame) Frame(SceneEreaClear);
    EXPECT_EQ(PlayerLevel, level);
    EXPECT_TRUE(TallyFinished());
    EXPECT_EQ(TallyCounted, 10.0f) << "only what fills the last threshold is counted";
    EXPECT_EQ(SpheresGathered, 10);
  }
}

TEST_F(TallyTest, DecideDuringTheGameOverRevealShowsItWholeAndASecondPressLeaves) {
  Scene = SceneGameOver;
  Erea = 8;
  SpheresGathered = 30;
  for (int frame = 1; frame <= 10; ++frame) Frame(SceneGameOver);
  Frame(SceneGameOver, true);
  EXPECT_EQ(GameOverFrame, 90);
  EXPECT_EQ(Scene, SceneGameOver);
  while (!TallyFinished() && GameOverFrame < 1000) Frame(SceneGameOver);
  EXPECT_EQ(GameOverFrame, 151 + 30 - 1) << "one sphere a frame from frame 151";
  Frame(SceneGameOver, true);
  EXPECT_EQ(Scene, SceneEreaSelect);
  EXPECT_EQ(Erea, 3);
  EXPECT_EQ(GameOverFrame, 0);
  EXPECT_EQ(LevelProgress, 30.0f);
  // A lost area hands over its spheres but is not marked as cleared.
  EXPECT_EQ(EreaCleared[3], 0);
}

TEST_F(TallyTest, DecideOnTheGameOversFirstFrameStillCountsFromNothing) {
  Scene = SceneGameOver;
  Erea = 1;
  SpheresGathered = 30;
  TallyCounted = 434.0f;  // left by an area clear before
  Frame(SceneGameOver, true);
  EXPECT_EQ(GameOverFrame, 90);
  // The jump to frame 90 must not skip the clearing of the old count, or 434 would stand against
  // 30 spheres.
  EXPECT_EQ(TallyCounted, 0.0f);
  while (!TallyFinished() && GameOverFrame < 1000) Frame(SceneGameOver);
  EXPECT_EQ(TallyCounted, 30.0f);
  Frame(SceneGameOver, true);
  EXPECT_EQ(Scene, SceneEreaSelect);
}

TEST_F(TallyTest, TheStepFollowsWhatIsLeftToCount) {
  const struct {
    int left;
    float step;
  } cases[] = {{1001, 10.0f}, {1000, 5.0f}, {51, 5.0f}, {50, 1.0f}, {1, 1.0f}};
  for (const auto& c : cases) {
    SpheresGathered = c.left;
    TallyCounted = 0.0f;
    // Past the wait of 150 frames, so the single frame below already counts one step.
    EreaClearFrame = 160;
    Frame(SceneEreaClear);
    EXPECT_EQ(TallyCounted, c.step) << c.left << " left";
  }
}

TEST_F(TallyTest, ClearingTheLastAreaLeadsToTheEnding) {
  Erea = 9;
  Frame(SceneEreaClear);
  Frame(SceneEreaClear, true);
  EXPECT_EQ(Scene, SceneEnding);
  EXPECT_EQ(Erea, 4);
  EXPECT_EQ(EreaCleared[4], 1);
  EXPECT_EQ(EreaClearFrame, 0) << "the next game's area clear starts from its first frame";
}

}  // namespace
