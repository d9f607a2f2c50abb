/*
 * Checks what a whole stage draw leaves on the screen. Tests fill the global actor, animation and
 * block tables through the fixture, draw with Frame, which clears the back buffer first, and read
 * single pixels, often at (104, 104), inside an 8 x 8 picture placed at (100, 100). Drawing also
 * moves state on, such as frame numbers, ticks and the count of typed text, so the number and
 * order of draws matter as much as the pixels. The fixture starts with a lit stage and no curtain;
 * tests about either set StageLit or CurtainDone back themselves.
 */
#include <cmath>

#include "render/render_fixture.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

using StageDrawTest = RenderTest;

TEST_F(StageDrawTest, ActorFramesAdvanceOnlyWhenDrawnAndUnfrozen) {
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  const ImageHandle blue = Image("blue", SolidBmp(8, 8, kBlue));
  Animate(KindEnemy, 3, 0, {red, blue}, 2);
  Actor& a = Place(8, KindEnemy, 3, 100, 100);

  // The tick comes before the frame test: a 2-tick frame shows once, the next frame from the
  // second draw on, and the end of the animation starts it over.
  const std::uint32_t shown[] = {kRed, kBlue, kBlue, kRed};
  // The four draws tick 1, 2, 1, 2: the second moves on to blue, and the fourth runs past the last
  // frame and back to red.
  for (std::uint32_t expected : shown) {
    Frame();
    EXPECT_EQ(KitReadPixel(104, 104), expected) << "FrameNo " << a.FrameNo;
  }

  // The values after the fourth draw are kept to compare with. Paused is cleared before Freeze is
  // set, so each of the two has to hold the animation by itself.
  const int frame = a.FrameNo, tick = a.FrameTick;
  Paused = 1;
  Frame();
  Paused = 0;
  a.Freeze = 1;
  Frame();
  EXPECT_EQ(a.FrameNo, frame);
  EXPECT_EQ(a.FrameTick, tick) << "a paused or frozen stage holds its animations";
  EXPECT_EQ(KitReadPixel(104, 104), kRed) << "but still draws them";
}

TEST_F(StageDrawTest, AFrameOfNoDurationIsNeverLeftOnceItsTickHasPassedZero) {
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  const ImageHandle blue = Image("blue", SolidBmp(8, 8, kBlue));
  Animate(KindEnemy, 3, 0, {red, blue}, 2);
  // An actor's tick is already 1 when it is first compared with the duration, so it never equals 0
  // and the frame is never left. Only frame 0 is changed; the next one keeps its 2 ticks.
  AnimeTable[KindEnemy][3][0][0].FrameDuration = 0;
  Actor& a = Place(8, KindEnemy, 3, 100, 100);
  BlockLook(3, {red, blue}, 2);
  BlockAnimeTable[3][0].FrameDuration = 0;
  Block& b = AddBlock(3, 200, 100);
  b.FrameTick = 1;  // a block ticks after its test: start it past 0 as an actor's first draw is
  for (int n = 1; n <= 100; ++n) {
    Frame();
    ASSERT_EQ(a.FrameNo, 0) << "actor, draw " << n;
    ASSERT_EQ(b.FrameNo, 0) << "block, draw " << n;
  }
  EXPECT_EQ(KitReadPixel(104, 104), kRed);
  EXPECT_EQ(KitReadPixel(204, 104), kRed);

  // A fresh block meets its tick of 0 on the first draw and goes on to its next frame.
  Block& fresh = AddBlock(3, 300, 100);
  // The older block and the actor stay on frame 0 in this same draw; only the starting tick sets
  // the new block apart.
  Frame();
  EXPECT_EQ(fresh.FrameNo, 1);
  EXPECT_EQ(KitReadPixel(304, 104), kBlue);
}

