#include "core/scenes.h"
#include "screens/stage_screens_fixture.h"

namespace {

class EreaSelectTest : public StageScreensTest {
 protected:
  void SetUp() override {
    StageScreensTest::SetUp();
    Scene = SceneEreaSelect;
  }
  // One frame of the scene with the given press (nullptr: nothing pressed).
  void Frame(int* press = nullptr) {
    Press(press);
    RunSceneWork(SceneEreaSelect);
  }
};

TEST_F(EreaSelectTest, ChosenPortraitSlidesLeftThenDownThenTheStripesCloseAndTheAreaStarts) {
  ASSERT_EQ(EreaFaceSprites[0].x, 336);
  ASSERT_EQ(EreaFaceSprites[0].y, 56);
  Frame(&RoleHold[RoleDecide]);
  ASSERT_NE(StartClock, 0);
  Press(nullptr);
  for (int frame = 1; frame <= 95; ++frame) {
    EreaSelectTick();
    if (frame == 15) {
      EXPECT_EQ(EreaFaceSprites[0].x, 246);
      EXPECT_EQ(EreaFaceSprites[0].y, 56);
    }
  }
  EXPECT_EQ(EreaFaceSprites[0].x, 246);
  EXPECT_EQ(EreaFaceSprites[0].y, 296);
  EXPECT_EQ(StripeFrames, 0);
  EreaSelectTick();
  EXPECT_EQ(StripeFrames, 1);
  // Keys are ignored while the start is pending.
  for (int frame = 97; frame <= 250; ++frame) {
    Frame(frame % 2 == 0 ? &RoleHold[RoleCancel] : &RightHold);
    ASSERT_EQ(Scene, SceneEreaSelect) << frame;
  }
  EXPECT_EQ(EreaCursor, 0);
  EXPECT_EQ(EreaTries[0], 0);
  Frame(&RoleHold[RoleCancel]);
  EXPECT_EQ(Scene, SceneStage) << "251 frames after the press, even with cancel pressed";
  EXPECT_EQ(Erea, 0);
  EXPECT_EQ(Lives, 3);
  EXPECT_EQ(EreaTries[0], 1);
  EXPECT_EQ(StartClock, 0);
}

TEST_F(EreaSelectTest, FifthPortraitOpensOnlyOnceTheFourFieldsAreCleared) {
  struct Case {
    int cleared;  // fields 0..3 cleared
    int from;
    int key;  // 0 up, 1 down, 2 left, 3 right
    int to;
  };
  const Case cases[] = {
      {3, 0, 1, 2}, {3, 1, 1, 3}, {3, 2, 1, 2}, {3, 3, 3, 3}, {3, 3, 2, 2},
      {3, 2, 0, 0}, {3, 0, 2, 0}, {4, 0, 1, 4}, {4, 3, 1, 4}, {4, 4, 0, 1},
      {4, 3, 3, 3}, {4, 2, 3, 3}, {4, 0, 2, 0}, {4, 4, 1, 4},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) EreaCleared[i] = i < c.cleared ? 1 : 0;
    ResetGame();
    ASSERT_EQ(AllFourCleared, c.cleared == 4 ? 1 : 0);
    EreaCursor = c.from;
    int* keys[4] = {&UpHold, &DownHold, &LeftHold, &RightHold};
    Frame(keys[c.key]);
    EXPECT_EQ(EreaCursor, c.to) << "cleared " << c.cleared << " from " << c.from << " key "
                                << c.key;
  }
  EXPECT_EQ(EreaFaceSprites[4].x, 568);
  EXPECT_EQ(EreaFaceSprites[4].y, 520);
}

TEST_F(EreaSelectTest, UpAndDownInOneFrameAreTakenInTurn) {
  struct Case {
    int cleared;  // fields 0..3 cleared
    int from;
    int to;  // where up, then down from where up left it, put the cursor
  };
  const Case cases[] = {{3, 2, 2}, {3, 3, 3}, {3, 0, 2}, {4, 4, 4}, {4, 1, 4}};
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) EreaCleared[i] = i < c.cleared ? 1 : 0;
    ResetGame();
    EreaCursor = c.from;
    Press(nullptr);
    UpHold = DownHold = 1;
    RunSceneWork(SceneEreaSelect);
    EXPECT_EQ(EreaCursor, c.to) << "cleared " << c.cleared << " from " << c.from;
  }
}

TEST_F(EreaSelectTest, StageStartIsTypedOneLetterAFrame) {
  StartCaption[0] = '\0';  // as at power-on: it is typed only once in a run
  StartCaptionTyped = 0;
  Frame(&RoleHold[RoleDecide]);
  while (StripeFrames <= 46) Frame();
  EXPECT_STREQ(StartCaption, "S") << "the first letter with the 46th stripe";
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_STREQ(StartCaption, "STAGE");
}

TEST_F(EreaSelectTest, MovingTheCursorRestartsTheWholeCard) {
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_STREQ(BossCard[0], "Blo");
  EXPECT_STREQ(BossCard[1], "Wit");
  EXPECT_STREQ(BossCard[2], "7th");
  Frame(&RightHold);
  EXPECT_EQ(EreaCursor, 1);
  EXPECT_STREQ(BossCard[0], "A");
  EXPECT_STREQ(BossCard[1], "F");
  EXPECT_STREQ(BossCard[2], "I");
  // A press that leaves the layout moves nothing and keeps the card typing on.
  Frame(&UpHold);
  EXPECT_STREQ(BossCard[0], "Am");
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_STREQ(BossCard[2], "Ice Climber");
}

TEST_F(EreaSelectTest, BackFromAnAreaTheCardShowsTheFirstBossWhole) {
  struct Case {
    int cursor;             // the portrait whose card was typed before the area was played
    const char* firstLine;  // the card's NAME on the first frame back
  };
  // The first boss's card is kept and shows in full at once; another boss's card is typed
  // afresh instead of being typed on into a spliced name.
  const Case cases[] = {{0, "Bloodstone"}, {1, "B"}, {2, "B"}, {3, "B"}, {4, "B"}};
  for (const Case& c : cases) {
    RestartBossCard();
    EreaCursor = c.cursor;
    for (int i = 0; i < 20; ++i) Frame();
    ResetGame();
    Frame();
    EXPECT_STREQ(BossCard[0], c.firstLine) << "from portrait " << c.cursor;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_STREQ(BossCard[0], "Bloodstone") << "from portrait " << c.cursor;
    EXPECT_STREQ(BossCard[1], "Witch");
    EXPECT_STREQ(BossCard[2], "7th Dragon");
  }
}

TEST_F(EreaSelectTest, CancelGoesBackToTheTitleMenu) {
  EreaCursor = 3;
  MenuIdle = 77;
  Frame();
  Frame();
  Frame(&RoleHold[RoleCancel]);
  EXPECT_EQ(Scene, SceneTitle);
  EXPECT_EQ(EreaCursor, 0);
  EXPECT_EQ(MenuIdle, 0);
  EXPECT_STREQ(BossCard[0], "B") << "restarted; the frame's drawing types its first byte";
}

}  // namespace
