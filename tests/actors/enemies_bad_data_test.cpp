// Broken or missing data never crashes an enemy: empty animation rows, a full pool, a satellite
// without its boss, a triangle whose corners are gone.
#include <cstring>

#include "actors/enemies_fixture.h"

namespace {

TEST_F(EnemyTest, EveryEnemyRunsOnEmptyAnimationRowsAndStrayAnimationNumbers) {
  // No table at all: every box, speed, life and gravity reads 0.
  Erea = 0;
  Actor& p = PutPlayer(640.0f, 400.0f);
  const int animes[] = {0, 1, 3, 63, 64, -1, 100000};
  for (int anime : animes) {
    for (int subType = 0; subType < 64; ++subType) {
      Actor& e = Enemy(PlayerSlots + subType, subType, 600.0f + subType, 380.0f);
      e.Anime = anime;
      e.LinkSlot = anime;          // a corner whose owner slot is nonsense
      e.SiblingCount = anime;      // a satellite counted in a pool gone wrong
      e.Timer = subType * 7 - 30;  // any phase, the leaper's negative one too
    }
    for (int f = 0; f < 300; ++f) {
      // Hazards may strike her; the test is about the enemies, so she never falls.
      p.Life = 1000;
      PlayerDown = DeathTimer = 0;
      UpdateStage();
    }
    for (const Actor& a : ActorPool) {
      EXPECT_GE(a.Kind, KindFree) << anime;
      EXPECT_LE(a.Kind, KindSystemEffect) << anime;
    }
  }
}

TEST_F(EnemyTest, WakingIntoAMissingAnimationLeavesTheSleeperWithNoLife) {
  // The awake animation was never written: it wakes with its life of 0 and is gone.
  PutPlayer(700.0f, 400.0f);
  Actor& e = Enemy(20, 39, 624.0f, 384.0f);
  Run(20, 3);
  EXPECT_EQ(e.Anime, 1);
  EXPECT_EQ(e.Life, 0);
  EXPECT_EQ(e.VelX, 0.0f);
}

TEST_F(EnemyTest, WithNoFreeSlotEmittersAndSpawnersCreateNothingAndTouchNothing) {
  PutPlayer(900.0f, 400.0f);
  for (int s = PlayerSlots; s < ActorSlots; ++s) Put(s, KindItem, 3, 10.0f, 10.0f);
  struct Case {
    int subType;
    int timer;
  };
  // Each at a frame on which it would make something.
  const Case cases[] = {{10, 29}, {12, 109}, {21, 7},   {22, 155}, {33, 0},   {34, 0},   {35, 49},
                        {41, 0},  {43, 120}, {46, 19},  {47, 0},   {51, 100}, {52, 119}, {54, 89},
                        {55, 89}, {17, 119}, {19, 114}, {37, 96},  {56, 99},  {40, 50},  {45, 0}};
  static Actor before[ActorSlots];
  for (const Case& c : cases) {
    Actor& e = Enemy(300, c.subType, 624.0f, 384.0f);
    e.Anime = c.subType == 45 ? 2 : c.subType == 40 ? 1 : 0;
    EscortCount = 60;
    std::memcpy(before, ActorPool, sizeof before);
    Run(300, c.timer);
    EXPECT_EQ(std::memcmp(before, ActorPool, 300 * sizeof(Actor)), 0) << c.subType;
    EXPECT_EQ(std::memcmp(before + 301, ActorPool + 301, (ActorSlots - 301) * sizeof(Actor)), 0)
        << c.subType;
  }
}

// A corner that could not be made has no point of its own: it stays at 0, 0 as for any fresh
// owner.
TEST_F(EnemyTest, ATriangleOwnerWithNoRoomForItsCornersLeavesTheMissingPointAtZero) {
  PutPlayer(700.0f, 400.0f);
  for (int s = PlayerSlots; s < ActorSlots; ++s) Put(s, KindItem, 3, 10.0f, 10.0f);
  ActorPool[100] = Actor{};  // room for one corner
  Frame(KindEnemy, 28, 0, 16, 16, 0, 0, 2);
  Actor& owner = Enemy(300, 27, 600.0f, 384.0f);
  for (int t = 0; t <= 10; ++t) {
    Run(300, t);
    if (ActorPool[100].Kind == KindEnemy) Run(100, t);
  }
  ASSERT_EQ(ActorPool[100].SubType, 28);
  ActorPool[100].CenterX[0] = 400.0f;
  ActorPool[100].CenterY[0] = 200.0f;
  owner.CenterX[0] = 616.0f;
  owner.CenterY[0] = 400.0f;
  Run(300, 11);
  EXPECT_EQ(TriangleAge[300], 12);
  const int expected[3][2] = {{616, 400}, {400, 200}, {0, 0}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(TriangleCorners[300][k].X, expected[k][0]) << k;
    EXPECT_EQ(TriangleCorners[300][k].Y, expected[k][1]) << k;
  }
}

TEST_F(EnemyTest, ATriangleWhoseCornersWereFreedKeepsTheirLastPoints) {
  Frame(KindEnemy, 28, 0, 16, 16, 0, 0, 2);
  PutPlayer(700.0f, 400.0f);
  Actor& owner = Enemy(20, 27, 600.0f, 384.0f);
  for (int t = 0; t <= 12; ++t) Run(20, t);
  ASSERT_NE(TriangleCorners[20][0].X, 0);
  const CornerPoint shown[2] = {TriangleCorners[20][1], TriangleCorners[20][2]};
  // The corners vanish without their last run (a new stage, a frozen pool).
  ActorPool[8] = Actor{};
  ActorPool[9] = Actor{};
  owner.CenterX[0] = 300.0f;
  owner.CenterY[0] = 500.0f;
  Run(20, 13);
  EXPECT_EQ(TriangleCorners[20][0].X, 300);
  EXPECT_EQ(TriangleCorners[20][0].Y, 500);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(TriangleCorners[20][1 + k].X, shown[k].X) << k;
    EXPECT_EQ(TriangleCorners[20][1 + k].Y, shown[k].Y) << k;
  }
  // A corner whose owner's slot now holds something else strikes nothing there.
  ActorPool[20] = Actor{};
  Put(20, KindItem, 1, 0.0f, 0.0f);
  Actor& orphan = Enemy(30, 28, 100.0f, 100.0f);
  orphan.LinkSlot = 20;
  orphan.Life = 0;
  Run(30, 40);
  EXPECT_EQ(ActorPool[20].Life, 1);
  EXPECT_EQ(orphan.LinkSlot, 0);
}

TEST_F(EnemyTest, ASatelliteWithoutItsBossStaysPut) {
  PutPlayer();
  Put(8, KindBoss, 5, 900.0f, 300.0f);  // the first form is not the one it rides on
  Actor& s = Enemy(20, 57, 100.0f, 200.0f);
  s.SiblingCount = 2;
  Run(20, 3);
  EXPECT_EQ(s.Left[0], 100.0f);
  EXPECT_EQ(s.Top[0], 200.0f);
  EXPECT_GT(s.Life, 0);
}

}  // namespace