TEST_F(StageDrawTest, OnlyLifeExactlyZeroHidesAnActor) {
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  const ImageHandle blue = Image("blue", SolidBmp(8, 8, kBlue));
  Animate(KindEnemy, 3, 0, {red, blue}, 1);
  Actor& a = Place(8, KindEnemy, 3, 100, 100);
  a.Life = 0;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), kBlack);
  // Frames last one tick here, so the single hidden draw is enough to reach frame 1. The next draw
  // wraps round to frame 0, which is why red is expected below.
  EXPECT_EQ(a.FrameNo, 1) << "a hidden actor still animates";
  a.Life = -5;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), kRed);
}

TEST_F(StageDrawTest, FacingRightMirrorsTheImageInTheSameRectangle) {
  // Left half red, right half blue; the offsets move the picture up and left of the actor.
  const ImageHandle image = Image("halves", TwoToneBmp(8, 4, 4, kRed, kBlue));
  Animate(KindEnemy, 5, 0, {image}, 2, 2, 1);
  Actor& a = Place(8, KindEnemy, 5, 100.7f, 50.9f);

  a.Facing = 0;
  Frame();
  // The offsets take (100.7, 50.9) to (98, 49) once the fractions are dropped, so the 8 x 4
  // picture covers x 98 to 105 and y 49 to 52. The reads at 97, 106 and row 53 lie just outside
  // it.
  EXPECT_EQ(KitReadPixel(98, 49), kRed);
  EXPECT_EQ(KitReadPixel(105, 52), kBlue);
  EXPECT_EQ(KitReadPixel(97, 49), kBlack);
  EXPECT_EQ(KitReadPixel(106, 49), kBlack);

  a.Facing = 1;
  Frame();
  EXPECT_EQ(KitReadPixel(98, 49), kBlue);
  EXPECT_EQ(KitReadPixel(105, 52), kRed);
  EXPECT_EQ(KitReadPixel(97, 49), kBlack);
  EXPECT_EQ(KitReadPixel(106, 49), kBlack);
  EXPECT_EQ(KitReadPixel(100, 53), kBlack);

  // Any other facing (a layout file can give one) draws nothing.
  for (int facing : {2, -1}) {
    a.Facing = facing;
    Frame();
    EXPECT_EQ(KitReadPixel(98, 49), kBlack) << facing;
    EXPECT_EQ(KitReadPixel(105, 52), kBlack) << facing;
  }
}

TEST_F(StageDrawTest, TheLastBossLeavesFadingAfterimagesWhereItHasMoved) {
  const ImageHandle white = Image("white", SolidBmp(8, 8, kWhite));
  Animate(KindBoss, 6, 0, {white});
  Actor& boss = Place(8, KindBoss, 6, 0, 100);
  for (int k = 0; k < EdgeHistory; ++k) boss.Left[k] = 100.0f + 20.0f * k;
  Frame();
  // White drawn over black gives back its opacity as the red value. Image 2 has 295 - 80 = 215.
  EXPECT_NEAR(Red(KitReadPixel(124, 104)), 215, 2);

  // An afterimage is skipped where its entry equals the one after it; the older ones remain.
  boss.Left[2] = boss.Left[1];
  Frame();
  EXPECT_NEAR(Red(KitReadPixel(124, 104)), 175, 2) << "image 3 now lies where image 2 was";
  EXPECT_EQ(KitReadPixel(144, 104), kBlack);
  EXPECT_NEAR(Red(KitReadPixel(164, 104)), 135, 2);

  // Standing still shows one image.
  for (int k = 0; k < EdgeHistory; ++k) boss.Left[k] = 100.0f;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), kWhite);
  EXPECT_EQ(KitReadPixel(124, 104), kBlack);

  // Other actors never leave afterimages.
  Actor& enemy = Place(9, KindEnemy, 6, 0, 300);
  Animate(KindEnemy, 6, 0, {white});
  // The enemy gets the boss's subType and the same spread of positions, so its Kind alone must
  // keep the trail away.
  for (int k = 0; k < EdgeHistory; ++k) enemy.Left[k] = 100.0f + 20.0f * k;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 304), kWhite);
  EXPECT_EQ(KitReadPixel(124, 304), kBlack);
}

