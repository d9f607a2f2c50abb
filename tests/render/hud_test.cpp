/*
 * Checks the gauge, the lives display and the boss's life bar by drawing them on an offscreen back
 * buffer and reading single pixels back. The fixture equips groups 0 to 3 with cells 70 wide, the
 * first starting at x 20, and tests then change globals such as SlotTable, SlotCursor or Lives
 * before drawing. Hud clears the buffer ahead of each draw, so one test can draw several times
 * without older pixels counting.
 */
#include "render/hud.h"

#include <climits>

#include "render/render_fixture.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;
// The colour that the fixture makes transparent with SetColorKey(0, 255, 0).
constexpr std::uint32_t kKey = 0x00FF00;
constexpr std::uint32_t kBarBack = 0x202020, kSpheres = 0x9FCFFF, kLabelBack = 0x404040;
constexpr std::uint32_t kFilled = 0xF00000, kOfferedLabel = 0xFF8B59;
constexpr int kCellY = 694 + 12;  // middle row of the cells and the sphere bar
constexpr int kLabelY = 694 - 8;  // middle row of the labels

class HudTest : public RenderTest {
 protected:
  void SetUp() override {
    // The base set-up starts the kit and resets the stage, so it comes before any image is loaded
    // or slot filled.
    RenderTest::SetUp();
    label_ = Image("label", SolidBmp(4, 4, kRed));
    highlight_ = Image("highlight", SolidBmp(4, 4, kBlue));
    for (int g = 0; g < 4; ++g) Equip(g, 70);
    player_ = &Place(0, KindPlayer, 0, 600, 300);
    // Place gives an actor one life and one sphere; both go back to 0 so that no life mark or
    // sphere bar disturbs the pixels read.
    player_->Life = 0;
    player_->SphereCount = 0;
  }

  // Slot 0 of group g becomes the equipped one, 70 spheres a level, its first level usable.
  void Equip(int g, int width) {
    SlotEntry* levels = SlotTable[g][0];
    levels[0].Equipped = 1;
    levels[0].Usable = 1;
    levels[0].Image = label_;
    levels[0].HighlightImage = highlight_;
    // The cell takes its width from the installed level, so a test that raises SlotLevel needs a
    // width there as well.
    for (int l = 0; l < SlotLevels; ++l) levels[l].CellWidth = width;
  }

  // A failed clear leaves only Hud, not the test that called it, since ASSERT_EQ returns from the
  // function it stands in.
  void Hud() {
    ASSERT_EQ(ClearBackBuffer(), 0);
    DrawHud();
  }

  ImageHandle label_ = -1, highlight_ = -1;
  Actor* player_ = nullptr;
};

TEST_F(HudTest, StartUpSlotsShowFourCellsOverAShortSphereBar) {
  player_->SphereCount = 100;
  Hud();
  // Four cells of 70 from x 20 have their left lines at 20, 90, 160 and 230; the last line closes
  // the bar at 20 + 280 - 1 = 299.
  for (int x : {20, 90, 160, 230, 299}) EXPECT_EQ(KitReadPixel(x, kCellY), kWhite) << x;
  EXPECT_EQ(KitReadPixel(300, kCellY), kBlack) << "bar background 280 wide, no fifth cell";
  EXPECT_EQ(KitReadPixel(60, kCellY), kSpheres);
  EXPECT_EQ(KitReadPixel(150, kCellY), kBarBack);
  EXPECT_EQ(KitReadPixel(40, kLabelY), kLabelBack);
  EXPECT_EQ(KitReadPixel(23, 694 - 14), kRed) << "label picture of an unoffered group";
  EXPECT_EQ(KitReadPixel(10, 680), kBlack) << "the band covers the bottom of the screen";

  player_->SphereCount = 400;
  Hud();
  EXPECT_EQ(KitReadPixel(410, kCellY), kSpheres) << "the sphere bar is not clipped";
}

