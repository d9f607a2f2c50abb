// Broken or missing pictures of the front screens leave holes; everything around them is still
// drawn and nothing crashes.
#include "screens/title_fixture.h"

namespace {

constexpr std::uint32_t PieceColour = 0xC08040;
const std::string Damaged = "BM this picture was cut short";

using PicturesTest = TitleTest;

TEST_F(PicturesTest, ABrokenOrMissingLogoPieceIsAHoleInTheLogo) {
  char name[64];
  for (int i = 1; i <= LogoPieceCount; ++i) {
    std::snprintf(name, sizeof name, "img/title/CPLG/CampanyLogo_%02d.png", i);
    if (i == 3) dir_.Write(name, Damaged);
    if (i != 3 && i != 5) dir_.Write(name, SolidBmp(40, 30, PieceColour));
  }
  Boot();
  Scene = SceneLogo;
  Frames(7 + 6 * 11);  // all twelve shown
  ASSERT_EQ(LogoShown, 12);
  EXPECT_EQ(LogoPieces[2].image, -1);
  EXPECT_EQ(LogoPieces[4].image, -1);
  for (int i : {0, 1, 3, 5, 11}) {
    EXPECT_EQ(KitReadPixel(LogoPieces[i].x + 1, LogoPieces[i].y + 1), PieceColour) << i;
  }
  // The pieces after a hole close up on it, so the hole takes no room.
  EXPECT_EQ(LogoPieces[3].x, LogoPieces[2].x);
  Frames(6);
  EXPECT_EQ(Scene, SceneTitle);
}

TEST_F(PicturesTest, TheDemoAndMenuCarryOnWithoutTheirPictures) {
  dir_.Write("img/title/Demo.bmp", Damaged);
  dir_.Write("img/title/TitleSelectIcon.tga", "not a picture at all");
  dir_.Write("img/title/TitleText0.png", SolidBmp(30, 10, 0x80C040));
  // No portrait of the girl and no animation table: her frames are holes too.
  Boot();
  TitleState = TitleDemo;
  Frames(2);
  EXPECT_EQ(DemoImage, -1);
  EXPECT_TRUE(Lit(430, 410, 560, 412)) << "the caption is drawn without its picture";
  EXPECT_FALSE(Lit(480, 100, 800, 380, 16)) << "the picture's place stays empty";
  // Through the story, the running girl and the zoom to the menu.
  Frames(DemoEndFrame);
  ASSERT_EQ(TitleState, TitleMenu);
  Frames(50);
  EXPECT_EQ(KitReadPixel(93 + 5, 35 + 5), 0x80C040u);
  EXPECT_FALSE(Lit(0, 300, 600, 640, 16)) << "no portrait, no cursor ring";
  // The text of the first line under the title's heading: its top by sub-state.
  const struct {
    int state;
    int top;
  } screens[] = {{TitleConfig, 160}, {TitleOptions, 160}, {TitleMusicRoom, 120}};
  for (const auto& screen : screens) {
    TitleState = screen.state;
    TitleCursor = 1;
    Frames(30);
    EXPECT_TRUE(Lit(75, screen.top + 10, 200, screen.top + 12)) << "state " << screen.state;
  }
  EXPECT_EQ(DemoImage, -1) << "a picture that failed is not looked for again";
}

}  // namespace