TEST_F(StageDrawTest, ImagesFadeBy40AnAfterimageAndABlinkingActorLoses128OnOddFrames) {
  const ImageHandle white = Image("white", SolidBmp(8, 8, kWhite));
  Animate(KindBoss, 6, 0, {white});
  Actor& boss = Place(8, KindBoss, 6, 0, 100);
  for (int k = 0; k < EdgeHistory; ++k) boss.Left[k] = 100.0f + 20.0f * k;
  // 295 - 40 n - 128 ((BlinkTimer mod 2) x Invincible) for images n = 1..5; below 0 is nothing.
  struct Blink {
    int invincible, blinkTimer;
    int opacity[6];
  };
  const Blink blinks[] = {
      {0, 7, {255, 215, 175, 135, 95, 0}},
      {1, 7, {127, 87, 47, 7, 0, 0}},
      {1, 8, {255, 215, 175, 135, 95, 0}},
  };
  for (const Blink& b : blinks) {
    boss.Invincible = b.invincible;
    boss.BlinkTimer = b.blinkTimer;
    Frame();
    // The sixth place reads 0 because this trail ends at five images; the formula alone would
    // still give 55 there. In the blinking row the fifth is 295 - 200 - 128 = -33, which also
    // shows nothing.
    for (int k = 0; k < 6; ++k) {
      EXPECT_NEAR(Red(KitReadPixel(104 + 20 * k, 104)), b.opacity[k], 2)
          << "invincible " << b.invincible << ", blink " << b.blinkTimer << ", image " << k + 1;
    }
  }
}

TEST_F(StageDrawTest, APlayerWithoutSpheresPulsesRedAndOnlyShe) {
  const ImageHandle white = Image("white", SolidBmp(8, 8, kWhite));
  Animate(KindPlayer, 0, 0, {white});
  Animate(KindEnemy, 1, 0, {white});
  Actor& player = Place(0, KindPlayer, 0, 100, 100);
  Place(8, KindEnemy, 1, 200, 100);
  player.SphereCount = 0;
  // Of 74 frames, 10 remain after a run of 64, giving 40 or 0x28 for green and blue while red
  // stays at 255. The enemy's later slot would show a tint left behind by the player.
  FrameCounter = 64 + 10;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), 0xFF2828u);
  EXPECT_EQ(KitReadPixel(204, 104), kWhite) << "the tint is reset after the player";
  player.SphereCount = 3;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), kWhite);
}

TEST_F(StageDrawTest, BlocksOffTheScreenStillAnimateButAreNotDrawn) {
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  const ImageHandle blue = Image("blue", SolidBmp(8, 8, kBlue));
  struct Case {
    float left;
    int offsetX;  // brings the picture on screen so culling can be seen
    int seenX;
    bool drawn;
  };
  const Case cases[] = {
      {-41.0f, -40, 3, false},  // 8 wide: its right edge lies beyond -32
      {-39.0f, -40, 3, true},   // just inside
      {1312.0f, 40, 1275, false},
      {1311.0f, 40, 1275, true},
  };
  // The test for being on screen uses the block's own edges, not the shifted picture: -41 + 8 =
  // -33 is beyond -32, while -39 + 8 = -31 is not. The offset of -40 then puts that picture at x 1
  // to 8, so a read at 3 meets it. On the right the limit is 1280 + 32 = 1312.
  for (const Case& c : cases) {
    BlockCount = 0;
    BlockLook(3, {red, blue}, 1, c.offsetX);
    Block& b = AddBlock(3, c.left, 100);
    Frame();
    EXPECT_EQ(KitReadPixel(c.seenX, 104), c.drawn ? kRed : kBlack) << "left " << c.left;
    Frame();
    // With one tick a frame, the first draw shows frame 0 and the second moves to frame 1. Angle
    // also rises by one a draw, on screen or off.
    EXPECT_EQ(b.FrameNo, 1) << "left " << c.left;
    EXPECT_EQ(b.Angle, 2);
  }
}

