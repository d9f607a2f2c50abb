#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/frame_cost.h"
#include "core/game.h"
#include "data/save_data.h"
#include "platform/kit.h"
#include "screens/screens.h"
#include "screens/title.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "support/dummy_window.h"
#include "support/test_support.h"
#include "support/window_messages.h"

namespace {

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KitSetOffscreen(true);
    KitSeedRandom(1);
    Scene = 0;
    FrameCounter = 0;
    FpsLastTick = LastFrameTick = AverageFrameMs = 0;
    for (int& t : FrameTimes) t = 0;
    ASSERT_TRUE(StartUp());
    // This scratch folder has no tables, so start-up reported them; only the meter may draw.
    DebugClear();
    // The virtual clock keeps running between kit starts; line the meter up with it.
    FpsLastTick = LastFrameTick = TickMs();
  }
  void TearDown() override { KitShutdown(); }

  // Whether any pixel of the frame-rate text's corner has exactly this colour.
  static bool CornerHas(std::uint32_t rgb) {
    for (int y = 0; y < 22; ++y) {
      for (int x = 0; x < 90; ++x) {
        if (KitReadPixel(x, y) == rgb) return true;
      }
    }
    return false;
  }

  ScratchDir dir_;
};

TEST_F(FrameLoopTest, FrameRateTextAppearsOnFrame59InTheMeterColour) {
  for (int frame = 1; frame <= 58; ++frame) ASSERT_TRUE(RunFrame());
  EXPECT_FALSE(CornerHas(0xFFFFFF)) << "no text before the first 60-frame average";
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(FrameCounter, 59);
  EXPECT_TRUE(CornerHas(0xFFFFFF));
  EXPECT_FALSE(CornerHas(0xFF0505));
}

TEST_F(FrameLoopTest, FrameRateTextTurnsRedBelowFifty) {
  // Frames of 16 ms plus a 10 ms stall average 26 ms: about 38 frames per second.
  for (int frame = 1; frame <= 59; ++frame) {
    WaitMs(10);
    ASSERT_TRUE(RunFrame());
  }
  EXPECT_LT(1000.0 / AverageFrameMs, 50.0);
  EXPECT_TRUE(CornerHas(0xFF0505));
  EXPECT_FALSE(CornerHas(0xFFFFFF));
}

TEST_F(FrameLoopTest, AFailedSaveShowsItsMessageBelowTheFrameRate) {
  FpsColor = PackColor(5, 255, 5);
  // A folder where the save file belongs: the save cannot be written.
  std::filesystem::remove("SaveData.dat");
  std::filesystem::create_directory("SaveData.dat");
  SaveGame();
  ASSERT_EQ(KitDebugLineCount(), 2);
  for (int frame = 1; frame <= 59; ++frame) ASSERT_TRUE(RunFrame());
  // The rows of the top-left corner in which each text shows.
  int rateFrom = 1000, rateTo = -1, messageFrom = 1000, messageTo = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 240; ++x) {
      const std::uint32_t pixel = KitReadPixel(x, y);
      if (pixel == 0x05FF05u) {
        rateFrom = std::min(rateFrom, y);
        rateTo = std::max(rateTo, y);
      } else if (pixel == 0xFFFFFFu) {
        messageFrom = std::min(messageFrom, y);
        messageTo = std::max(messageTo, y);
      }
    }
  }
  ASSERT_GE(rateTo, 0) << "the frame rate shows";
  ASSERT_GE(messageTo, 0) << "the message shows";
  EXPECT_LT(rateTo, messageFrom) << "the message starts below the frame rate";
}

