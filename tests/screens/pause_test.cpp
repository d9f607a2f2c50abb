/*
 * Steps the pause menu one frame at a time by writing the hold counters and calling PauseUpdate
 * directly. Each test starts paused in the stage scene, and Update stands for one fresh press,
 * since it clears every counter and sets the given one to 1. The menu and its confirmations share
 * PauseCursor: 0 is resume in the menu and no in a confirmation, where 1 is yes.
 */
#include "render/stage_draw.h"
#include "screens/stage_screens_fixture.h"

namespace {

class PauseTest : public StageScreensTest {
 protected:
  void SetUp() override {
    StageScreensTest::SetUp();
    Scene = SceneStage;
    Paused = 1;
  }
  void Update(int* press) {
    Press(press);
    PauseUpdate();
  }
};

TEST_F(PauseTest, DecideHeldHidesTheCursorKeys) {
  Press(&RoleHold[RoleDecide]);
  DownHold = 1;
  PauseUpdate();
  EXPECT_EQ(Paused, 0) << "decide on the first line resumes";
  EXPECT_EQ(PauseCursor, 0);

  Paused = 1;
  // Press clears all the role counters, so the held decide has to be written after it.
  Press(&DownHold);
  RoleHold[RoleDecide] = 2;  // held from before: it acts on nothing, and still hides down
  PauseUpdate();
  EXPECT_EQ(PauseCursor, 0);
  EXPECT_EQ(Paused, 1);
}

TEST_F(PauseTest, CursorStopsAtTheLastLineOfTheMenuAndOfAConfirmation) {
  for (int i = 0; i < 5; ++i) Update(&DownHold);
  EXPECT_EQ(PauseCursor, 3);
  for (int i = 0; i < 5; ++i) Update(&UpHold);
  EXPECT_EQ(PauseCursor, 0);
  Update(&DownHold);
  Update(&RoleHold[RoleDecide]);
  EXPECT_EQ(ConfirmArea, 1);
  EXPECT_EQ(PauseCursor, 0) << "a confirmation opens on no";
  for (int i = 0; i < 3; ++i) Update(&DownHold);
  EXPECT_EQ(PauseCursor, 1);
  Update(&UpHold);
  Update(&UpHold);
  EXPECT_EQ(PauseCursor, 0);
  Update(&RoleHold[RoleDecide]);
  EXPECT_EQ(ConfirmArea, 0) << "no closes the confirmation";
  EXPECT_EQ(Paused, 1);
  EXPECT_EQ(Scene, SceneStage);
}

TEST_F(PauseTest, PauseButtonInAConfirmationOnlyPutsTheCursorOnNo) {
  ConfirmTitle = 1;
  PauseCursor = 1;
  Update(&RoleHold[RolePause]);
  EXPECT_EQ(Paused, 1);
  EXPECT_EQ(ConfirmTitle, 1);
  EXPECT_EQ(PauseCursor, 0);
  // With no confirmation open the same button resumes, and the cursor goes from 2 to 0.
  ConfirmTitle = 0;
  PauseCursor = 2;
  Update(&RoleHold[RolePause]);
  EXPECT_EQ(Paused, 0);
  EXPECT_EQ(PauseCursor, 0);
}

TEST_F(PauseTest, QuittingABossStageLeavesTheFieldsNumber) {
  // Area 7 must come back as 2, a drop of 5, while area 3 below stays 3.
  Erea = 7;
  CarryOver = 1;
  EreaCursor = 3;
  StripeFrames = 12;
  ConfirmArea = 1;
  PauseCursor = 1;
  Update(&RoleHold[RoleDecide]);
  EXPECT_EQ(Scene, SceneEreaSelect);
  EXPECT_EQ(Erea, 2);
  EXPECT_EQ(Paused, 0);
  EXPECT_EQ(CarryOver, 0);
  EXPECT_EQ(ConfirmArea, 0);
  EXPECT_EQ(PauseCursor, 0);
  EXPECT_EQ(EreaCursor, 0) << "a new game starts: the area select is reset";
  EXPECT_EQ(StripeFrames, 0);

  Scene = SceneStage;
  Paused = 1;
  Erea = 3;
  ConfirmTitle = 1;
  PauseCursor = 1;
  Update(&RoleHold[RoleDecide]);
  EXPECT_EQ(Scene, SceneTitle);
  EXPECT_EQ(Erea, 3);
}

TEST_F(PauseTest, YesOnQuitShutsTheKitAndTheLoopEndsAtItsNextCheck) {
  ConfirmExit = 1;
  PauseCursor = 1;
  Update(&RoleHold[RoleDecide]);
  DrawStage();  // the rest of the frame still draws, on a kit that has stopped
  EXPECT_NE(PumpWindowMessages(), 0);
}

}  // namespace