TEST_F(StageDrawTest, BlocksWearTheDarkLookUntilTheRevealPasses) {
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  const ImageHandle blue = Image("blue", SolidBmp(8, 8, kBlue));
  BlockLook(2, {red});
  BlockLook(55, {blue});
  AddBlock(2, 100, 100);
  AddBlock(2, 300, 100);
  AddBlock(2, 500, 100).Visible = 0;
  // The wipe stands at x 200, between the blocks at 100 and 300, so one draw can show both looks.
  Place(20, KindEffect, 50, 200, 0);

  StageLit = 0;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), kBlue);
  EXPECT_EQ(KitReadPixel(304, 104), kBlue);
  EXPECT_EQ(KitReadPixel(504, 104), kBlack) << "an empty record is not drawn";

  StageLit = 1;
  RevealSlot = 20;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), kBlue) << "behind the wipe";
  EXPECT_EQ(KitReadPixel(304, 104), kRed);

  // With no wipe to wait for, a lit stage shows each visible block in its own look.
  RevealSlot = 0;
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), kRed);
  EXPECT_EQ(BlockTable[2].FrameTick, 0) << "empty records do not tick";
}

TEST_F(StageDrawTest, ANearBlockAnimatesOnlyWhilePlayerOneIsClose) {
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  const ImageHandle blue = Image("blue", SolidBmp(8, 8, kBlue));
  const ImageHandle white = Image("white", SolidBmp(8, 8, kWhite));
  BlockLook(73, {red});
  // Type 74 supplies the near look of type 73. Its frames last one tick, so two draws are enough
  // to see it animate.
  BlockLook(74, {blue, white}, 1);
  Block& b = AddBlock(73, 150, 100, 11);  // 150..238
  Actor& player = Place(0, KindPlayer, 0, 0, 500);

  player.CenterX[0] = 200;  // the block lies inside 104..296
  Frame();
  EXPECT_EQ(KitReadPixel(154, 104), kBlue);
  Frame();
  EXPECT_EQ(KitReadPixel(154, 104), kWhite);
  EXPECT_EQ(b.Type, 73) << "only the drawing switches, the block keeps its type";

  // Touching either edge of the window is not near; leaving restarts the animation.
  for (float cx : {246.0f, 142.0f}) {
    player.CenterX[0] = cx;
    Frame();
    EXPECT_EQ(KitReadPixel(154, 104), kRed) << cx;
    EXPECT_EQ(b.FrameNo, 0) << cx;
    // The second round reads 1 again rather than 2, so the restart happens on each draw while the
    // player is away, not only on the one where she leaves.
    EXPECT_EQ(b.FrameTick, 1) << "restarted at frame 0, then ticked by the pass";
  }
}

TEST_F(StageDrawTest, IndicesFromDataOutsideTheirTablesDrawNothing) {
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  Animate(KindEnemy, 3, 0, {red});
  BlockLook(3, {red});
  // The bad records stand 20 pixels apart along one row, so the scan below, in steps of 4, cannot
  // step over an 8-pixel picture drawn by any of them.
  AddBlock(200, 100, 100);
  AddBlock(-1, 120, 100);
  AddBlock(3, 140, 100).FrameNo = 40;
  Block& noFrames = AddBlock(4, 160, 100);  // a type without frames has no images
  Place(8, KindEnemy, 3, 200, 100).Anime = 64;
  Place(9, KindEnemy, 64, 220, 100);
  Place(10, KindEnemy, 3, 240, 100).FrameNo = 16;
  Place(11, KindEnemy, 9, 260, 100);  // its animation has no frames
  Place(12, 7, 3, 280, 100);
  Frame();
  for (int x = 100; x < 300; x += 4) EXPECT_EQ(KitReadPixel(x + 1, 104), kBlack) << x;
  EXPECT_EQ(noFrames.FrameNo, 0);
}