TEST_F(FrameLoopTest, SceneValueReadAtTheStartOfTheWorkPicksTheWork) {
  GameOverFrame = 0;
  Scene = SceneGameOver;
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(GameOverFrame, 1);
  Scene = SceneEreaSelect;
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(GameOverFrame, 1);
  // An unknown scene runs no work, but the rest of the frame still runs.
  Scene = 9;
  int before = FrameCounter;
  KitSetScriptedPad(PadButtonBit(1));
  ASSERT_TRUE(RunFrame());
  KitSetScriptedPad(0);
  EXPECT_EQ(FrameCounter, before + 1);
  EXPECT_EQ(ButtonHold[1], 1);
}

TEST_F(FrameLoopTest, StageFrameCountsOnlyUnpausedStageFrames) {
  Scene = SceneStage;
  StageFrame = 0;
  Paused = 0;
  ASSERT_TRUE(RunFrame());
  Paused = 1;
  ASSERT_TRUE(RunFrame());
  Paused = 0;
  EXPECT_EQ(StageFrame, 1);
}

TEST_F(FrameLoopTest, PacingHoldsEachFrameToSixteenMilliseconds) {
  int start = TickMs();
  for (int frame = 0; frame < 10; ++frame) ASSERT_TRUE(RunFrame());
  EXPECT_EQ(TickMs() - start, 160);
}

TEST_F(FrameLoopTest, FrameCostNamesTheSceneThatRanAndIsTakenOnlyWhenAsked) {
  FrameCostEnable(true);
  Scene = SceneEreaSelect;
  ASSERT_TRUE(RunFrame());
  const FrameCost first = LastFrameCost();
  EXPECT_EQ(first.scene, SceneEreaSelect);
  // Clearing and presenting the screen are drawing, whatever the scene draws.
  EXPECT_GT(first.drawMs, 0.0);
  EXPECT_GE(first.updateMs, 0.0);
  FrameCostEnable(false);
  Scene = SceneTitle;
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(LastFrameCost().scene, SceneEreaSelect) << "a frame not timed leaves the last one";
  EXPECT_EQ(LastFrameCost().drawMs, first.drawMs);
}

TEST(StartUpTest, WindowModeOneStartsWindowedAnythingElseFullScreen) {
  for (int mode : {1, 2, 0}) {
    ScratchDir dir;
    std::string bytes(84, '\0');
    bytes[0] = static_cast<char>(mode);
    dir.Write("SaveData.dat", bytes);
    ChangeWindowMode(0);
    KitSetOffscreen(true);
    ASSERT_TRUE(StartUp());
    EXPECT_EQ(KitIsWindowed(), mode == 1) << "window mode " << mode;
    EXPECT_STREQ(KitWindowTitle(), "Orvanta 体験版");
    KitShutdown();
  }
}

// EXIT shuts the kit down in mid-frame; the rest of that frame must not wait on a clock that
// starts again from 0, however long the game had run (over a second here, on the real clock).
TEST(QuitTest, ExitFromTheMenuEndsTheLoopWithinASecondHoweverLongTheGameRan) {
  for (int frames : {1, 100}) {
    ScratchDir dir;
    DummyWindowKit window;
    ASSERT_TRUE(StartUp());
    Scene = SceneTitle;
    TitleState = TitleMenu;
    TitleCursor = 4;
    MenuIdle = 0;
    for (int frame = 0; frame < frames; ++frame) ASSERT_TRUE(RunFrame());
    RoleHold[RoleDecide] = 1;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunFrame()) << frames << " frames";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
        << "EXIT after " << frames << " frames";
  }
}

// A key that goes down while a frame runs counts in that frame's hold counters, so the next
// frame acts on it; let go, it reads 0 after the frame of the release.
TEST(WindowInputTest, AKeyPressedDuringAFrameCountsInThatFrame) {
  ScratchDir dir;
  DummyWindowKit window;
  ASSERT_TRUE(StartUp());
  Scene = -1;
  PushKey(SDL_SCANCODE_Z, true);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(ButtonHold[1], 1);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(ButtonHold[1], 2);
  PushKey(SDL_SCANCODE_Z, false);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(ButtonHold[1], 0);
}

}  // namespace
