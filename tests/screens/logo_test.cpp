// The logo scene: the pieces one by one, the bar, "NOW LOADING", the hand-over to the title
// with the sounds loaded, and the later runs that wait instead of loading again.
#include "screens/title_fixture.h"

namespace {

// Two distinct colours, neither of them black, so a pixel tells a piece from the bar and both from
// the empty background.
constexpr std::uint32_t PieceColour = 0xC08040;
constexpr std::uint32_t BarColour = 0x40C0E0;

class LogoTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    char name[64];
    for (int i = 1; i <= LogoPieceCount; ++i) {
      std::snprintf(name, sizeof name, "img/title/CPLG/CampanyLogo_%02d.png", i);
      dir_.Write(name, SolidBmp(40, 30, PieceColour));
    }
    dir_.Write("img/title/CPLG/Sound.mp3", SilentWav());
  }
  // Kept apart from SetUp so that a test can write the bar picture before start-up, or leave it
  // out.
  void BootLogo() {
    ASSERT_TRUE(StartUp());
    Scene = SceneLogo;
  }
  static bool NowLoadingShown() { return Lit(1280 - 180, 720 - 50, 1280 - 80, 720 - 48); }
};

TEST_F(LogoTest, TwelvePiecesOneEverySixthFrameThenTheSoundsAndTheTitle) {
  dir_.Write("img/title/CPLG/CampanyLogoBar.bmp", SolidBmp(40, 6, BarColour));
  BootLogo();
  std::vector<int> steps;
  int handOver = 0;
  for (int frame = 1; frame <= 90 && handOver == 0; ++frame) {
    int shown = LogoShown;
    Frames(1);
    // The hand-over sets LogoShown back to 0, which is a change but not a new piece, so the scene
    // is checked as well.
    if (LogoShown != shown && Scene == SceneLogo) steps.push_back(frame);
    if (Scene == SceneTitle) handOver = frame;
    // "NOW LOADING" on every logo frame, the one that loads the sounds included.
    if (frame == 1 || frame == 40 || Scene == SceneTitle) {
      EXPECT_TRUE(NowLoadingShown()) << "frame " << frame;
    }
  }
  ASSERT_EQ(steps.size(), 12u);
  EXPECT_EQ(steps.front(), 7);  // FrameCounter is 6 during the seventh frame's work
  EXPECT_EQ(steps.back(), 7 + 11 * 6);
  // The pieces come on frames 7, 13 and so on up to 73, and the title follows on frame 79, within
  // the loop's 90.
  EXPECT_EQ(handOver, steps.back() + 6);
  EXPECT_EQ(TitleState, TitleDemo);
  EXPECT_EQ(LogoShown, 0);
  EXPECT_NE(BgmSounds[0], 0) << "the hand-over loads the sounds";
  EXPECT_TRUE(MusicPlaying(8));
}

TEST_F(LogoTest, TheBarWaitsUnderTheNextPiece) {
  dir_.Write("img/title/CPLG/CampanyLogoBar.bmp", SolidBmp(40, 6, BarColour));
  BootLogo();
  Frames(7 + 6 * 2);  // three pieces shown
  ASSERT_EQ(LogoShown, 3);
  const SizedSprite& next = LogoPieces[3];
  // The bar lies 80 pixels below the top of the piece to come and is 6 high, so 82 falls inside
  // it, well clear of the 30 pixel high piece.
  EXPECT_EQ(KitReadPixel(next.x + 2, next.y + 82), BarColour);
  EXPECT_EQ(KitReadPixel(LogoPieces[2].x + 2, LogoPieces[2].y + 2), PieceColour);
  EXPECT_EQ(KitReadPixel(next.x + 2, next.y + 2), 0u);
}

TEST_F(LogoTest, AMissingBarIsNotLookedForAgainAndLeavesNoMark) {
  BootLogo();
  Frames(1);
  EXPECT_EQ(LogoBarImage, -1);
  // Taken after the first frame has failed to find the bar; a steady count over 20 more frames
  // shows that no further images pile up.
  int images = KitLiveImageCount();
  Frames(20);
  EXPECT_EQ(KitLiveImageCount(), images);
  EXPECT_EQ(LogoBarImage, -1);
  const SizedSprite& next = LogoPieces[LogoShown];
  EXPECT_FALSE(Lit(next.x, next.y + 80, next.x + 40, next.y + 86, 4));
  EXPECT_TRUE(NowLoadingShown());
}

TEST_F(LogoTest, ALaterRunStepsAtOnceAndWaitsInsteadOfLoadingAgain) {
  BootLogo();
  Frames(7 + 6 * 12);
  ASSERT_EQ(Scene, SceneTitle);
  SoundHandle first = BgmSounds[0];
  // Lets six frames pass on the title, so that the next step is already due when the logo returns.
  Frames(6);
  Scene = SceneLogo;
  Frames(1);
  EXPECT_EQ(LogoShown, 1) << "the last step lies far back: the first comes at once";
  Frames(6 * 11);
  ASSERT_EQ(LogoShown, 12);
  Frames(5);
  // Times the hand-over frame alone: it comes six frames after the twelfth piece, five of which
  // have just run. The wait takes at least 1200 ms, and the unchanged handle below shows the sound
  // was kept.
  int before = TickMs();
  Frames(1);
  EXPECT_EQ(Scene, SceneTitle);
  EXPECT_GE(TickMs() - before, 1200);
  EXPECT_EQ(BgmSounds[0], first);
}

}  // namespace
