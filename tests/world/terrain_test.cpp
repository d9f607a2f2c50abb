#include "world/terrain.h"

#include "data/asset_catalogue.h"
#include "stage/stage_frame.h"
#include "stage/stage_setup.h"
#include "world/world_fixture.h"

namespace {

class TerrainTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Frame(KindPlayer, 0, 0, 30, 40);
    AnimeTable[KindEnemy][5][0][0].FrameTerrain = 1;
  }
  // One probe of the actor in `slot` at (px, py) with displacements (dx, dy).
  static void Probe(int slot, float px, float py, float& dx, float& dy) {
    LoopIndex2 = slot;
    ProbeBlocks(px, py, dx, dy);
  }
};

TEST_F(TerrainTest, OverlapComparesTruncatedEdgesAndTouchingIsNotOverlapping) {
  struct Case {
    float bLeft;
    int expected;
  } cases[] = {
      {10.2f, 0},  // a.Right 10.9 and b.Left 10.2 both truncate to 10
      {10.0f, 0},  // shared edge
      {9.9f, 1},
      {-10.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bLeft);
    Put(1, KindPlayer, 0, 0.0f, 0.0f, 10.9f, 10.0f);
    Put(2, KindEnemy, 0, c.bLeft, 5.0f, 20.0f, 20.0f);
    EXPECT_EQ(ActorsOverlap(1, 2), c.expected);
    EXPECT_EQ(ActorsOverlap(2, 1), c.expected);
  }
  // Truncation goes toward zero: a box ending at 0.5 only touches one starting at -0.5.
  Put(1, KindPlayer, 0, -10.0f, 0.0f, 10.5f, 10.0f);
  Put(2, KindEnemy, 0, -0.5f, 0.0f, 10.0f, 10.0f);
  EXPECT_EQ(ActorsOverlap(1, 2), 0);
}

TEST_F(TerrainTest, ProbePointsOnABlockEdgeHit) {
  Wall(0, 100, 200, 164, 232);
  const float points[][2] = {{100, 200}, {164, 232}, {100, 232}, {164, 200}, {130, 216}};
  for (const auto& pt : points) {
    Actor& p = Put(0, KindPlayer, 0, 0, 0, 30, 40);
    p.JumpCount = 1;
    float dx = 0.0f, dy = 1.0f;
    Probe(0, pt[0], pt[1] - 1.0f, dx, dy);
    EXPECT_EQ(p.JumpCount, 0) << pt[0] << "," << pt[1];
  }
  Actor& p = Put(0, KindPlayer, 0, 0, 0, 30, 40);
  p.JumpCount = 1;
  float dx = 0.0f, dy = 1.0f;
  Probe(0, 164.01f, 231.0f, dx, dy);
  EXPECT_EQ(p.JumpCount, 1);
  BlockTable[0].Solid = 2;  // only Solid 1 is terrain
  Probe(0, 130.0f, 215.0f, dx, dy);
  EXPECT_EQ(p.JumpCount, 1);
}

TEST_F(TerrainTest, OverlappingBlocksResolveByRecordOrderWhereverTheyLie) {
  // Far apart, wide and narrow, so the lookup the world step uses meets several columns.
  Wall(3, -30000, 0, -29000, 8);
  Wall(4, 30000, 0, 31000, 8);
  for (int lowerIsSlippery = 0; lowerIsSlippery < 2; ++lowerIsSlippery) {
    Wall(0, 0, 300, 1280, 332, lowerIsSlippery ? 10 : 1);   // the whole floor
    Wall(1, 100, 300, 140, 332, lowerIsSlippery ? 1 : 10);  // a tile lying on it
    Actor& p = Put(0, KindPlayer, 0, 101, 258, 30, 40);
    p.VelY = 4.0f;
    WorldStep();
    EXPECT_EQ(p.OnSlipBlock, lowerIsSlippery);
    EXPECT_FLOAT_EQ(p.Bottom[0], 300.0f);
  }
}

