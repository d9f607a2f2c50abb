// The screens around the stages on an offscreen kit with no data files: the area select, the
// pause menu, the tally screens and the ending, driven by setting the hold counters directly.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "actors/contacts.h"
#include "core/game.h"
#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "platform/kit.h"
#include "screens/screens.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "support/stage_reset.h"
#include "support/test_support.h"

class StageScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KitSetOffscreen(true);
    ASSERT_EQ(KitStartup(), 0);
    ASSERT_EQ(SelectDrawTarget(-2), 0);
    MakeStandardColors();
    ResetStageForTest();
    std::memset(EreaCleared, 0, sizeof EreaCleared);
    std::memset(&SaveData, 0, sizeof SaveData);
    EreaClock = 0;
    FramePhase = 0;
    RestartBossCard();
    PauseCursor = 0;
    ConfirmArea = ConfirmTitle = ConfirmExit = 0;
    EreaClearFrame = GameOverFrame = 0;
    TallyCounted = LevelProgress = 0.0f;
    LevelUpFlash = 0;
    EndingFrame = 0;
    Rank = 0;
    ResetGame();
  }
  void TearDown() override { KitShutdown(); }

  // Sets the hold counters as UpdatePadHold would leave them for a press in this frame.
  static void Press(int* counter) {
    LeftHold = RightHold = UpHold = DownHold = 0;
    std::memset(RoleHold, 0, sizeof RoleHold);
    if (counter != nullptr) *counter = 1;
  }

  ScratchDir dir_;
};