TEST_F(StageDrawTest, AnAnimationChangeDoesNotStrandTheFrameNumber) {
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  const ImageHandle blue = Image("blue", SolidBmp(8, 8, kBlue));
  // Fifty ticks a frame keep one draw from advancing by itself. Frame 3 exists in this animation
  // but lies past the two frames of the next, and that alone sends it back to 0.
  Animate(KindEnemy, 3, 0, {red, red, red, red}, 50);
  Animate(KindEnemy, 3, 1, {blue, blue}, 50);
  Actor& a = Place(8, KindEnemy, 3, 100, 100);
  a.FrameNo = 3;
  a.Anime = 1;
  Frame();
  EXPECT_EQ(a.FrameNo, 0);
  EXPECT_EQ(KitReadPixel(104, 104), kBlue);
}

TEST_F(StageDrawTest, TheCurtainCoversTheBackgroundLeftOfTheWipeUntilItHasGone) {
  CurtainDone = 0;
  Place(30, KindEffect, 50, 300.8f, 0);
  // The stage is drawn straight onto white, without Frame, whose clear to black would hide the
  // edge of the curtain. The wipe at 300.8 is cut to 300, so the curtain's last column is 299.
  PaintRect(0, 0, 1280, 720, PackColor(255, 255, 255), 1);
  DrawStage();
  EXPECT_EQ(KitReadPixel(299, 10), kBlack);
  EXPECT_EQ(KitReadPixel(300, 10), kWhite);
  EXPECT_EQ(CurtainDone, 0);

  // The draw that finds no wipe marks the curtain as done, and from then on a new wipe no longer
  // brings it back.
  ActorPool[30].Kind = KindFree;
  DrawStage();
  EXPECT_EQ(CurtainDone, 1);
  Place(31, KindEffect, 50, 300, 0);
  PaintRect(0, 0, 1280, 720, PackColor(255, 255, 255), 1);
  DrawStage();
  EXPECT_EQ(KitReadPixel(10, 10), kWhite) << "once gone, the curtain is not looked for again";
}

TEST_F(StageDrawTest, HazardTrianglesAreHalfTransparentAndOnlyForNonPlayerSlots) {
  TriangleCorners[20][0] = {100, 100};
  TriangleCorners[20][1] = {200, 100};
  TriangleCorners[20][2] = {150, 200};
  // The same shape in a player's slot: only the slot number can keep it off the screen.
  TriangleCorners[3][0] = {400, 100};
  TriangleCorners[3][1] = {500, 100};
  TriangleCorners[3][2] = {450, 200};
  TriangleCorners[21][0] = {0, 300};  // first x 0: not shown
  TriangleCorners[21][1] = {100, 300};
  TriangleCorners[21][2] = {50, 400};
  Frame();
  // Half-transparent blue over black gives about 255 / 2, or 128, and hardly any red.
  EXPECT_NEAR(Blue(KitReadPixel(150, 130)), 128, 2);
  EXPECT_LE(Red(KitReadPixel(150, 130)), 3);
  EXPECT_EQ(KitReadPixel(450, 130), kBlack);
  EXPECT_EQ(KitReadPixel(50, 330), kBlack);
}

