#include "screens/key_hints.h"

#include <gtest/gtest.h>

#include <string>

#include "state/pad_hold.h"

namespace {

std::string Hint(KeyHint hint) {
  char text[256];
  KeyHintText(hint, text, sizeof text);
  return text;
}

class KeyHintTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultRoleBinding(); }
  void TearDown() override { SetDefaultRoleBinding(); }
};

TEST_F(KeyHintTest, EachScreenNamesTheKeysOfTheDefaultBinding) {
  EXPECT_EQ(Hint(HintTitleMenu), "[↑↓] choose   [X] decide");
  EXPECT_EQ(Hint(HintButtonConfig),
            "[↑↓] choose a row   a key pressed on a row is bound to it   [X] Default / Exit");
  EXPECT_EQ(Hint(HintEreaSelect), "[↑↓←→] choose an area   [X] start   [C] back to the title");
  EXPECT_EQ(Hint(HintStage),
            "[←→] run   [C] jump   [A] shot   [X] install   [Z] special   [ESC] pause");
}

TEST_F(KeyHintTest, TheHintFollowsARebind) {
  // "Install & Decide" on A (button 4): "Shot" takes X, as the button configuration swaps them;
  // "Pause" on SPACE, role 9 on ESC.
  RoleBinding[RoleDecide] = 4;
  RoleBinding[RoleShot] = 2;
  RoleBinding[RolePause] = 10;
  RoleBinding[9] = 9;
  EXPECT_EQ(Hint(HintTitleMenu), "[↑↓] choose   [A] decide");
  EXPECT_EQ(Hint(HintEreaSelect), "[↑↓←→] choose an area   [A] start   [C] back to the title");
  EXPECT_EQ(Hint(HintStage),
            "[←→] run   [C] jump   [X] shot   [A] install   [Z] special   [SPACE] pause");
}

// Only a damaged save file binds a role to buttons 11..16, which no key presses.
TEST_F(KeyHintTest, ARoleOnAButtonWithoutAKeyIsLeftOut) {
  RoleBinding[RoleCancel] = 12;
  RoleBinding[11] = 3;
  EXPECT_EQ(Hint(HintEreaSelect), "[↑↓←→] choose an area   [X] start");
}

}  // namespace
