// The options screen: the hold-to-repeat of the volumes, the window mode switch and what goes
// into the save file.
#include <fstream>
#include <iterator>

#include "data/save_data.h"
#include "screens/title_fixture.h"

namespace {

class OptionsTest : public TitleTest {
 protected:
  void OpenLine(int line) {
    Boot();
    TitleState = TitleOptions;
    TitleCursor = line;
    Press(KeyDecide);
  }
};

TEST_F(OptionsTest, HeldVolumeMovesOnThePressThenEveryFrameFromThe21stAndStopsAt100) {
  OpenLine(1);
  SaveData.BgmVolume = 90;
  // The counter reads 1 in the frame after the key goes down.
  Frames(1, PadRight);
  std::vector<int> seen;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1, PadRight);
    seen.push_back(SaveData.BgmVolume);
  }
  // Hold 1 raises it, holds 2..20 pause, holds 21 on raise it each frame, up to 100.
  std::vector<int> expected = {91, 91, 91, 91, 91, 91, 91, 91, 91, 91, 91, 91, 91, 91,  91,
                               91, 91, 91, 91, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 100};
  EXPECT_EQ(seen, expected);
}

TEST_F(OptionsTest, LeftWinsOverRightAndAVolumeNeverGoesBelowZero) {
  OpenLine(2);
  SaveData.SeVolume = 1;
  Quiet();
  Press(PadLeft | PadRight);
  EXPECT_EQ(SaveData.SeVolume, 0);
  EXPECT_TRUE(SePlaying(1)) << "the sound volume plays its sample after each change";
  Quiet();
  Press(PadLeft);
  EXPECT_EQ(SaveData.SeVolume, 0);
  EXPECT_FALSE(SePlaying(1));
}

TEST_F(OptionsTest, ConfirmingTheWindowModeInForceDoesNothing) {
  dir_.Write("img/title/player00_02_00.bmp", SolidBmp(8, 8, 0x3060C0));
  OpenLine(0);
  ASSERT_EQ(SaveData.WindowMode, 1);
  ImageHandle portrait = TitlePlayerImage;
  Quiet();
  Press(KeyDecide);  // "Window" is offered first and is already in force
  EXPECT_FALSE(SePlaying(2));
  EXPECT_EQ(OptionEditing, 1);
  EXPECT_EQ(TitlePlayerImage, portrait);
  EXPECT_TRUE(KitIsWindowed());

  Press(PadRight);
  ASSERT_EQ(OptionChoice, 1);
  Quiet();
  Press(KeyDecide);
  EXPECT_TRUE(SePlaying(2));
  EXPECT_EQ(SaveData.WindowMode, 0);
  EXPECT_FALSE(KitIsWindowed());
  EXPECT_EQ(OptionEditing, 1);
  // The images were freed and loaded again: the portrait is there under a live handle.
  int w = 0, h = 0;
  EXPECT_EQ(QueryImageSize(TitlePlayerImage, &w, &h), 0);
  EXPECT_EQ(w, 8);
  // The switch alone does not write the save file.
  std::string saved = dir_.Read("SaveData.dat");
  ASSERT_EQ(saved.size(), 84u);
  EXPECT_EQ(saved[0], 1);
}

TEST_F(OptionsTest, AFullScreenModeOtherThanZeroCanStillSwitchToAWindow) {
  OpenLine(0);
  SaveData.WindowMode = 2;  // a damaged save: full screen all the same
  ChangeWindowMode(0);
  Press(KeyDecide);
  EXPECT_EQ(SaveData.WindowMode, 1);
  EXPECT_TRUE(KitIsWindowed());
}

TEST_F(OptionsTest, TheDemoPictureAndTheLogoBarComeBackAfterASwitch) {
  dir_.Write("img/title/Demo.bmp", SolidBmp(320, 200, 0xA04020));
  dir_.Write("img/title/CPLG/CampanyLogoBar.bmp", SolidBmp(20, 4, 0x20A040));
  OpenLine(0);
  LogoScreen();
  ASSERT_GT(DemoImage, 0);
  ASSERT_GT(LogoBarImage, 0);
  Press(PadRight);
  Press(KeyDecide);
  ASSERT_EQ(SaveData.WindowMode, 0);
  int w = 0, h = 0;
  EXPECT_EQ(QueryImageSize(DemoImage, &w, &h), 0);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(QueryImageSize(LogoBarImage, &w, &h), 0);
  EXPECT_EQ(w, 20);
}

std::string LittleEndian(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) {
    for (int b = 0; b < 4; ++b)
      bytes += static_cast<char>((static_cast<unsigned>(v) >> (8 * b)) & 255);
  }
  return bytes;
}

TEST_F(OptionsTest, ConfirmedEditsAreWrittenToTheSaveFileByteForByte) {
  OpenLine(3);
  Press(PadLeft);  // life choice wraps from "3" round to "7"
  ASSERT_EQ(OptionChoice, 2);
  Press(KeyDecide);
  EXPECT_EQ(SaveData.PlayerLife, 2);
  EXPECT_EQ(OptionEditing, 0);
  EXPECT_EQ(OptionChoice, 0);

  TitleCursor = 1;
  Press(KeyDecide);
  Press(PadRight);
  Press(PadRight);
  Press(KeyCancel);  // a cancelled edit keeps the value and saves it as well
  EXPECT_EQ(OptionEditing, 0);
  std::string expected =
      LittleEndian({1, 32, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 2});
  EXPECT_EQ(dir_.Read("SaveData.dat"), expected);
}

TEST_F(OptionsTest, ExitAndCancelReturnToTheMenuOnTheOptionsLine) {
  OpenLine(4);  // not a value line: deciding on "Exit" leaves at once
  EXPECT_EQ(OptionEditing, 0);
  EXPECT_EQ(TitleState, TitleMenu);
  EXPECT_EQ(TitleCursor, 2);
  TitleState = TitleOptions;
  TitleCursor = 3;
  Press(KeyCancel);
  EXPECT_EQ(TitleState, TitleMenu);
  EXPECT_EQ(TitleCursor, 2);
}

}  // namespace