TEST_F(TerrainTest, PlayerLandsAndAHurtPlayerGetsBackUp) {
  Wall(0, 0, 300, 400, 332, 10);
  Actor& p = Put(0, KindPlayer, 0, 100, 250, 30, 40);
  p.JumpCount = 2;
  p.Action = 8;
  p.VelY = 15.0f;
  WorldStep();
  EXPECT_FLOAT_EQ(p.Bottom[0], 300.0f);
  EXPECT_FLOAT_EQ(p.Top[0], 260.0f);
  EXPECT_FLOAT_EQ(p.VelY, 0.0f);
  EXPECT_EQ(p.JumpCount, 0);
  EXPECT_EQ(p.Action, 0);
  EXPECT_EQ(p.OnSlipBlock, 1);

  BlockTable[0].Type = 1;
  p.Action = 21;
  p.VelY = 2.0f;
  WorldStep();
  EXPECT_EQ(p.Action, 0);
  EXPECT_EQ(p.OnSlipBlock, 0);
}

TEST_F(TerrainTest, LandingByKind) {
  Frame(KindEnemy, 29, 0, 20, 20);
  Frame(KindEnemy, 30, 0, 20, 20);
  AnimeTable[KindEnemy][29][0][0].FrameTerrain = 1;
  AnimeTable[KindEnemy][30][0][0].FrameTerrain = 1;
  Wall(0, 0, 300, 1280, 332);
  struct Case {
    int kind;
    int subType;
    float velY;  // after the step
    int jumpCount;
    int action;
    int timer;
  } cases[] = {
      {KindEnemy, 5, 0.0f, 0, 0, 5},   {KindEnemy, 29, -4.0f, 1, 3, 5},
      {KindEnemy, 30, 0.0f, 0, 3, -1}, {KindBoss, 1, 0.0f, 0, 3, 5},
      {KindItem, 0, 0.0f, 0, 3, 5},    {KindEffect, 22, -4.0f, 1, 3, 5},
      {KindEffect, 7, 4.0f, 1, 3, 5},  // not a terrain actor: falls through
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.subType);
    std::memset(ActorPool, 0, sizeof ActorPool);
    Actor& a = Put(8, c.kind, c.subType, 100, 278, 20, 20);
    a.VelY = 4.0f;
    a.JumpCount = 1;
    a.Action = 3;
    a.Timer = 5;
    WorldStep();
    EXPECT_FLOAT_EQ(a.VelY, c.velY);
    EXPECT_EQ(a.JumpCount, c.jumpCount);
    EXPECT_EQ(a.Action, c.action);
    EXPECT_EQ(a.Timer, c.timer);
  }
}

TEST_F(TerrainTest, HeadBumpPutsTheTopUnderTheBlock) {
  Frame(KindEnemy, 29, 0, 20, 24);
  AnimeTable[KindEnemy][29][0][0].FrameTerrain = 1;
  Wall(0, 0, 100, 400, 132);
  Actor& p = Put(0, KindPlayer, 0, 100, 140, 30, 40);
  p.VelY = -10.0f;
  Actor& e = Put(8, KindEnemy, 29, 200, 140, 20, 24);
  e.VelY = -10.0f;
  WorldStep();
  EXPECT_FLOAT_EQ(p.Top[0], 133.0f);
  EXPECT_FLOAT_EQ(p.Bottom[0], 174.0f);  // top + frame height + 1
  EXPECT_FLOAT_EQ(p.VelY, 0.0f);
  EXPECT_FLOAT_EQ(e.VelY, 10.0f);  // bounces off the ceiling
  EXPECT_FLOAT_EQ(e.Top[0], 143.0f);
}

