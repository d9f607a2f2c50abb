// The enemy framework and the four families of movers, against numbers worked out by hand.
#include <cmath>

#include "actors/enemies_fixture.h"

namespace {

TEST_F(EnemyTest, OffScreenRuleRemovesPastTheMarginsButNeverTheTriangle) {
  struct Case {
    int subType;
    float cx, cy;
    bool removed;
  };
  // The screen is 1280 x 720: the margins are x -500 and 1780, y -1000 and 1720, strictly.
  const Case cases[] = {
      {18, 1780.0f, 300.0f, false}, {18, 1780.5f, 300.0f, true},   {18, -500.0f, 300.0f, false},
      {18, -500.5f, 300.0f, true},  {18, 600.0f, -1000.0f, false}, {18, 600.0f, -1000.5f, true},
      {18, 600.0f, 1720.0f, false}, {18, 600.0f, 1720.5f, true},   {0, 9000.0f, 300.0f, true},
      {63, -9000.0f, 300.0f, true}, {27, 9000.0f, 300.0f, false},  {28, 600.0f, -5000.0f, false},
  };
  PutPlayer(100.0f, 400.0f);
  for (const Case& c : cases) {
    Actor& e = Enemy(20, c.subType, 0.0f, 0.0f);
    e.CenterX[0] = c.cx;
    e.CenterY[0] = c.cy;
    e.VelX = 3.0f;
    e.PlacementRow = 999;
    Run(20, 5);
    EXPECT_EQ(e.Life <= 0, c.removed) << c.subType << " at " << c.cx << ", " << c.cy;
    EXPECT_EQ(e.VelX, 3.0f) << "a drifter keeps its velocity";
    // Removed without spheres.
    EXPECT_EQ(Count(KindEffect, 11), 0);
  }
}

TEST_F(EnemyTest, FacePlayerTurnsTowardHerAndLeftWhenLevel) {
  const float playerX[] = {400.0f, 640.0f, 640.5f};
  const int facing[] = {0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    PutPlayer(playerX[i], 300.0f);
    Actor& e = Enemy(20, 3, 624.0f, 284.0f);  // centre x 640
    e.Facing = 1 - facing[i];
    LoopIndex = 20;
    FacePlayer();
    EXPECT_EQ(e.Facing, facing[i]) << playerX[i];
  }
}

TEST_F(EnemyTest, VerticalWisp7WeavesOneWavePerEightyFrames) {
  PutPlayer();
  Actor& e = Enemy(20, 7, 600.0f, 300.0f);
  float at[80];
  for (int t = 0; t < 80; ++t) at[t] = Run(20, t).VelY;
  EXPECT_NEAR(at[0], -0.3f, 1e-6f);
  EXPECT_NEAR(at[1], -0.6f, 1e-6f);
  EXPECT_NEAR(at[19], -6.0f, 1e-4f);
  EXPECT_NEAR(at[20], -5.7f, 1e-4f);
  EXPECT_NEAR(at[59], 6.0f, 1e-4f);
  EXPECT_NEAR(at[79], 0.0f, 1e-4f);
  for (int t = 80; t < 160; ++t) Run(20, t);
  EXPECT_NEAR(e.VelY, 0.0f, 1e-4f);
  EXPECT_EQ(e.VelX, 0.0f);
}

TEST_F(EnemyTest, OscillatorsChangeTheirComponentsInTheirWindows) {
  struct Case {
    int subType;
    int cycle;
    int lastFrame;     // the update after which the numbers are taken
    float velX, velY;  // worked out from the step, the window and the cycle
  };
  const Case cases[] = {
      {11, 80, 19, 0.0f, 6.0f},   // +0.3 outside its window, 20 times
      {11, 80, 59, 0.0f, -6.0f},  // then -0.3, 40 times
      {13, 80, 19, -4.0f, -4.0f}, {13, 80, 59, 4.0f, 4.0f},
      {13, 80, 79, 0.0f, 0.0f},   {21, 80, 19, 0.0f, 2.0f},
      {21, 80, 59, 0.0f, -2.0f},  {52, 40, 10, 2.2f, 0.0f},  // +0.2 for c 0..10
      {52, 40, 30, -1.8f, 0.0f},                             // -0.2 for c 11..30
      {52, 40, 39, 0.0f, 0.0f},
  };
  PutPlayer();
  for (const Case& c : cases) {
    Actor& e = Enemy(20, c.subType, 600.0f, 300.0f);
    for (int t = 0; t <= c.lastFrame; ++t) Run(20, t);
    EXPECT_NEAR(e.VelX, c.velX, 1e-4f) << c.subType << " after " << c.lastFrame;
    EXPECT_NEAR(e.VelY, c.velY, 1e-4f) << c.subType << " after " << c.lastFrame;
  }
}

TEST_F(EnemyTest, WeaversShootOnTheirPhases) {
  PutPlayer();
  Frame(KindEffect, 20, 0, 16, 16);
  Enemy(20, 21, 600.0f, 300.0f).Facing = 1;
  for (int t = 0; t < 80; ++t) Run(20, t);
  EXPECT_EQ(Count(KindEffect, 20), 10);  // at 7, 15, ..., 79
  int cloud = Find(KindEffect, 20);
  EXPECT_EQ(ActorPool[cloud].Left[0], 568.0f);
  EXPECT_EQ(ActorPool[cloud].Facing, 1);

  Enemy(21, 52, 600.0f, 300.0f);
  for (int t = 0; t < 240; ++t) Run(21, t);
  EXPECT_EQ(Count(KindEffect, 1), 2);                   // at 119 and 239
  EXPECT_EQ(ActorPool[Find(KindEffect, 1)].Param2, 8);  // aimed
}

TEST_F(EnemyTest, HoppersJumpWheneverTheyStand) {
  PutPlayer();
  Actor& h = Enemy(20, 5, 600.0f, 300.0f);
  h.SpeedY = 7;
  h.FrameNo = 2;
  h.FrameTick = 3;
  h.JumpCount = 1;
  Run(20, 3);
  EXPECT_EQ(h.VelY, 0.0f);
  h.JumpCount = 0;
  Run(20, 4);
  EXPECT_EQ(h.VelY, -7.0f);
  EXPECT_EQ(h.JumpCount, 1);
  EXPECT_EQ(h.FrameNo, 0);
  EXPECT_EQ(h.FrameTick, 0);
}

TEST_F(EnemyTest, PouncerJumpsOnlyWhileThePlayerIsNear) {
  const float dx[] = {99.5f, -99.5f, 100.0f};
  const float velY[] = {-10.0f, -10.0f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    PutPlayer(640.0f + dx[i], 400.0f);
    Actor& e = Enemy(20, 23, 624.0f, 384.0f);
    e.JumpCount = 0;
    Run(20, 9);
    EXPECT_EQ(e.VelY, velY[i]) << dx[i];
  }
}

// The leaper runs through real stage frames: the terrain step sets its Timer to -1 on landing.
TEST_F(EnemyTest, LeaperLandingStartsTheNextLeapOnTheFollowingFrame) {
  PutPlayer(200.0f, 600.0f);
  Frame(KindEnemy, 30, 0, 32, 32, 0, 0, 1, 1.0f).FrameTerrain = 1;
  BlockTable[0] = Block{0.0f, 500.0f, 1280.0f, 532.0f, 0.0f, 160, 4, 1, 1, 0, 0, 0, 1, 0};
  BlockCount = 1;
  Actor& e = Enemy(20, 30, 900.0f, 468.0f);  // standing on the block
  e.Gravity = 1.0f;
  e.Facing = 1;
  e.Timer = -1;  // the stage frame makes it 0
  UpdateStage();
  EXPECT_EQ(e.VelX, -4.0f);  // 4 to the right
  EXPECT_EQ(e.VelY, -4.0f);
  int landedAt = 0;
  for (int f = 1; f < 60 && landedAt == 0; ++f) {
    UpdateStage();
    if (e.Timer == -1) landedAt = f;
  }
  ASSERT_GT(landedAt, 0) << "it never landed";
  EXPECT_EQ(e.Bottom[0], 500.0f);
  UpdateStage();
  EXPECT_EQ(e.Timer, 0);
  EXPECT_EQ(e.VelX, -4.0f);
  EXPECT_EQ(e.VelY, -4.0f);
}

TEST_F(EnemyTest, TwoRingJumpersShareTheCountAndTheRestoreGoesToWhoeverSeesThirty) {
  PutPlayer();
  Frame(KindEnemy, 50, 0, 32, 32, 3);
  Actor& hanging = Enemy(20, 50, 600.0f, 300.0f);
  Actor& other = Enemy(21, 50, 700.0f, 300.0f);
  hanging.Gravity = 0.0f;
  other.Gravity = 0.0f;
  other.VelY = 3.0f;
  other.VelX = 2.0f;
  RingJumperCount = 28;
  RingJumperVelX = 5;
  Run(20, 40);
  Run(21, 40);  // both hold still while the count is under 30
  EXPECT_EQ(hanging.VelX, 0.0f);
  EXPECT_EQ(other.VelX, 0.0f);
  EXPECT_EQ(RingJumperCount, 30);
  Run(20, 41);
  EXPECT_EQ(hanging.Gravity, 1.0f);
  EXPECT_EQ(hanging.VelX, 5.0f);
  hanging.Gravity = 0.0f;
  RingJumperCount = 29;
  Run(20, 42);  // 29: the hanging one stays
  Run(21, 42);  // 30: the other one takes the restore
  EXPECT_EQ(hanging.Gravity, 0.0f);
  EXPECT_EQ(hanging.VelX, 0.0f);
  EXPECT_EQ(other.Gravity, 1.0f);
  EXPECT_EQ(other.VelX, 5.0f);
  EXPECT_EQ(RingJumperCount, 31);

  // On the ground it jumps at -10 with its table speed, unsigned by its facing.
  other.JumpCount = 0;
  other.Facing = 1;
  Run(21, 43);
  EXPECT_EQ(other.VelY, -10.0f);
  EXPECT_EQ(other.VelX, 3.0f);
}

TEST_F(EnemyTest, RingJumperAtTheTopOfAJumpMayHangAndFireEight) {
  PutPlayer();
  Frame(KindEffect, 1, 0, 8, 8);
  Actor& e = Enemy(20, 50, 600.0f, 300.0f);
  int tries = 0;
  for (; tries < 200 && Count(KindEffect, 1) == 0; ++tries) {
    e.VelY = 0.0f;
    e.VelX = 3.7f;
    e.Gravity = 1.0f;
    RingJumperCount = 31;
    Run(20, 50 + tries);
  }
  ASSERT_LT(tries, 200) << "one in six should fire";
  EXPECT_EQ(e.Gravity, 0.0f);
  EXPECT_EQ(RingJumperVelX, 3);
  EXPECT_EQ(RingJumperCount, 1);
  EXPECT_EQ(Count(KindEffect, 1), 8);
  for (int k = 0; k < 8; ++k) {
    const Actor& s = ActorPool[8 + k];
    EXPECT_EQ(s.Param2, k);
    EXPECT_EQ(s.Left[0], 606.0f);
    EXPECT_EQ(s.Top[0], 302.0f);
  }
}

TEST_F(EnemyTest, ChargerDashesOnceThePlayerIsCloseOnItsLeftOrAnywhereRight) {
  struct Case {
    float playerCx;
    float velX;
  };
  // The charger's centre is at x 640; its table speed 2.
  const Case cases[] = {{540.0f, 2.0f}, {540.5f, 8.0f}, {900.0f, 8.0f}, {100.0f, 2.0f}};
  for (const Case& c : cases) {
    PutPlayer(c.playerCx, 400.0f);
    Actor& e = Enemy(20, 15, 624.0f, 384.0f);
    e.VelX = 2.0f;
    Run(20, 5);
    EXPECT_EQ(e.VelX, c.velX) << c.playerCx;
    // Once dashing it keeps the dash wherever she goes.
    ActorPool[0].CenterX[0] = -3000.0f;
    Run(20, 6);
    EXPECT_EQ(e.VelX, c.velX) << c.playerCx;
  }
}

TEST_F(EnemyTest, CeilingDropperFallsOnlyFromAnAnimationWithoutGravity) {
  Frame(KindEnemy, 25, 0, 32, 32);
  Frame(KindEnemy, 25, 1, 32, 32, 0, 0, 1, 1.0f);
  PutPlayer(700.0f, 400.0f);
  Actor& e = Enemy(20, 25, 624.0f, 100.0f);
  e.FrameNo = 1;
  Run(20, 3);
  EXPECT_EQ(e.Gravity, 1.0f);
  EXPECT_EQ(e.Anime, 1);
  EXPECT_EQ(e.FrameNo, 0);
  e.Gravity = 0.25f;
  Run(20, 4);  // animation 1 falls by itself: no second trigger
  EXPECT_EQ(e.Gravity, 0.25f);

  AnimeTable[KindEnemy][25][0][0].FrameGravity = 0.5f;
  Actor& held = Enemy(21, 25, 624.0f, 100.0f);
  held.Gravity = 0.5f;
  Run(21, 3);
  EXPECT_EQ(held.Anime, 0);
  EXPECT_EQ(held.Gravity, 0.5f);
}

TEST_F(EnemyTest, SleeperWakesWithItsAwakeLifeAndSpeedAndHopsOnLanding) {
  Frame(KindEnemy, 39, 1, 32, 32, 5, -9, 6);
  PutPlayer(800.0f, 400.0f);
  Actor& e = Enemy(20, 39, 624.0f, 384.0f);  // 160 away: asleep
  e.Facing = 1;
  e.JumpCount = 0;
  Run(20, 3);
  EXPECT_EQ(e.Anime, 0);
  EXPECT_EQ(e.VelY, 0.0f);
  ActorPool[0].CenterX[0] = 789.5f;  // 149.5 away
  Run(20, 4);
  EXPECT_EQ(e.Anime, 1);
  EXPECT_EQ(e.Life, 6);
  EXPECT_EQ(e.VelX, -5.0f);  // walks right
  EXPECT_EQ(e.JumpCount, 1);
  EXPECT_EQ(e.VelY, 0.0f);  // woken in the air
  e.JumpCount = 0;
  Run(20, 5);
  EXPECT_EQ(e.VelY, -9.0f);
  EXPECT_EQ(e.JumpCount, 1);
}

TEST_F(EnemyTest, FloaterStopsThenRecoilsFromEachShot) {
  Frame(KindEffect, 34, 0, 8, 8);
  PutPlayer(830.0f, 400.0f);
  Actor& e = Enemy(20, 40, 624.0f, 384.0f);  // 190 away
  e.VelX = 2.0f;
  e.VelY = 1.0f;
  Run(20, 49);
  EXPECT_EQ(e.Anime, 1);
  EXPECT_NEAR(e.VelX, 0.03f, 1e-6f);
  EXPECT_NEAR(e.VelY, -0.475f, 1e-6f);
  e.VelX = e.VelY = 0.0f;
  Run(20, 50);
  EXPECT_EQ(Count(KindEffect, 34), 1);
  EXPECT_NEAR(e.VelX, -2.37f, 1e-5f);
  EXPECT_NEAR(e.VelY, -1.775f, 1e-5f);
  const Actor& shot = ActorPool[Find(KindEffect, 34)];
  EXPECT_EQ(shot.Left[0], 640.0f);
  EXPECT_EQ(shot.Top[0], 400.0f);
}

TEST_F(EnemyTest, RearGunnerWaitsForThePlayerToPassThenShootsAtHerBack) {
  Frame(KindEffect, 38, 0, 8, 8);
  PutPlayer(800.0f, 400.0f);
  Actor& e = Enemy(20, 45, 524.0f, 384.0f);  // her Left 784 is 260 past its Left
  ActorPool[0].Left[0] = 774.0f;             // 250: not yet
  Run(20, 30);
  EXPECT_EQ(e.Anime, 0);
  EXPECT_EQ(e.Facing, 1);
  ActorPool[0].Left[0] = 774.5f;
  Run(20, 31);
  EXPECT_EQ(e.Anime, 1);
  EXPECT_EQ(e.Timer, 0);
  Run(20, 9);
  EXPECT_EQ(e.Anime, 1);
  Run(20, 10);
  EXPECT_EQ(e.Anime, 2);
  EXPECT_EQ(Count(KindEffect, 38), 0);
  for (int t = 11; t <= 60; ++t) Run(20, t);
  EXPECT_EQ(Count(KindEffect, 38), 3);  // at 20, 40 and 60
  const Actor& shot = ActorPool[Find(KindEffect, 38)];
  EXPECT_EQ(shot.Left[0], 532.0f);
  EXPECT_EQ(shot.Facing, 1);
}

TEST_F(EnemyTest, ChasersAimAtThePlayer) {
  // Her centre 300 to the right of the enemy's and 400 below it: cos 0.6, sin 0.8.
  PutPlayer(940.0f, 800.0f);
  Actor& seeker = Enemy(20, 16, 624.0f, 384.0f);
  seeker.Speed = 5;
  Run(20, 7);
  EXPECT_NEAR(seeker.VelX, -3.0f, 1e-5f);
  EXPECT_NEAR(seeker.VelY, 4.0f, 1e-5f);

  // The darter aims once, each component off by at most 20 degrees.
  Actor& darter = Enemy(21, 14, 624.0f, 384.0f);
  darter.Speed = 5;
  darter.VelX = 1.0f;
  Run(21, 1);
  EXPECT_EQ(darter.VelX, 1.0f);
  Run(21, 0);
  double a = std::atan2(400.0, 300.0);
  double err = 20.0 * 0.017444444444444446;
  double x = -darter.VelX / 5.0, y = darter.VelY / 5.0;
  EXPECT_GE(x, std::cos(a + err) - 1e-6);
  EXPECT_LE(x, std::cos(a - err) + 1e-6);
  EXPECT_GE(y, std::sin(a - err) - 1e-6);
  EXPECT_LE(y, std::sin(a + err) + 1e-6);
}

TEST_F(EnemyTest, TheDarterDrawsTheErrorOfEachComponentSeparately) {
  // She is straight to its right, so the aim angle is 0: VelX = -cos(e1)·Speed and
  // VelY = sin(e2)·Speed, e1 and e2 being the first and second draw of RandomUpTo (40) - 20
  // degrees.
  PutPlayer(940.0f, 400.0f);
  const double degree = 0.017444444444444446;
  int differing = 0;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    KitSeedRandom(seed);
    const int d1 = RandomUpTo(40), d2 = RandomUpTo(40);
    differing += d1 != d2;
    KitSeedRandom(seed);
    Actor& darter = Enemy(21, 14, 624.0f, 384.0f);  // centre (640, 400)
    darter.Speed = 5;
    Run(21, 0);
    EXPECT_NEAR(darter.VelX, -std::cos((d1 - 20) * degree) * 5.0, 1e-5) << "seed " << seed;
    EXPECT_NEAR(darter.VelY, std::sin((d2 - 20) * degree) * 5.0, 1e-5) << "seed " << seed;
  }
  EXPECT_GT(differing, 0) << "some seed draws two different errors";
}

