// The title's demo, main menu and music room: the skips, the slide-in, the idle time-out and
// the music that is left playing.
#include "screens/title_fixture.h"

namespace {

TEST_F(TitleTest, TheDemoEndsOnItsLastFrameOrOnAnyOfFourButtons) {
  Boot();
  TitleState = TitleDemo;
  DemoFrame = DemoEndFrame - 1;
  Frames(1);
  EXPECT_EQ(TitleState, TitleDemo);
  Frames(1);
  EXPECT_EQ(TitleState, TitleMenu);
  EXPECT_TRUE(MusicPlaying(7));
  EXPECT_FALSE(MusicPlaying(8));

  const struct {
    const char* what;
    int pad;
    bool skips;
  } keys[] = {{"role 0", PadButtonBit(1), true}, {"decide", KeyDecide, true},
              {"cancel", KeyCancel, true},       {"role 3 (shot)", KeyShot, true},
              {"pause", PadButtonBit(9), false}, {"a direction", PadDown, false}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.what);
    TitleState = TitleDemo;
    DemoFrame = 100;
    Press(key.pad);
    EXPECT_EQ(TitleState, key.skips ? TitleMenu : TitleDemo);
    if (key.skips) {
      EXPECT_EQ(DemoFrame, 0);
      EXPECT_EQ(Scene, SceneTitle) << "the skip decides nothing on the menu";
    }
  }
}

TEST_F(TitleTest, TheMenuSlideIsOpaqueOnceItsAlphaPasses255) {
  dir_.Write("img/title/TitleText0.png", SolidBmp(30, 10, 0x80C040));
  Boot();
  // Alpha 8 * 16 = 128 still blends into the black; 8 * 32 = 256 and beyond draw opaque.
  const struct {
    int idle;
    bool opaque;
  } cases[] = {{15, false}, {31, true}, {39, true}, {500, true}};
  for (const auto& c : cases) {
    MenuIdle = c.idle;  // the pre-update counts it up by one before drawing
    Frames(1);
    int b = MenuIdle < 40 ? MenuIdle : 40;
    std::uint32_t pixel = KitReadPixel(93 + 5, 35 - b + 40 + 5);
    EXPECT_EQ(pixel == 0x80C040, c.opaque) << "idle " << MenuIdle << " pixel " << pixel;
    EXPECT_NE(pixel, 0u);
  }
}

TEST_F(TitleTest, TheMenuGoesBackToTheLogoAfter3000IdleFrames) {
  Boot();
  TitleState = TitleDemo;
  Press(KeyDecide);
  ASSERT_EQ(TitleState, TitleMenu);
  Frames(2000);
  Press(PadDown);  // moving the cursor is no activity
  Frames(998);
  EXPECT_EQ(Scene, SceneTitle);
  Frames(1);
  EXPECT_EQ(Scene, SceneLogo);
  EXPECT_EQ(TitleState, TitleDemo);
  EXPECT_EQ(TitleCursor, 0);
  EXPECT_EQ(DemoFrame, 0);
  EXPECT_FALSE(MusicPlaying(7));
}

TEST_F(TitleTest, LeavingTheMusicRoomRestartsTheTitleMusicOnlyAfterATrack) {
  Boot();
  TitleCursor = 3;
  Press(KeyDecide);
  ASSERT_EQ(TitleState, TitleMusicRoom);
  // The title music, as it was when the room was entered, paused here to see whether leaving
  // starts it again.
  HaltSound(BgmSounds[7]);
  Press(KeyCancel);
  EXPECT_EQ(TitleState, TitleMenu);
  EXPECT_EQ(TitleCursor, 3);
  EXPECT_FALSE(MusicPlaying(7)) << "no track was played: the title music is left alone";

  Press(KeyDecide);
  for (int i = 0; i < 3; ++i) Press(PadDown);
  Press(KeyDecide);  // "Bloodstone's Field"
  EXPECT_EQ(MusicRoomPlaying, 1);
  EXPECT_EQ(MusicRoomTrack, 0);
  EXPECT_TRUE(MusicPlaying(0));
  Press(PadUp);
  Press(KeyDecide);  // "Erea Select" stops the field's music
  EXPECT_FALSE(MusicPlaying(0));
  EXPECT_TRUE(MusicPlaying(9));
  for (int i = 0; i < 8; ++i) Press(PadDown);
  ASSERT_EQ(TitleCursor, 10);
  Press(KeyDecide);  // "Exit"
  EXPECT_EQ(TitleState, TitleMenu);
  EXPECT_EQ(MusicRoomPlaying, 0);
  EXPECT_FALSE(MusicPlaying(9));
  EXPECT_TRUE(MusicPlaying(7));
}

TEST_F(TitleTest, TheCursorWrapsRoundTheMenuAndStartsAGame) {
  Boot();
  Press(PadUp);
  EXPECT_EQ(TitleCursor, -1) << "the wrap comes with the next frame";
  Frames(1);
  EXPECT_EQ(TitleCursor, 4);
  Press(PadDown);
  Frames(1);
  EXPECT_EQ(TitleCursor, 0);
  Press(KeyDecide);
  EXPECT_EQ(Scene, SceneEreaSelect);
  EXPECT_TRUE(MusicPlaying(9));
  EXPECT_FALSE(MusicPlaying(7));
}

TEST_F(TitleTest, ExitFromTheMenuEndsTheFrameLoop) {
  Boot();
  TitleCursor = 4;
  KitSetScriptedPad(KeyDecide);
  ASSERT_TRUE(RunFrame());
  KitSetScriptedPad(0);
  EXPECT_FALSE(RunFrame());
}

}  // namespace