TEST_F(HudTest, AGroupWithoutSlotEndsTheGaugeAndABarrierLengthensTheBar) {
  SlotTable[3][0][0].Equipped = 0;
  // With group 4 equipped the bar is 350 wide, x 20 to 369, even though the missing group 3 stops
  // the cells at 230. Its width is therefore not the sum of the cells drawn.
  Equip(4, 70);
  Hud();
  EXPECT_EQ(KitReadPixel(160, kCellY), kWhite);
  EXPECT_EQ(KitReadPixel(230, kCellY), kBarBack) << "groups 3 and 4 are not drawn";
  EXPECT_EQ(KitReadPixel(369, kCellY), kBarBack);
  EXPECT_EQ(KitReadPixel(370, kCellY), kBlack);

  // The equipped slot is looked for among the group's first slots, not only slot 0.
  SlotTable[3][3][0].Equipped = 1;
  for (SlotEntry& level : SlotTable[3][3]) level.CellWidth = 20;
  Hud();
  EXPECT_EQ(KitReadPixel(230, kCellY), kWhite);
  EXPECT_EQ(KitReadPixel(249, kCellY), kWhite) << "group 3's cell is 20 wide";
  // 32 is the red of kBarBack; the shade leaves 63/255 of it, about 7.
  EXPECT_NEAR(Red(KitReadPixel(240, kCellY)), 32 * 63 / 255, 2) << "its first level is not usable";
}

TEST_F(HudTest, GroupsBelowTheCursorAreFilledAndTheCursorGroupFlashes) {
  // Three whole runs of 64 drop out and the remaining 10 gives 40, which is 0x28, the green and
  // blue of kFlash.
  StageFrame = 64 * 3 + 10;  // flash value 40
  struct Case {
    int cursor;
    std::uint32_t cells[4];
  };
  const std::uint32_t kFlash = 0xF02828;
  const Case cases[] = {
      {-1, {kBarBack, kBarBack, kBarBack, kBarBack}},
      {0, {kFlash, kBarBack, kBarBack, kBarBack}},
      {2, {kFilled, kFilled, kFlash, kBarBack}},
  };
  for (const Case& c : cases) {
    SlotCursor = c.cursor;
    Hud();
    for (int g = 0; g < 4; ++g) {
      const int x = 20 + 70 * g;
      EXPECT_EQ(KitReadPixel(x + 35, kCellY), c.cells[g])
          << "cursor " << c.cursor << " group " << g;
      const bool offered = g == c.cursor;
      EXPECT_EQ(KitReadPixel(x + 35, kLabelY), offered ? kOfferedLabel : kLabelBack);
      EXPECT_EQ(KitReadPixel(x + 3, 694 - 14), offered ? kBlue : kRed);
    }
  }
}

TEST_F(HudTest, TheInstalledLevelSetsTheCellAndUnusableLevelsAreShaded) {
  SlotLevel[1] = 1;
  SlotTable[1][0][1].CellWidth = 40;
  SlotTable[1][0][1].Usable = 0;
  // Cursor 3 fills groups 0 to 2, so the shade on group 1 lies over kFilled: 240 * 63 / 255 is
  // about 59. Its label goes from 64 to about 15.
  SlotCursor = 3;
  Hud();
  EXPECT_EQ(KitReadPixel(90, kCellY), kWhite);
  EXPECT_EQ(KitReadPixel(130, kCellY), kWhite) << "group 2 starts 40 pixels later";
  EXPECT_NEAR(Red(KitReadPixel(110, kCellY)), 240 * 63 / 255, 2);
  EXPECT_NEAR(Red(KitReadPixel(110, kLabelY)), 64 * 63 / 255, 2);
  EXPECT_EQ(KitReadPixel(60, kCellY), kFilled) << "usable levels are not shaded";
  SlotLevel[1] = 99;
  Hud();
  EXPECT_EQ(KitReadPixel(90, kCellY), kBarBack) << "a level past the table ends the gauge";
}