TEST_F(EnemyTest, LungerFacingRightBacksOffLeftThenLungesRight) {
  PutPlayer();
  Actor& e = Enemy(20, 38, 600.0f, 300.0f);
  e.Facing = 1;
  Run(20, 0);
  EXPECT_EQ(e.VelX, 3.0f);  // moves left at 3
  EXPECT_GE(e.VelY, -5.0f);
  EXPECT_LE(e.VelY, 3.0f);
  float velY = e.VelY;
  for (int t = 1; t < 20; ++t) Run(20, t);
  EXPECT_EQ(e.VelX, 3.0f);
  EXPECT_EQ(e.VelY, velY);
  Run(20, 20);
  EXPECT_EQ(e.VelX, -12.0f);  // right at 12
  EXPECT_GE(e.VelY, -2.0f);
  EXPECT_LE(e.VelY, 2.0f);
  Actor& left = Enemy(21, 38, 600.0f, 300.0f);
  Run(21, 0);
  EXPECT_EQ(left.VelX, -3.0f);
  Run(21, 20);
  EXPECT_EQ(left.VelX, 12.0f);
}

TEST_F(EnemyTest, HomingSwimmerIsHeldToEightFromItsEleventhFrame) {
  PutPlayer(940.0f, 800.0f);  // cos 0.6, sin 0.8 from the swimmer
  Actor& e = Enemy(20, 42, 624.0f, 384.0f);
  e.VelX = -20.0f;
  e.VelY = 1.0f;
  Run(20, 10);
  EXPECT_NEAR(e.VelX, -20.6f, 1e-5f);
  EXPECT_NEAR(e.VelY, 1.8f, 1e-5f);
  e.VelX = -20.0f;
  Run(20, 11);
  EXPECT_EQ(e.VelX, -8.0f);
  e.VelX = -7.0f;
  e.VelY = 7.5f;
  Run(20, 12);
  EXPECT_NEAR(e.VelX, -7.6f, 1e-5f);
  EXPECT_EQ(e.VelY, 8.0f);
  ActorPool[0].Life = 0;  // a fallen player is no longer chased
  e.VelX = -20.0f;
  Run(20, 5);
  EXPECT_EQ(e.VelX, -20.0f);
}