TEST_F(StageDrawTest, TheInstallRingShrinksAroundPlayerOne) {
  TitleSelectIconImage = Image("icon", SolidBmp(4, 4, kWhite));
  Actor& player = Place(0, KindPlayer, 0, 0, 0);
  player.CenterX[0] = 400;
  // The ring is centred 4 pixels below CenterY, at 300.
  player.CenterY[0] = 296;
  // The effect stands far from the player, so a ring drawn around the effect would miss the pixels
  // read below.
  Place(30, KindEffect, 53, 900, 600);
  RingBase = 64;
  RingStep = 3.0f;
  RingCounter = 2;  // half-size 58 around (400, 300)
  Frame();
  // The half-size is 64 - 3 * 2 = 58, so the ring spans 400 - 58 = 342 to 457 across and 242 to
  // 357 down; 458 is the first column outside.
  EXPECT_EQ(KitReadPixel(342, 242), kWhite);
  EXPECT_EQ(KitReadPixel(457, 357), kWhite);
  EXPECT_EQ(KitReadPixel(341, 242), kBlack);
  EXPECT_EQ(KitReadPixel(458, 357), kBlack);
  RingCounter = 0;
  Frame();
  EXPECT_EQ(KitReadPixel(400, 300), kBlack);
}

TEST_F(StageDrawTest, TheFinalBannerTypesOneByteAFrameOnceInARun) {
  FinalBanner = 1;
  BannerTimer = 5;  // pulse radius 30 - 7.5, truncated to 22
  Frame();
  EXPECT_EQ(BannerTyped, 1);
  EXPECT_EQ(KitReadPixel(1049 + 22, 336), kWhite);
  EXPECT_EQ(KitReadPixel(1049 + 23, 336), kBlack);
  // Forty more draws are twice what the 20 bytes need, so the count has to stop at the end of the
  // text.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(BannerTyped, 20) << "the whole text, trailing space included";
  bool text = false;
  for (int y = 304; y < 324 && !text; y += 2)
    for (int x = 540; x < 740 && !text; ++x) text = KitReadPixel(x, y) == kWhite;
  EXPECT_TRUE(text);
  // Switching the banner off does not set the count back.
  FinalBanner = 0;
  Frame();
  EXPECT_EQ(BannerTyped, 20);
  EXPECT_EQ(KitReadPixel(1049, 336), kBlack);
}

TEST_F(StageDrawTest, TypeTextCentresWhatIsShownSoFar) {
  int shown = 2;
  TypeText(640, 100, "ABCD", shown);
  EXPECT_EQ(shown, 3);
  // The call draws the 2 bytes it was given and only then counts to 3, so the width to expect is
  // that of AB, not of ABC.
  const int half = MeasureText("AB", 2) / 2;
  int first = -1, last = -1;
  for (int x = 600; x < 680; ++x)
    for (int y = 102; y < 126; y += 2)
      if (KitReadPixel(x, y) == kWhite) {
        // Columns are scanned from left to right, so the first hit is the left edge of the text
        // and the latest hit its right edge.
        if (first < 0) first = x;
        last = x;
      }
  ASSERT_GE(first, 0);
  EXPECT_GE(first, 640 - half);
  EXPECT_LE(last, 640 + half);
  shown = 4;
  TypeText(640, 100, "ABCD", shown);
  EXPECT_EQ(shown, 4) << "nothing left to reveal";
}

TEST_F(StageDrawTest, TheBossLifeBarShowsInArenasInThreeColours) {
  struct Case {
    int life;
    std::uint32_t colour;
  };
  const Case cases[] = {{50, 0x05FF05}, {36, 0x05FF05}, {35, 0xFFFF05},
                        {21, 0xFFFF05}, {20, 0xFF0505}, {1, 0xFF0505}};
  Erea = 7;
  Actor& boss = Place(8, KindBoss, 3, 900, 300);
  for (const Case& c : cases) {
    boss.Life = c.life;
    Frame();
    // The bar ends above row 200 and grows by 2 rows a point: a life of 1 fills rows 198 and 199,
    // a life of 50 rows 100 to 199.
    EXPECT_EQ(KitReadPixel(1220, 200 - 2 * c.life), c.colour) << c.life;
    EXPECT_EQ(KitReadPixel(1220, 199 - 2 * c.life), kBlack) << c.life;
    EXPECT_EQ(KitReadPixel(1220, 200), kBlack) << c.life;
  }
  Erea = 2;
  Frame();
  EXPECT_EQ(KitReadPixel(1220, 190), kBlack) << "no bar in a field";
}

