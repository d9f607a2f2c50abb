// Enemy and boss shots and the effects that turn into others.
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "actors/effects_fixture.h"

namespace {

// Where an effect heads on the screen: a non-player moves by minus VelX.
float ScreenDx(const Actor& a) {
  return -a.VelX;
}

TEST_F(EffectTest, RingOfEightBulletsLeavesAtFortyFiveDegreeSteps) {
  Frame(KindEffect, 1, 0, 8, 8, 5);
  // A diagonal at speed 5 has sides of 5 * sqrt(0.5), about 3.54.
  const float d = 5.0f * std::sqrt(0.5f);
  // Screen headings by Param2: left first, then round through down, right and up. Positive VelY is
  // down.
  const std::pair<float, float> heading[8] = {
      {-5.0f, 0.0f}, {-d, d}, {0.0f, 5.0f}, {d, d}, {5.0f, 0.0f}, {d, -d}, {0.0f, -5.0f}, {-d, -d},
  };
  for (int ring = 0; ring < 8; ++ring) {
    Actor& b = Put(8, KindEffect, 1, 300.0f, 300.0f);
    b.Param2 = ring;
    b.VelX = 1.0f;
    Run(8, 0);  // nothing before its first update
    EXPECT_EQ(b.VelX, 1.0f);
    Run(8, 1);
    EXPECT_NEAR(ScreenDx(b), heading[ring].first, 1e-5f) << ring;
    EXPECT_NEAR(b.VelY, heading[ring].second, 1e-5f) << ring;
    // With the velocity cleared, a second aiming at Timer 2 would show up at once.
    b.VelX = b.VelY = 0.0f;
    Run(8, 2);  // and nothing after
    EXPECT_EQ(b.VelX, 0.0f);
  }
}

TEST_F(EffectTest, AimedShotsTurnOnThePlayerOnTheirOwnFrame) {
  struct Case {
    int subType, timer, param2;
    float speed;
  };
  const Case cases[] = {
      {1, 1, 8, 4.0f},   {13, 30, 0, 6.0f},  // 1.5 times the player's walking speed of 4
      {33, 0, 0, 10.0f}, {34, 1, 0, 10.0f}, {44, 1, 0, 10.0f}, {46, 1, 0, 12.0f},
  };
  for (const Case& c : cases) {
    PutPlayer(616.0f, 376.0f);  // centre (632, 400): 300 right of and 100 below the shot
    Actor& s = Put(8, KindEffect, c.subType, 324.0f, 292.0f);
    // Values 0 to 7 of Param2 pick a fixed ring heading for sub-type 1; 8 makes the bullet aim at
    // the player.
    s.Param2 = c.param2;
    // One update off the aiming frame must leave the shot still. Run sets Timer outright, so the
    // test can then step back to the right one.
    Run(8, c.timer + 1);
    EXPECT_EQ(s.VelX, 0.0f) << c.subType;
    EXPECT_EQ(s.VelY, 0.0f) << c.subType;
    Run(8, c.timer);
    // The offset (300, 100) has length 100 * sqrt(10), so the shares are 3 and 1 over sqrt(10).
    // Speed 10 gives about 9.49 across and 3.16 down.
    EXPECT_NEAR(ScreenDx(s), c.speed * 3.0f / std::sqrt(10.0f), 1e-4f) << c.subType;
    EXPECT_NEAR(s.VelY, c.speed / std::sqrt(10.0f), 1e-4f) << c.subType;
  }
}

TEST_F(EffectTest, LastBossFanTurnsTenDegreesPerAnimationTowardItsFacing) {
  PutPlayer(100.0f, 276.0f);  // straight to the left
  for (int facing = 0; facing < 2; ++facing) {
    Actor& s = Put(8, KindEffect, 46, 600.0f, 292.0f);
    s.Anime = 2;
    s.Facing = facing;
    Run(8, 1);
    // Straight left is 180 degrees and animation 2 turns by 2 * 10. Facing 1 gives 200 degrees,
    // VelY about -4.1 and so upward; facing 0 gives 160 degrees and the same amount downward.
    double turn = (facing == 1 ? 20.0 : -20.0) * std::numbers::pi / 180.0;
    EXPECT_NEAR(ScreenDx(s), 12.0 * std::cos(std::numbers::pi + turn), 1e-4) << facing;
    EXPECT_NEAR(s.VelY, 12.0 * std::sin(std::numbers::pi + turn), 1e-4) << facing;
  }
}

TEST_F(EffectTest, ShortLivedEffectsEndOnTheirFrame) {
  const std::pair<int, int> lifetimes[] = {{21, 40}, {26, 120}, {27, 4}, {29, 39}, {32, 120}};
  for (auto [subType, last] : lifetimes) {
    Actor& e = Put(8, KindEffect, subType, 300.0f, 300.0f);
    // Timer alone decides the end, so the test jumps straight to the update before it.
    Run(8, last - 1);
    EXPECT_EQ(e.Life, 1) << subType;
    Run(8, last);
    EXPECT_LE(e.Life, 0) << subType;
  }
}

TEST_F(EffectTest, BoomerangTurnsBackAndBobs) {
  Actor& b = Put(8, KindEffect, 29, 300.0f, 300.0f);
  b.VelX = 5.0f;
  b.SpeedY = 3;
  for (int t = 1; t < 39; ++t) {
    Run(8, t);
    // VelX turns round once, at update 19, and then holds. VelY is SpeedY downward from 10 through
    // 30 and upward outside that span.
    ASSERT_EQ(b.VelX, t < 19 ? 5.0f : -5.0f) << t;
    ASSERT_EQ(b.VelY, t >= 10 && t <= 30 ? 3.0f : -3.0f) << t;
  }
}

TEST_F(EffectTest, BombStopsInTheAirThenBurstsIntoFourShards) {
  Frame(KindEffect, 25, 0, 24, 24);
  // Gravity 1 from the table marks a shard that has yet to pick its heading; the pick sets it to
  // 0, so it happens once.
  Frame(KindEffect, 24, 1, 12, 12, 3, 1.0f);
  Actor& bomb = Put(8, KindEffect, 25, 640.0f, 300.0f, 24.0f, 24.0f);
  Run(8, 0);  // thrown: left, up or down
  EXPECT_GE(bomb.VelX, 1.0f);
  EXPECT_LE(bomb.VelX, 46.0f);
  EXPECT_GE(bomb.VelY, -10.0f);
  EXPECT_LE(bomb.VelY, 10.0f);
  bomb.VelX = 4.0f;  // keep it on the screen
  bomb.VelY = -1.0f;
  // Timer starts from 0, so the course holds through update 19 and stops at 20. The burst follows
  // 100 updates later, at 120.
  Frames(19);
  EXPECT_EQ(bomb.VelX, 4.0f);
  Frames(1);
  EXPECT_EQ(bomb.VelX, 0.0f);
  EXPECT_EQ(bomb.VelY, 0.0f);
  float left = bomb.Left[0];
  float top = bomb.Top[0];
  Frames(99);
  EXPECT_EQ(Count(24), 0);
  EXPECT_EQ(bomb.Left[0], left);  // hanging still
  Frames(1);
  EXPECT_LE(bomb.Life, 0);
  ASSERT_EQ(Count(24, 1), 4);
  std::set<std::pair<float, float>> headings;
  // The bomb still holds slot 8, so the shards fill 9 to 12 and, coming later in the pool, have
  // run once by the end of this frame.
  for (int s = 9; s <= 12; ++s) {
    const Actor& shard = ActorPool[s];
    EXPECT_EQ(shard.Left[0], left) << s;
    EXPECT_EQ(shard.Top[0], top) << s;
    EXPECT_EQ(shard.Gravity, 0.0f) << s;
    EXPECT_NEAR(SpeedOf(shard), 6.0f, 1e-4f) << s;
    headings.insert({shard.VelX, shard.VelY});
  }
  // Headings are random and two of the four may agree, so the test asks for three different ones.
  EXPECT_GE(headings.size(), 3u);
  Frames(1);
  EXPECT_EQ(bomb.Kind, KindFree);
  for (int s = 9; s <= 12; ++s) EXPECT_NEAR(SpeedOf(ActorPool[s]), 6.0f, 1e-4f) << s;
}

TEST_F(EffectTest, ThrownShardPicksASpeedAwayFromItsFacingOnce) {
  Actor& shard = Put(8, KindEffect, 24, 300.0f, 300.0f);
  shard.Facing = 1;
  Run(8, 1);
  EXPECT_LE(shard.VelX, -4.0f);  // flies right
  EXPECT_GE(shard.VelX, -18.0f);
  // The picked speed must outlast a second update, which would otherwise draw a new one.
  float v = shard.VelX;
  Run(8, 2);
  EXPECT_EQ(shard.VelX, v);
  // A bomb's shard whose table gives it no gravity of 1 is left as it was made.
  Actor& other = Put(9, KindEffect, 24, 300.0f, 300.0f);
  other.Anime = 1;
  other.Gravity = 0.5f;
  other.VelX = 2.0f;
  Run(9, 1);
  EXPECT_EQ(other.VelX, 2.0f);
  EXPECT_EQ(other.Gravity, 0.5f);
}

TEST_F(EffectTest, SpinnerWobblesThenLeavesAGlowForTwoSeconds) {
  Frame(KindEffect, 31, 0, 16, 16);
  Frame(KindEffect, 32, 0, 32, 32);
  // Starting at x 1200 leaves room: at up to 14 a frame, 70 frames carry it at most 980 to the
  // left, to 220.
  Actor& spinner = Put(20, KindEffect, 31, 1200.0f, 300.0f);
  Frames(1);
  EXPECT_GE(spinner.VelX, 2.0f);
  EXPECT_LE(spinner.VelX, 14.0f);
  EXPECT_EQ(std::fabs(spinner.VelY), 10.0f);
  Frames(68);
  EXPECT_LT(std::fabs(spinner.VelY), 10.0f);  // the wobble dies down
  EXPECT_EQ(Count(32), 0);
  Frames(1);
  EXPECT_LE(spinner.Life, 0);
  ASSERT_EQ(Count(32), 1);
  // The glow takes slot 8, which the frame has already gone past, so its own 120 updates begin
  // with the next frame.
  const Actor& glow = ActorPool[8];
  EXPECT_EQ(glow.SubType, 32);
  EXPECT_EQ(glow.Left[0], spinner.Left[0]);
  EXPECT_EQ(glow.Top[0], spinner.Top[0]);
  Frames(119);
  EXPECT_EQ(Count(32), 1);
  Frames(1);
  EXPECT_EQ(Count(32), 0);
}

TEST_F(EffectTest, BurstThrowsTenSparksAndRemovesItself) {
  Frame(KindEffect, 36, 0, 16, 16);
  Frame(KindEffect, 37, 0, 4, 4);
  Actor& burst = Put(8, KindEffect, 36, 600.0f, 300.0f);
  burst.PlacementRow = 3;
  // The row's sub-type differs from the burst's 36, so PlacementRow alone ties the two together.
  EnemyPlacement[3].SubType = 7;
  EnemyPlacement[3].Spawned = 1;
  Frames(29);
  EXPECT_EQ(Count(37), 0);
  Frames(1);
  EXPECT_LE(burst.Life, 0);
  EXPECT_EQ(Count(37), 10);
  EXPECT_EQ(EnemyPlacement[3].Spawned, 2);  // any defeated actor answers for the row it names
  // Ten sparks fill slots 9 to 18, the first free ones after the burst.
  for (int s = 9; s <= 18; ++s) {
    const Actor& spark = ActorPool[s];
    EXPECT_GE(ScreenDx(spark), -3.0f) << s;
    EXPECT_LE(ScreenDx(spark), 3.0f) << s;
    EXPECT_LE(spark.VelY, -0.45f) << s;  // leaps up, then the spark rises ever faster
  }
}

TEST_F(EffectTest, BouncerScattersAndBurstsAfterNinetyFrames) {
  Actor& b = Put(8, KindEffect, 22, 300.0f, 300.0f);
  b.Speed = 6;
  Run(8, 0);
  // Speed bounds both axes separately, so the bouncer may move faster than 6 along a diagonal.
  EXPECT_LE(std::fabs(b.VelX), 6.0f);
  EXPECT_LE(std::fabs(b.VelY), 6.0f);
  Run(8, 89);
  EXPECT_EQ(b.Life, 1);
  Run(8, 90);
  EXPECT_LE(b.Life, 0);
}

TEST_F(EffectTest, CrawlerAlternatesItsTwoFormsTwoPixelsApart) {
  Frame(KindEffect, 40, 0, 16, 16);
  Frame(KindEffect, 41, 0, 16, 16);
  Put(20, KindEffect, 41, 600.0f, 300.0f);
  Frames(7);
  EXPECT_EQ(Count(41), 1);
  float top = ActorPool[20].Top[0];
  Frames(1);  // eight frames of the moving form
  EXPECT_EQ(Count(41), 0);
  ASSERT_EQ(Count(40), 1);
  // The resting form takes slot 8, the lowest free one. That slot was already passed in this
  // frame, so its 37 updates start with the next.
  EXPECT_EQ(ActorPool[8].Top[0], top + 2.0f);
  Frames(36);
  EXPECT_EQ(Count(40), 1);
  Frames(1);  // 37 of the resting one
  EXPECT_EQ(Count(40), 0);
  ASSERT_EQ(Count(41), 1);
  // The resting form still occupies slot 8 in the frame it ends, which puts the new moving form in
  // 9.
  const Actor& moving = ActorPool[9];
  EXPECT_EQ(moving.Top[0], top + 2.0f - 2.0f);
  EXPECT_EQ(std::fabs(moving.VelY), 4.0f);  // made after the resting form's slot: runs at once
}

TEST_F(EffectTest, RainCloudRisesHangsAndDropsFortyFiveDrops) {
  Frame(KindEffect, 42, 0, 48, 24);
  Frame(KindEffect, 43, 0, 4, 8);
  Actor& cloud = Put(8, KindEffect, 42, 900.0f, 600.0f, 48.0f, 24.0f);
  Run(8, 0);
  EXPECT_GE(cloud.VelX, 1.0f);
  EXPECT_LE(cloud.VelX, 16.0f);
  cloud.VelX = 2.0f;
  Frames(59);  // rising faster and faster since its first update
  // The direct Run adds the first 0.2 and the 59 frames add the rest: 60 * 0.2 = 12 upward.
  EXPECT_NEAR(cloud.VelY, -60 * 0.2f, 1e-3f);
  Frames(1);
  EXPECT_EQ(cloud.VelX, 0.0f);
  EXPECT_EQ(cloud.VelY, 0.0f);
  EXPECT_EQ(Count(43), 0);
  Frames(1);
  ASSERT_EQ(Count(43), 1);
  const Actor& drop = ActorPool[9];
  EXPECT_GE(drop.Left[0], cloud.Left[0]);
  // Drops fall from a strip 30 wide at the cloud's left and start at its lower edge, 24 below its
  // top.
  EXPECT_LE(drop.Left[0], cloud.Left[0] + 30.0f);
  EXPECT_EQ(drop.Top[0], cloud.Top[0] + 24.0f);
  Frames(178);
  EXPECT_EQ(cloud.Life, 1);
  Frames(1);
  EXPECT_LE(cloud.Life, 0);
  // The cloud hangs for 1 + 178 + 1 = 180 frames and lets go one drop in four: 180 / 4 = 45. Count
  // takes live effects, so none has ended yet.
  EXPECT_EQ(Count(43), 45);
}

TEST_F(EffectTest, OneFrameRulesOfTheSmallerShots) {
  Actor& tumbler = Put(8, KindEffect, 30, 300.0f, 300.0f);
  Run(8, 1);
  EXPECT_GE(tumbler.VelX, 2.0f);
  EXPECT_LE(tumbler.VelX, 8.0f);
  EXPECT_EQ(tumbler.Anime, 0);
  tumbler.VelY = 0.5f;
  // Falling is read from VelY above 0, which turns the animation from 0 to 1.
  Run(8, 2);
  EXPECT_EQ(tumbler.Anime, 1);  // falling

  Actor& drifter = Put(9, KindEffect, 38, 300.0f, 300.0f);
  drifter.VelY = 9.0f;
  Run(9, 1);
  EXPECT_GE(drifter.VelY, -3.0f);
  EXPECT_LE(drifter.VelY, 3.0f);

  // Left, down-left, down, down-right, right; other animations keep their course.
  const std::pair<float, float> lance[6] = {{10, 1}, {7, 7}, {1, 10}, {-7, 7}, {-10, 1}, {1, 1}};
  for (int anime = 0; anime < 6; ++anime) {
    Actor& l = Put(10, KindEffect, 39, 300.0f, 300.0f);
    l.Anime = anime;
    l.VelX = l.VelY = 1.0f;
    Run(10, 49);
    EXPECT_EQ(l.VelX, 1.0f);
    Run(10, 50);
    EXPECT_EQ(l.VelX, lance[anime].first) << anime;
    EXPECT_EQ(l.VelY, lance[anime].second) << anime;
  }
}

TEST_F(EffectTest, SliderLandsOnSolidGroundAndSlides) {
  Frame(KindEffect, 47, 1, 24, 12, 5);
  BlockTable[0] = {500.0f, 400.0f, 532.0f, 432.0f, 0.0f, 4, 4, 0, 1, 0, 0, 0, 0, 0};  // not solid
  BlockTable[1] = {600.0f, 400.0f, 632.0f, 432.0f, 0.0f, 4, 4, 0, 1, 0, 0, 0, 1, 0};
  BlockCount = 2;
  for (int facing = 0; facing < 2; ++facing) {
    // The box reaches down to 402, past the block's top of 400, so it does overlap; the block is
    // passed over because it is not solid.
    Actor& s = Put(8, KindEffect, 47, 500.0f, 390.0f, 24.0f, 12.0f);  // over the soft block
    s.Facing = facing;
    s.VelY = 3.0f;
    Run(8, 5);
    EXPECT_EQ(s.Anime, 0);
    EXPECT_EQ(s.VelY, 3.0f);
    s.Left[0] = 610.0f;
    s.Right[0] = 634.0f;
    Run(8, 6);
    EXPECT_EQ(s.Anime, 1);
    EXPECT_EQ(s.VelX, facing == 0 ? 5.0f : -5.0f);
    EXPECT_EQ(s.VelY, 0.0f);
    // The slider ends 2 above the block: bottom 400 - 2 = 398, top 398 - 12 = 386.
    EXPECT_EQ(s.Top[0], 386.0f);
    EXPECT_EQ(s.Bottom[0], 398.0f);
  }
  // Resting on the block's top edge is not touching it.
  Actor& s = Put(8, KindEffect, 47, 610.0f, 388.0f, 24.0f, 12.0f);
  Run(8, 7);
  EXPECT_EQ(s.Anime, 0);
}

TEST_F(EffectTest, DowndraftBlowsAwayOnlyTheEnemiesThatRaiseIt) {
  // The draft covers 300..364 x 300..500. Slot 11 and the player are inside it too, so sub-type 41
  // is what singles out the raiser, while slot 10 shows that a raiser must also be inside.
  Put(8, KindEffect, 35, 300.0f, 300.0f, 64.0f, 200.0f);
  Actor& raiser = Put(9, KindEnemy, 41, 320.0f, 350.0f);
  Actor& farRaiser = Put(10, KindEnemy, 41, 700.0f, 350.0f);
  Actor& other = Put(11, KindEnemy, 40, 320.0f, 350.0f);
  Actor& player = PutPlayer(310.0f, 350.0f);
  raiser.Life = farRaiser.Life = other.Life = 3;
  Run(8, 1);
  // Taking 999 puts Life far below 0 from any ordinary value, here 3 - 999 = -996.
  EXPECT_EQ(raiser.Life, 3 - 999);
  EXPECT_EQ(farRaiser.Life, 3);
  EXPECT_EQ(other.Life, 3);
  EXPECT_EQ(player.Life, 5);
}

}  // namespace