TEST_F(EnemyTest, HeightTrackerClimbsOrSinksToThePlayer) {
  struct Case {
    float playerCy;
    int anime;
    float velY;
  };
  // Its centre is at y 400.
  const Case cases[] = {
      {416.5f, 2, 2.0f}, {416.0f, 0, 0.0f}, {384.0f, 0, 0.0f}, {383.5f, 1, -2.0f}};
  for (const Case& c : cases) {
    PutPlayer(900.0f, c.playerCy);
    Actor& e = Enemy(20, 49, 624.0f, 384.0f);
    e.VelY = 5.0f;
    Run(20, 3);
    EXPECT_EQ(e.Anime, c.anime) << c.playerCy;
    EXPECT_EQ(e.VelY, c.velY) << c.playerCy;
  }
}

TEST_F(EnemyTest, EscortKeepsPaceTurnsAtFiftyAndFiresAVolleyPastIt) {
  Frame(KindEffect, 45, 0, 8, 8);
  Actor& p = PutPlayer(600.0f, 200.0f);
  p.VelX = 4.0f;
  Actor& e = Enemy(20, 56, 624.0f, 384.0f);  // centre (640, 400)
  EscortCount = 50;
  Run(20, 3);
  EXPECT_EQ(e.VelY, -4.0f);  // toward her, she is higher
  EXPECT_EQ(e.VelX, -4.0f);  // matches her walk
  EXPECT_EQ(EscortCount, 51);
  Run(20, 99);
  EXPECT_EQ(Count(KindEffect, 45), 4);
  EXPECT_EQ(e.VelY, 0.0f);
  EXPECT_EQ(EscortCount, 1);
  const Actor& last = ActorPool[Find(KindEffect, 45, 11)];
  EXPECT_EQ(last.Left[0], 640.0f);
  EXPECT_EQ(last.Top[0], 426.0f);
  p.CenterX[0] = 239.5f;  // more than 400 to its left
  Run(20, 100);
  EXPECT_EQ(e.VelX, 0.0f);
}