TEST_F(TerrainTest, PlayerIsStoppedByWalls) {
  Wall(0, 500, 0, 564, 720);
  Actor& p = Put(0, KindPlayer, 0, 466, 300, 30, 40);
  p.VelX = 6.0f;
  WorldStep();
  EXPECT_FLOAT_EQ(p.Left[0], 475.0f);
  EXPECT_FLOAT_EQ(p.Right[0], 505.0f);
  EXPECT_FLOAT_EQ(p.VelX, 0.0f);

  Put(0, KindPlayer, 0, 568, 300, 30, 40).VelX = -6.0f;
  WorldStep();
  EXPECT_FLOAT_EQ(ActorPool[0].Left[0], 565.0f);
  EXPECT_FLOAT_EQ(ActorPool[0].VelX, 0.0f);
}

TEST_F(TerrainTest, EnemyTurnsAtAWallAndWalksBackAtItsSpeed) {
  Frame(KindEnemy, 5, 0, 20, 20);
  Wall(0, 0, 0, 100, 720);
  Actor& e = Put(8, KindEnemy, 5, 102, 300, 20, 20);
  e.VelX = 3.0f;  // walking left
  WorldStep();
  EXPECT_EQ(e.Facing, 1);
  EXPECT_EQ(e.Bounced, 3);
  // In this frame it closes the gap to the wall's right edge, as the game always did.
  EXPECT_FLOAT_EQ(e.Left[0], 104.0f);
  EXPECT_FLOAT_EQ(e.VelX, -3.0f);
  e.Bounced = 0;  // the stage frame clears it
  WorldStep();
  EXPECT_FLOAT_EQ(e.Left[0], 107.0f);
  EXPECT_FLOAT_EQ(e.VelX, -3.0f);
}

TEST_F(TerrainTest, SlowEnemyAtAWallKeepsItsSignFlips) {
  Wall(0, 0, 0, 100, 720);
  Actor& e = Put(8, KindEnemy, 5, 100.5f, 300, 20, 20);
  e.VelX = 0.75f;
  float dy = 0.0f;
  Probe(8, 100.5f, 310.0f, e.VelX, dy);
  // Under a pixel: Bounced stays 0, so the gap value is negated back on the way out.
  EXPECT_EQ(e.Bounced, 0);
  EXPECT_EQ(e.Facing, 1);
  EXPECT_FLOAT_EQ(e.VelX, 0.5f);
  // A probe that hits nothing hands the displacement back unchanged.
  e.VelX = 2.0f;
  Probe(8, 500.0f, 310.0f, e.VelX, dy);
  EXPECT_FLOAT_EQ(e.VelX, 2.0f);
  // While Bounced is set, later probes no longer negate.
  e.Bounced = -2;
  e.VelX = 2.0f;
  Probe(8, 97.0f, 310.0f, e.VelX, dy);
  EXPECT_FLOAT_EQ(e.VelX, -0.5f);
}

TEST_F(TerrainTest, CarryFollowsTheBlockPhase) {
  struct Case {
    int angle;
    int carry;
  } cases[] = {{10, 3}, {179, 3}, {180, -3}, {359, -3}, {360, 3}, {-30, 3}, {-200, 3}};
  for (const Case& c : cases) {
    Block& k = Wall(0, 0, 300, 400, 332);
    k.MoveSpeed = 3.7f;
    k.Angle = c.angle;
    Actor& p = Put(0, KindPlayer, 0, 100, 261, 30, 40);
    float dx = 0.0f, dy = 1.0f;
    Probe(0, 101.0f, 300.0f, dx, dy);
    EXPECT_EQ(p.CarryX, c.carry) << c.angle;
  }
}

