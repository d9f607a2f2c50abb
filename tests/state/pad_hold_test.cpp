#include "state/pad_hold.h"

#include <gtest/gtest.h>

#include "platform/kit.h"

namespace {

class PadHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KitSetOffscreen(true);
    UpHold = DownHold = LeftHold = RightHold = 0;
    for (int& hold : ButtonHold) hold = 0;
    for (int& hold : RoleHold) hold = 0;
    SetDefaultRoleBinding();
  }
  void TearDown() override { KitSetScriptedPad(0); }

  // One frame's sampling with the pad in the given state.
  static void Frame(int bits) {
    KitSetScriptedPad(bits);
    UpdatePadHold();
  }
};

TEST_F(PadHoldTest, ButtonCountsWhileHeldAndResetsOnRelease) {
  const int x = PadButtonBit(2);
  std::vector<int> seen;
  for (int bits : {x, x, x, 0}) {
    Frame(bits);
    seen.push_back(ButtonHold[2]);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
  // X is "Install & Decide" under the default binding.
  Frame(x);
  EXPECT_EQ(RoleHold[RoleDecide], 1);
}

TEST_F(PadHoldTest, DirectionsCountIndependently) {
  Frame(PadLeft | PadRight);
  Frame(PadLeft | PadRight | PadUp);
  EXPECT_EQ(LeftHold, 2);
  EXPECT_EQ(RightHold, 2);
  EXPECT_EQ(UpHold, 1);
  EXPECT_EQ(DownHold, 0);
}

TEST_F(PadHoldTest, ReboundRoleFollowsItsNewButton) {
  // Swap: role 1 on button 5, role 4 on button 2.
  RoleBinding[RoleDecide] = 5;
  RoleBinding[4] = 2;
  Frame(PadButtonBit(2));
  EXPECT_EQ(RoleHold[RoleDecide], 0);
  EXPECT_EQ(RoleHold[4], 1);
  Frame(PadButtonBit(5));
  EXPECT_EQ(RoleHold[RoleDecide], 1);
  EXPECT_EQ(RoleHold[4], 0);
}

TEST_F(PadHoldTest, RoleOnAnUnreadButtonStaysZero) {
  // Buttons 11..16 never count, so a role bound there never reads as held.
  RoleBinding[RoleShot] = 12;
  RoleBinding[11] = 4;
  Frame(PadButtonBit(4));
  EXPECT_EQ(RoleHold[RoleShot], 0);
}

TEST_F(PadHoldTest, DamagedBindingNeverIndexesPastTheButtons) {
  RoleBinding[0] = 0;
  RoleBinding[1] = 99;
  RoleBinding[2] = -7;
  Frame(PadButtonBit(1) | PadButtonBit(2));
  EXPECT_EQ(RoleHold[0], 0);
  EXPECT_EQ(RoleHold[1], 0);
  EXPECT_EQ(RoleHold[2], 0);
}

}  // namespace