TEST_F(HudTest, LivesDigitPlayerIconAndOneMarkPerPointOfLife) {
  // Digits are drawn without transparency: their key-coloured half shows.
  for (ImageHandle& digit : NumberImages) digit = Image("digit", TwoToneBmp(8, 8, 4, kKey, kRed));
  // Only the 2 is blue, so a blue pixel proves that Lives chose the digit.
  NumberImages[2] = Image("two", TwoToneBmp(8, 8, 4, kKey, kBlue));
  NumberPeriodImage = Image("period", SolidBmp(2, 2, kWhite));
  TriImage = Image("tri", SolidBmp(8, 8, kWhite));
  Animate(KindPlayer, 0, 0, {Image("icon", SolidBmp(8, 8, kRed))});
  Lives = 2;
  player_->Life = 3;
  Hud();
  EXPECT_EQ(KitReadPixel(700, 683), kKey);
  EXPECT_EQ(KitReadPixel(705, 683), kBlue);
  EXPECT_EQ(KitReadPixel(699, 677), kWhite) << "the period lies over the digit";
  EXPECT_EQ(KitReadPixel(654, 656), kRed);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(KitReadPixel(824 + 40 * i, 686), i < 3 ? kWhite : kBlack) << i;
  }

  Lives = 12;  // no digit for it
  // The twelfth mark stands at 824 + 40 * 11 = 1264, the last step of 40 that fits on a screen
  // 1280 wide.
  player_->Life = 12;
  Hud();
  EXPECT_EQ(KitReadPixel(705, 683), kBlack);
  EXPECT_EQ(KitReadPixel(699, 677), kWhite);
  EXPECT_EQ(KitReadPixel(1264, 686), kWhite) << "marks run to the screen's edge";

  player_->Life = 0;
  Hud();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(KitReadPixel(824 + 40 * i, 686), kBlack) << i;
}

// The bar grows up from y 200, two pixels a point of Life, and changes colour as the boss's
// harder attacks come. The last boss's second form may stand in any slot.
TEST_F(HudTest, TheBossLifeBarShowsTheLiveBossWhereverItStands) {
  // The pairs 36 and 35, and 21 and 20, sit on either side of the two colour changes.
  const struct {
    int life;
    std::uint32_t colour;
  } bars[] = {{50, 0x05FF05}, {36, 0x05FF05}, {35, 0xFFFF05}, {21, 0xFFFF05}, {20, 0xFF0505}};
  Erea = 9;
  Place(8, KindEffect, 0, 600, 300);  // a shot holds the arena boss's usual slot
  Actor& boss = Place(30, KindBoss, 6, 900, 300);
  for (const auto& bar : bars) {
    boss.Life = bar.life;
    ASSERT_EQ(ClearBackBuffer(), 0);
    DrawBossLifeBar();
    // A life of 50 fills rows 100 to 199, so row 99 must stay black.
    EXPECT_EQ(KitReadPixel(1220, 199), bar.colour) << bar.life;
    EXPECT_EQ(KitReadPixel(1220, 200 - 2 * bar.life), bar.colour) << bar.life;
    EXPECT_EQ(KitReadPixel(1220, 199 - 2 * bar.life), kBlack) << bar.life;
  }
  Erea = 4;  // a field shows no bar, whatever it holds
  ASSERT_EQ(ClearBackBuffer(), 0);
  DrawBossLifeBar();
  EXPECT_EQ(KitReadPixel(1220, 199), kBlack);
}

using DamagedSlotTable = HudTest;

TEST_F(DamagedSlotTable, ACellWiderThanAnIntAllowsIsCutToTheScreen) {
  Equip(0, 10);
  // The next group would start at 20 + 10 + INT_MAX, which no int holds; a wrapped sum would turn
  // negative and put the cell's right edge left of the screen.
  Equip(1, INT_MAX);
  Hud();
  EXPECT_EQ(KitReadPixel(10, kLabelY), kBlack) << "nothing left of the gauge";
  EXPECT_EQ(KitReadPixel(25, kLabelY), kLabelBack);
  EXPECT_EQ(KitReadPixel(600, kLabelY), kLabelBack) << "the wide cell runs on to the right";
  EXPECT_EQ(KitReadPixel(1279, kLabelY), kLabelBack);
}

}  // namespace