TEST_F(TerrainTest, ScrollingMovesTheWorldPastThePlayer) {
  ScrollX = 1000.0f;
  ScrollLimitLeft = 750;
  ScrollLimitRight = 5000;
  Actor& p = Put(0, KindPlayer, 0, 600, 100, 30, 40);
  p.VelX = 4.0f;
  p.CarryX = 1;
  Actor& e = Put(8, KindEnemy, 7, 900, 100, 20, 20);
  e.VelX = 2.0f;
  Actor& hud = Put(9, KindSystemEffect, 0, 300, 600, 20, 20);
  Actor& frozen = Put(10, KindEnemy, 7, 700, 100, 20, 20);
  frozen.Freeze = 1;
  Block& moving = Wall(0, 2000, 600, 2064, 632);
  Block& pinned = Wall(1, 100, 650, 164, 682);
  pinned.Cells = 0;
  WorldStep();
  EXPECT_FLOAT_EQ(p.Left[0], 600.0f);
  EXPECT_FLOAT_EQ(e.Left[0], 893.0f);  // own 2 plus the world's 5
  EXPECT_FLOAT_EQ(hud.Left[0], 300.0f);
  EXPECT_FLOAT_EQ(frozen.Left[0], 700.0f);
  EXPECT_FLOAT_EQ(moving.Left, 1995.0f);
  EXPECT_FLOAT_EQ(moving.Right, 2059.0f);
  EXPECT_FLOAT_EQ(pinned.Left, 100.0f);
  EXPECT_FLOAT_EQ(ScrollX, 1005.0f);
}

TEST_F(TerrainTest, OutsideTheScrollRangeThePlayerWalksOnTheScreen) {
  struct Case {
    float scrollX;
    int limitRight;
    float velX;
  } cases[] = {
      {767.0f, 0, 5.0f},      // a boss arena never scrolls
      {749.0f, 5000, -3.0f},  // walking left below the left limit
      {4998.0f, 5000, 3.5f},  // the look-ahead passes the right limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrollX);
    ScrollX = c.scrollX;
    ScrollLimitLeft = 750;
    ScrollLimitRight = c.limitRight;
    Actor& p = Put(0, KindPlayer, 0, 600, 100, 30, 40);
    p.VelX = c.velX;
    p.CarryX = 2;  // no carry on a fixed frame
    Block& k = Wall(0, 2000, 600, 2064, 632);
    WorldStep();
    EXPECT_FLOAT_EQ(p.Left[0], 600.0f + c.velX);
    EXPECT_FLOAT_EQ(k.Left, 2000.0f);
    EXPECT_FLOAT_EQ(ScrollX, c.scrollX + 2.0f + c.velX);  // still follows the player
  }
}

TEST_F(TerrainTest, AFrozenPlayerHoldsTheWorldAndTheScroll) {
  ScrollX = 1000.0f;
  ScrollLimitLeft = 750;
  ScrollLimitRight = 5000;
  Actor& p = Put(0, KindPlayer, 0, 600, 100, 30, 40);
  p.VelX = 4.0f;
  p.Freeze = 1;
  Actor& e = Put(8, KindEnemy, 7, 900, 100, 20, 20);
  e.VelX = 2.0f;
  Block& k = Wall(0, 2000, 600, 2064, 632);
  WorldStep();
  EXPECT_FLOAT_EQ(e.Left[0], 898.0f);
  EXPECT_FLOAT_EQ(k.Left, 2000.0f);
  EXPECT_FLOAT_EQ(ScrollX, 1000.0f);
}

TEST_F(TerrainTest, LightUpHappensOncePerAreaSelection) {
  LightUpX = 1000;
  ScrollX = 500.0f;
  Put(0, KindPlayer, 0, 500, 100, 30, 40);
  WorldStep();
  EXPECT_EQ(StageLit, 0);  // strictly beyond the point
  ScrollX = 500.5f;
  WorldStep();
  EXPECT_EQ(StageLit, 1);
  ASSERT_EQ(RevealSlot, 8);
  EXPECT_EQ(ActorPool[8].SubType, 50);
  EXPECT_FLOAT_EQ(ActorPool[8].Left[0], 1280.0f);
  EXPECT_EQ(ActorPool[8].Life, 1);

  // A lost try restarts the area lit; choosing the area again makes it dark.
  Erea = 1;
  SetUpStage();
  EXPECT_EQ(StageLit, 1);
  StartEreaDirect(1, 0);
  EXPECT_EQ(StageLit, 0);
  EXPECT_EQ(RevealSlot, 0);
  EXPECT_EQ(Lives, 3);
  EXPECT_EQ(Scene, SceneStage);
}

}  // namespace
