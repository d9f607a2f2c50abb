// The player's weapons and signs, spheres, markers, push clouds and the off-screen rule.
#include <cmath>

#include "actors/contacts.h"
#include "actors/effects_fixture.h"
#include "actors/player.h"
#include "support/sound_log.h"

namespace {

TEST_F(EffectTest, HomingSphereIsUnlimitedForTwelveFramesThenHeldToSix) {
  PutPlayer(1000.0f, 600.0f);
  Actor& s = Put(8, KindEffect, 11, 100.0f, 100.0f);
  s.VelX = 15.0f;  // flying left and up as fast as a drop can
  s.VelY = -20.0f;
  // Starting at -20, VelY must be seen beyond 6 at least once in the first twelve updates; a limit
  // applied from the start would leave this false.
  bool fastEarly = false;
  for (int t = 1; t <= 60; ++t) {
    Run(8, t);
    if (t <= 12) {
      fastEarly = fastEarly || std::fabs(s.VelY) > 6.0f;
    } else {
      ASSERT_LE(std::fabs(s.VelX), 6.0f) << t;
      ASSERT_LE(std::fabs(s.VelY), 6.0f) << t;
    }
  }
  EXPECT_TRUE(fastEarly);
  // Pulled toward the player down and to the right: a non-player moves by minus VelX.
  EXPECT_EQ(s.VelX, -6.0f);
  EXPECT_EQ(s.VelY, 6.0f);
}

TEST_F(EffectTest, HomingSphereReachesThePlayerAndIsTaken) {
  SlotTable[0][0][0].Equipped = 1;
  SlotTable[0][0][0].CellWidth = 50;  // room in the gauge for the sphere
  Actor& p = PutPlayer(600.0f, 400.0f);
  p.SphereCount = 3;
  UpdateGauge();
  Block& floor = BlockTable[0];
  // The floor's top of 448 is the bottom of her box, 400 + 48, so she stays standing through the
  // whole stage frames.
  floor = {0.0f, 448.0f, 1280.0f, 480.0f, 0.0f, 160, 4, 0, 1, 0, 0, 0, 1, 0};
  BlockCount = 1;
  Actor& s = Put(8, KindEffect, 11, 100.0f, 100.0f);
  s.VelX = -8.0f;  // heading away at first
  KitSoundLogClear();
  // A caught sphere keeps its slot until a later frame frees it, so the wait is for KindFree. The
  // bound of 300 ends the loop if the sphere does not arrive.
  for (int f = 0; f < 300 && ActorPool[8].Kind != KindFree; ++f) Frames(1);
  EXPECT_EQ(ActorPool[8].Kind, KindFree);
  // Taken by her, not lost off the screen.
  EXPECT_EQ(ActorPool[0].SphereCount, 4);
  EXPECT_EQ(SpheresGathered, 1);
  EXPECT_EQ(SoundsHeard(), "+se2");
}

TEST_F(EffectTest, SpheresKeepTheirVelocityWithoutALivePlayerAndScatteredOnesFloatUp) {
  Actor& homing = Put(8, KindEffect, 11, 100.0f, 100.0f);
  homing.VelX = 3.0f;
  homing.VelY = -9.0f;
  // Timer 20 is past the twelve free updates, so VelY -9 staying as it is shows that the limit of
  // 6 is skipped along with the pull.
  Run(8, 20);  // slot 0 holds nothing
  EXPECT_EQ(homing.VelX, 3.0f);
  EXPECT_EQ(homing.VelY, -9.0f);

  Actor& scattered = Put(9, KindEffect, 11, 100.0f, 100.0f);
  scattered.Anime = 1;
  scattered.VelY = 1.0f;
  PutPlayer();
  for (int t = 1; t <= 10; ++t) Run(9, t);
  // Five of the ten updates act: 1.0 - 5 * 0.1 = 0.5. The player is there this time, yet VelX
  // stays 0, so animation 1 does not home.
  EXPECT_NEAR(scattered.VelY, 0.5f, 1e-5f);  // 0.1 up on every other frame
  EXPECT_EQ(scattered.VelX, 0.0f);
}

TEST_F(EffectTest, MissileWithNoBossKeepsItsCourseUntilItBurnsOut) {
  Actor& m = Put(20, KindEffect, 49, 300.0f, 300.0f);
  Run(20, 1);
  EXPECT_GE(m.VelY, -5.0f);
  EXPECT_LE(m.VelY, 5.0f);
  // The first update picked a random VelY, so a known course replaces it before the long run.
  m.VelX = -3.0f;
  m.VelY = 1.5f;
  ActorPool[8].Life = 0;  // the boss's slot is empty
  for (int t = 2; t < 120; ++t) Run(20, t);
  EXPECT_EQ(m.VelX, -3.0f);
  EXPECT_EQ(m.VelY, 1.5f);
  EXPECT_EQ(m.Life, 1);
  Run(20, 120);
  EXPECT_LE(m.Life, 0);
}

TEST_F(EffectTest, MissileSteersAtTheBossWithAWeakeningPullWithinItsSpeedLimits) {
  Actor& boss = Put(8, KindBoss, 1, 900.0f, 292.0f);  // level with the missile, to its right
  boss.Life = 50;
  Actor& m = Put(20, KindEffect, 49, 300.0f, 292.0f);
  // Both centres are at y 300, so the whole pull goes into VelX. It is negative because the boss
  // is to the right.
  Run(20, 2);
  EXPECT_FLOAT_EQ(m.VelX, -1.99f);  // pull 2 - 2 * 0.005
  EXPECT_NEAR(m.VelY, 0.0f, 1e-6f);
  m.VelX = -20.0f;
  Run(20, 3);
  // -20 with a further pull to the right is cut back to the sideways limit of 18.
  EXPECT_EQ(m.VelX, -18.0f);
  boss.Top[0] = boss.CenterY[0] = 2000.0f;  // far below
  m.VelY = 7.5f;
  Run(20, 4);
  // The pull at Timer 4 is 2 - 4 * 0.005 = 1.98 and points mostly down, so 7.5 would pass the
  // vertical limit of 8.
  EXPECT_EQ(m.VelY, 8.0f);
}

TEST_F(EffectTest, SlashKeepsToThePlayerAndLastsElevenUpdates) {
  Frame(KindEffect, 2, 0, 40, 24);
  Frame(KindEffect, 2, 1, 64, 32);
  Actor& p = PutPlayer(600.0f, 400.0f);  // centre (616, 424)
  Actor& s = Put(8, KindEffect, 2, 0.0f, 410.0f, 40.0f, 24.0f);
  Run(8, 1);
  EXPECT_EQ(s.Left[0], 616.0f);  // facing right: against the centre on the right
  EXPECT_EQ(s.Right[0], 656.0f);
  EXPECT_EQ(s.Top[0], 410.0f);
  p.Facing = 0;
  Run(8, 2);
  // Facing left, the right edge sits on her centre: 616 - 40 = 576.
  EXPECT_EQ(s.Left[0], 576.0f);
  p.Action = 20;  // made in the air: centred on the player
  Run(8, 3);
  // In the air the size is that of animation 1, 64 x 32, around (616, 424): 616 - 32 = 584 across
  // and 424 - 16 = 408 down.
  EXPECT_EQ(s.Left[0], 584.0f);
  EXPECT_EQ(s.Right[0], 648.0f);
  EXPECT_EQ(s.Top[0], 408.0f);
  EXPECT_EQ(s.Bottom[0], 440.0f);

  // Through stage frames, from creation: alive after ten, gone on the eleventh.
  PutPlayer();
  // Both slots are filled anew, so the slash starts its life over and her Action of 20 is gone.
  Put(8, KindEffect, 2, 0.0f, 410.0f, 40.0f, 24.0f);
  Frames(10);
  EXPECT_EQ(ActorPool[8].Life, 1);
  Frames(1);
  EXPECT_LE(ActorPool[8].Life, 0);
}

TEST_F(EffectTest, BarrierAndWalkingShotOverlayRideOnThePlayer) {
  Actor& p = PutPlayer(600.0f, 400.0f);
  Actor& barrier = Put(8, KindEffect, 14, 0.0f, 0.0f);
  Actor& overlay = Put(1, KindEffect, 52, 0.0f, 0.0f);
  // Her box and centre are moved by hand and together, since both riders are placed from them: the
  // centre is now 623, and 623 - 16 = 607.
  p.Left[0] += 7.0f;
  p.Right[0] += 7.0f;
  p.CenterX[0] += 7.0f;
  Run(8, 30);
  Run(1, 4);
  EXPECT_EQ(barrier.Left[0], 607.0f);
  EXPECT_EQ(barrier.Top[0], 408.0f);
  EXPECT_EQ(barrier.Right[0], 639.0f);
  EXPECT_EQ(barrier.Bottom[0], 440.0f);
  EXPECT_EQ(overlay.Left[0], 607.0f);
  EXPECT_EQ(overlay.Right[0], 639.0f);
  EXPECT_EQ(overlay.Bottom[0], 448.0f);
  EXPECT_EQ(overlay.Life, 1);
  // The overlay's life ends at Timer 5, while the barrier above was still being placed at Timer
  // 30.
  Run(1, 5);
  EXPECT_LE(overlay.Life, 0);
}

TEST_F(EffectTest, InstallRingShrinksFromSixtyOneAndClosesAfterTwentyTwoSteps) {
  PutPlayer();
  Actor& flash = Put(8, KindEffect, 53, 0.0f, 0.0f);
  Run(8, 1);
  EXPECT_EQ(RingCounter, 1);
  EXPECT_EQ(RingBase - RingCounter * RingStep, 61.0f);
  for (int t = 2; t <= 21; ++t) Run(8, t);
  EXPECT_EQ(flash.Life, 1);
  // Twenty more steps take the radius from 61 to 1, which is 3 a step from a base of 64.
  EXPECT_EQ(RingBase - RingCounter * RingStep, 1.0f);
  Run(8, 22);
  EXPECT_LE(flash.Life, 0);
  EXPECT_EQ(RingCounter, 0);

  // Two flashes alive together share the counter.
  Put(8, KindEffect, 53, 0.0f, 0.0f);
  Put(9, KindEffect, 53, 0.0f, 0.0f);
  Run(8, 1);
  Run(9, 1);
  // RingCounter is one global, so two live flashes advance it twice a frame and the ring shrinks
  // twice as fast.
  EXPECT_EQ(RingCounter, 2);
}

TEST_F(EffectTest, PushCloudMarksWhatItCoversButNotTheEnemiesThatBreatheIt) {
  Actor& player = PutPlayer(600.0f, 400.0f);
  // The cloud covers 580..680 x 380..480, which takes in the player and slots 9 and 10 but not
  // slots 11 and 12.
  Put(8, KindEffect, 20, 580.0f, 380.0f, 100.0f, 100.0f);
  Actor& maker = Put(9, KindEnemy, 21, 620.0f, 420.0f);
  Actor& other = Put(10, KindEnemy, 5, 640.0f, 420.0f);
  Actor& away = Put(11, KindEnemy, 5, 100.0f, 100.0f);
  Actor& marked = Put(12, KindEnemy, 5, 100.0f, 100.0f);
  away.Drift = 7;    // a stale value is cleared
  marked.Drift = 1;  // set by another cloud this frame
  Run(8, 1);
  EXPECT_EQ(player.Drift, 1);
  EXPECT_EQ(maker.Drift, 0);
  EXPECT_EQ(other.Drift, 1);
  EXPECT_EQ(away.Drift, 0);
  // A mark of exactly 1 survives outside this cloud, so clouds updated one after another do not
  // wipe out each other's marks.
  EXPECT_EQ(marked.Drift, 1);
  EXPECT_EQ(ActorPool[8].Drift, 0);
}

TEST_F(EffectTest, EffectsFarOffTheScreenAreDroppedButNeverTheGate) {
  // The kept range runs from -256 to 1408 across and from -100 to 820 down, limits included; the
  // cases step half a pixel past each one.
  struct Case {
    int subType;
    float centreX, centreY;
    bool kept;
  };
  const Case cases[] = {
      {0, 1408.0f, 300.0f, true},   {0, 1408.5f, 300.0f, false}, {0, -256.0f, 300.0f, true},
      {0, -256.5f, 300.0f, false},  {0, 600.0f, -100.0f, true},  {0, 600.0f, -100.5f, false},
      {0, 600.0f, 820.0f, true},    {0, 600.0f, 820.5f, false},  {11, 2000.0f, 300.0f, false},
      {12, 2000.0f, -900.0f, true}, {12, -900.0f, 900.0f, true},
  };
  for (const Case& c : cases) {
    Actor& e = Put(8, KindEffect, c.subType, 0.0f, 0.0f);
    // The box stays near 0, 0, so the centre alone decides whether the effect is dropped.
    e.CenterX[0] = c.centreX;
    e.CenterY[0] = c.centreY;
    Run(8, 1);
    EXPECT_EQ(e.Life > 0, c.kept) << c.subType << " at " << c.centreX << ", " << c.centreY;
  }
}

TEST_F(EffectTest, ShotPassingTheRightEdgeIsFreedOnTheNextFrame) {
  Frame(KindEffect, 0, 0, 16, 16);
  Actor& shot = Put(8, KindEffect, 0, 1392.0f, 300.0f);  // centre 1400
  shot.VelX = -8.0f;
  Actor& gate = Put(9, KindEffect, 12, 1392.0f, 300.0f);
  gate.VelX = -8.0f;
  Frames(1);  // centre 1408: still in
  EXPECT_EQ(shot.Life, 1);
  Frames(1);  // centre 1416
  // Leaving the range costs the shot its Life in that frame, but the slot keeps its Kind until the
  // next one. The gate makes the same journey and stays alive.
  EXPECT_EQ(shot.Life, 0);
  EXPECT_EQ(shot.Kind, KindEffect);
  Frames(1);
  EXPECT_EQ(shot.Kind, KindFree);
  EXPECT_EQ(gate.Kind, KindEffect);
  EXPECT_EQ(gate.Life, 1);
}

TEST_F(EffectTest, RevealLetsGoOfItsSlotOncePastTheLeftEdge) {
  Actor& reveal = Put(30, KindEffect, 50, -255.0f, 0.0f);
  RevealSlot = 30;
  Run(30, 5);
  EXPECT_EQ(RevealSlot, 30);
  // The left edge is what counts here: -255 keeps the slot and -256.5 gives it up. RevealSlot then
  // reads 0, the player's own slot number, meaning no reveal.
  reveal.Left[0] = -256.5f;
  Run(30, 6);
  EXPECT_EQ(RevealSlot, 0);
}

}  // namespace
