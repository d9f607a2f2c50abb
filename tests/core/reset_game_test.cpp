/*
 * Runs ResetGame directly against the global game state and checks the icon layout it derives and
 * the run state it wipes; the globals it leaves alone are put back by hand.
 */
#include <gtest/gtest.h>

#include "core/game.h"
#include "data/asset_catalogue.h"
#include "screens/screens.h"
#include "state/stage_globals.h"
#include "world/placements.h"

namespace {

TEST(ResetGameTest, AreaIconsFollowTheClearedAreas) {
  ScreenW = 1280;
  ScreenH = 720;
  struct Case {
    int cleared[5];
    int allFour;
    int xs[5];
    int ys[5];
  } cases[] = {
      {{1, 1, 1, 1, 0}, 1, {184, 416, 720, 1024, 568}, {56, 56, 56, 56, 520}},
      {{1, 1, 1, 0, 0}, 0, {336, 800, 336, 800, 0}, {56, 56, 520, 520, 0}},
      {{0, 0, 0, 0, 1}, 0, {336, 800, 336, 800, 0}, {56, 56, 520, 520, 0}},
  };
  // In the last case only the fifth area is cleared: it does not count towards the four, so
  // AllFourCleared is 0 and the fifth icon sits at 0, 0.
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) EreaCleared[i] = c.cleared[i];
    ResetGame();
    EXPECT_EQ(AllFourCleared, c.allFour);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(EreaFaceSprites[i].x, c.xs[i]) << "icon " << i;
      EXPECT_EQ(EreaFaceSprites[i].y, c.ys[i]) << "icon " << i;
    }
  }
  for (int& e : EreaCleared) e = 0;
}

TEST(ResetGameTest, ClearsTheRunButKeepsTakenKeys) {
  CarryOver = Checkpoint = GateSpawned = 1;
  ItemPlacement[3].Taken = 1;
  KeysTaken[2] = 1;
  ResetGame();
  EXPECT_EQ(CarryOver, 0);
  EXPECT_EQ(Checkpoint, 0);
  EXPECT_EQ(GateSpawned, 0);
  EXPECT_EQ(ItemPlacement[3].Taken, 0) << "collected items come back in a new game";
  EXPECT_EQ(KeysTaken[2], 1) << "a key taken stays taken until the program ends";
  // ResetGame leaves this set, so it would leak into later tests.
  KeysTaken[2] = 0;
}

}  // namespace
