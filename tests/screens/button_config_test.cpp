// The button configuration: the assignment rule with its swap, the rows that assign nothing,
// the release of pad 1 that must follow "Default", and saving on "Exit".
#include <vector>

#include "screens/title_fixture.h"

namespace {

class ButtonConfigTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    Boot();
    TitleState = TitleMenu;
    TitleCursor = 1;
    Press(KeyDecide);  // into the configuration, on row 1
    ASSERT_EQ(TitleState, TitleConfig);
    ASSERT_EQ(TitleCursor, 1);
    Frames(1);  // nothing held: the screen arms
    ASSERT_EQ(ConfigArmed, 1);
  }
  static std::vector<int> Binding() { return std::vector<int>(RoleBinding, RoleBinding + 16); }
  static std::vector<int> DefaultWith(std::initializer_list<std::pair<int, int>> changes) {
    std::vector<int> binding;
    for (int r = 0; r < 16; ++r) binding.push_back(r + 1);
    for (auto [role, button] : changes) binding[role] = button;
    return binding;
  }
};

TEST_F(ButtonConfigTest, AssignmentCases) {
  struct Case {
    const char* what;
    int row;
    int pad;
    std::vector<int> binding;
    bool sound;
  };
  const std::vector<Case> cases = {
      {"a button another row holds: the two rows swap", 1, PadButtonBit(4),
       DefaultWith({{1, 4}, {3, 2}}), true},
      {"the button the row already has", 1, PadButtonBit(2), DefaultWith({}), false},
      {"a button no shown row holds", 8, PadButtonBit(10), DefaultWith({{8, 10}, {9, 9}}), true},
      {"two buttons at once", 1, PadButtonBit(4) | PadButtonBit(5), DefaultWith({}), false},
      {"a button with a direction", 1, PadButtonBit(4) | PadLeft, DefaultWith({}), false},
      {"the \"Default\" row", 9, PadButtonBit(4), DefaultWith({}), false},
      {"the \"Exit\" row", 10, PadButtonBit(4), DefaultWith({}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDefaultRoleBinding();
    TitleCursor = c.row;
    Quiet();
    Frames(1, c.pad);
    EXPECT_EQ(Binding(), c.binding);
    EXPECT_EQ(SePlaying(2), c.sound);
    // Holding on repeats the same assignment, which changes nothing more.
    Frames(3, c.pad);
    EXPECT_EQ(Binding(), c.binding);
    Frames(1);
  }
}

TEST_F(ButtonConfigTest, AfterDefaultEveryButtonMustBeLetGoBeforeTheNextAssignment) {
  Frames(1, PadButtonBit(4));  // "Shot"'s button on row 1
  ASSERT_EQ(RoleBinding[1], 4);
  // Decide is now button 4 (A); walk down to "Default" and choose it.
  for (int i = 0; i < 4; ++i) Press(PadDown);
  ASSERT_EQ(TitleCursor, 9);
  Frames(1, PadButtonBit(4));
  Frames(1, PadButtonBit(4));  // still held while "Default" is chosen
  EXPECT_EQ(Binding(), DefaultWith({}));
  EXPECT_EQ(ConfigArmed, 0);
  TitleCursor = 1;
  Frames(5, PadButtonBit(4));  // held on from "Default": assigns nothing
  EXPECT_EQ(Binding(), DefaultWith({}));
  Frames(1, PadButtonBit(5) | PadButtonBit(4));
  Frames(1, PadButtonBit(5));  // a new button while another was never released
  EXPECT_EQ(Binding(), DefaultWith({}));
  Frames(1);  // every button up for one frame
  EXPECT_EQ(ConfigArmed, 1);
  Frames(1, PadButtonBit(5));
  EXPECT_EQ(Binding(), DefaultWith({{1, 5}, {4, 2}}));
}

TEST_F(ButtonConfigTest, AfterDefaultOnlyPadOneMustBeLetGoAKeyHeldOnTheKeyboardDoesNotCount) {
  for (int i = 0; i < 4; ++i) Press(PadDown);
  ASSERT_EQ(TitleCursor, 9);
  Press(KeyDecide);
  ASSERT_EQ(ConfigArmed, 0);
  // Z stays down on the keyboard while pad 1 is let go: the screen arms all the same.
  KitSetScriptedKeys(PadButtonBit(1));
  Frames(1);
  EXPECT_EQ(ConfigArmed, 1);
  // Held on, the key is an assignment (the pad and the keyboard together are looked at there).
  TitleCursor = 1;
  Frames(1);
  EXPECT_EQ(RoleBinding[1], 1);
  KitSetScriptedKeys(0);
}

TEST_F(ButtonConfigTest, ExitSavesTheBindingAndReturnsToTheMenu) {
  Frames(1, PadButtonBit(7));
  Frames(1);
  TitleCursor = 10;
  Press(PadButtonBit(7));  // decide now lives on button 7 (Q)
  EXPECT_EQ(TitleState, TitleMenu);
  EXPECT_EQ(TitleCursor, 1);
  EXPECT_EQ(ConfigArmed, 0);
  std::string saved = dir_.Read("SaveData.dat");
  ASSERT_EQ(saved.size(), 84u);
  EXPECT_EQ(saved[12 + 4 * 1], 7);  // role 1
  EXPECT_EQ(saved[12 + 4 * 6], 2);  // role 6 took button 2
}

TEST_F(ButtonConfigTest, UpAndDownWalkTheShownRowsInARing) {
  std::vector<int> down, up;
  for (int i = 0; i < 6; ++i) {
    Press(PadDown);
    down.push_back(TitleCursor);
  }
  for (int i = 0; i < 6; ++i) {
    Press(PadUp);
    up.push_back(TitleCursor);
  }
  EXPECT_EQ(down, (std::vector<int>{2, 3, 8, 9, 10, 1}));
  EXPECT_EQ(up, (std::vector<int>{10, 9, 8, 3, 2, 1}));
  Press(KeyCancel);  // there is no cancel here
  EXPECT_EQ(TitleState, TitleConfig);
}

}  // namespace