TEST_F(EnemyTest, EscortTurnsBackAtTheEdgesOfItsBandElseTowardHer) {
  // The band is 128 .. ScreenH - 256 = 464 by its centre. Outside it the escort turns back
  // whatever her height; on its edges it turns toward her.
  const struct {
    float centreY;
    float herY;
    float velY;
  } cases[] = {
      {464.5f, 600.0f, -4.0f}, {464.0f, 600.0f, 4.0f}, {128.0f, 50.0f, -4.0f},
      {127.5f, 50.0f, 4.0f},   {300.0f, 50.0f, -4.0f}, {300.0f, 600.0f, 4.0f},
  };
  for (const auto& c : cases) {
    PutPlayer(600.0f, c.herY);
    Enemy(20, 56, 624.0f, c.centreY - 16.0f);
    EscortCount = 50;
    EXPECT_EQ(Run(20, 3).VelY, c.velY) << "centre " << c.centreY << ", hers " << c.herY;
  }
}

TEST_F(EnemyTest, EscortDestroysItselfAtTimer2400WithFloatingSpheres) {
  Frame(KindEffect, 11, 1, 8, 8);
  PutPlayer();
  Actor& e = Enemy(20, 56, 624.0f, 384.0f);
  e.SphereCount = 3;
  e.PlacementRow = 999;
  Run(20, 2399);
  EXPECT_GT(e.Life, 0);
  Run(20, 2400);
  EXPECT_LE(e.Life, 0);
  EXPECT_EQ(Count(KindEffect, 11, 1), 3);  // 3 + player level 1 - 1
}

}  // namespace