TEST_F(StageDrawTest, SystemEffectsLieOverTheHeadUpDisplayAndActorsUnderIt) {
  const ImageHandle white = Image("white", SolidBmp(8, 8, kWhite));
  Animate(KindEnemy, 1, 0, {white});
  Animate(KindSystemEffect, 1, 0, {white});
  // Row 700 lies in the band that the head-up display paints over the bottom of the screen. The
  // two actors hold neighbouring slots, so their Kind decides which is drawn after it.
  Place(8, KindEnemy, 1, 1000, 700);
  Place(9, KindSystemEffect, 1, 1100, 700);
  Frame();
  EXPECT_EQ(KitReadPixel(1004, 704), kBlack);
  EXPECT_EQ(KitReadPixel(1104, 704), kWhite);
}

TEST_F(StageDrawTest, ASystemEffectOfTheGaugeFlightTrailsTenImages) {
  const ImageHandle white = Image("white", SolidBmp(4, 4, kWhite));
  Animate(KindSystemEffect, 0, 2, {white});
  Actor& a = Place(40, KindSystemEffect, 0, 0, 100);
  a.Anime = 2;
  for (int k = 0; k < EdgeHistory; ++k) a.Left[k] = 100.0f + 10.0f * k;
  Frame();
  // The usual 295 - 40 n applies: image 2 has 215, image 6 has 55, image 7 has 15, and image 8
  // would have -25. Steps of 10 keep the 4-pixel pictures apart.
  EXPECT_NEAR(Red(KitReadPixel(112, 101)), 215, 2);
  EXPECT_NEAR(Red(KitReadPixel(152, 101)), 55, 2);
  EXPECT_NEAR(Red(KitReadPixel(162, 101)), 15, 2);
  EXPECT_EQ(KitReadPixel(172, 101), kBlack) << "images past the seventh fade to nothing";
}

using DamagedActorTable = RenderTest;

TEST_F(DamagedActorTable, AnActorFlungBeyondAnyScreenIsNotDrawn) {
  // Speeds or facings near the ends of an int send actors billions of pixels away; offsets as
  // large would bring them back onto the screen if the sums wrapped.
  const ImageHandle red = Image("red", SolidBmp(8, 8, kRed));
  struct Case {
    float x;
    int offsetX;
    int facing;
  };
  const Case cases[] = {{4294967296.0f, -100, 0},
                        {4294967296.0f, -100, 1},
                        {3e9f, -2147483548, 0},
                        {3e9f, -2147483548, 1},
                        {-3e9f, 5, 0},
                        {-3e9f, 5, 1},
                        {1e30f, 0, 0},
                        {std::nanf(""), 0, 1}};
  // 4294967296 is 2 to the 32nd and would be 0 if cut to 32 bits; less the offset of -100, that
  // puts the picture at 100, right under the pixel read. NaN fails every ordered comparison, so a
  // check that only rejects what lies past an edge would let it through.
  for (const Case& c : cases) {
    Animate(KindEnemy, 3, 0, {red}, 2, c.offsetX);
    Actor& a = Place(8, KindEnemy, 3, c.x, 100);
    a.Facing = c.facing;
    Frame();
    EXPECT_EQ(KitReadPixel(104, 104), kBlack) << c.x << " less " << c.offsetX;
  }
  Animate(KindEnemy, 3, 0, {red}, 2, -100);
  // Here x really is 0, and 0 + 100 shows the picture at 100. Facing is still 1 from the last
  // case, but a solid picture looks the same mirrored.
  Place(8, KindEnemy, 3, 0, 100);
  Frame();
  EXPECT_EQ(KitReadPixel(104, 104), kRed) << "an actor on the screen is drawn as before";
}

}  // namespace
