/*
 * Checks the stage frame by filling the shared actor pool, placement table and globals, calling
 * UpdateStage and reading them back; the player's action table is tested through PlayerActionStep
 * alone. Slot 0 holds the player or the intro's collector, and the first spawned actor is expected
 * in slot 8. State carries over from call to call, so the exact number of updates is part of each
 * test, and long timers start just short of their limit. Placement rows and the gate use world
 * positions, actors use screen positions, and ScrollX is the difference.
 */
#include "stage/stage_frame.h"

#include "world/spawn.h"
#include "world/world_fixture.h"

namespace {

class StageFrameTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Frame(KindPlayer, 0, 0, 30, 40);
  }
  // Player 1 standing somewhere harmless, so the intro pieces stay out of the way.
  static Actor& Player() { return Put(0, KindPlayer, 0, 100, 100, 30, 40); }
  // Starts at slot 8, so the player or collector in slot 0 is not counted. An actor whose Life was
  // just set to 0 still counts until the next UpdateStage frees its slot.
  static int CountOf(int kind, int subType) {
    int n = 0;
    for (int s = 8; s < ActorSlots; ++s) {
      if (ActorPool[s].Kind == kind && ActorPool[s].SubType == subType) ++n;
    }
    return n;
  }
};

// Both windows exclude their ends. With ScrollX at 1000, a row comes out at a screen x strictly
// between 1280 and 1380 or between -400 and -300: 2281 gives 1281 and is created, 700 gives -300
// and is not.
TEST_F(StageFrameTest, EnemyRowsComeOutOnlyInsideTheirTwoWindows) {
  struct Case {
    int x;
    bool created;
  } cases[] = {
      {2280, false}, {2281, true}, {2379, true}, {2380, false},  // just beyond the right edge
      {1500, false},                                             // on the screen
      {600, false},  {601, true},  {699, true},  {700, false},   // behind the left edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Without clearing both tables, the enemy of the case before would still hold slot 8 and its
    // row would still be marked as spawned.
    std::memset(ActorPool, 0, sizeof ActorPool);
    std::memset(EnemyPlacement, 0, sizeof EnemyPlacement);
    Player();
    ScrollX = 1000.0f;
    // After x, y and subtype come Spawned, facing, sphere count and the group number, where 0
    // means no group.
    EnemyPlacement[5] = {c.x, 300, 7, 0, 1, 4, 0, 0};
    UpdateStage();
    EXPECT_EQ(EnemyPlacement[5].Spawned, c.created ? 1 : 0);
    EXPECT_EQ(ActorPool[8].Kind, c.created ? KindEnemy : KindFree);
    if (!c.created) continue;
    EXPECT_FLOAT_EQ(ActorPool[8].Left[0], c.x - 1000.0f);
    EXPECT_EQ(ActorPool[8].Facing, 1);
    EXPECT_EQ(ActorPool[8].PlacementRow, 5);
    EXPECT_EQ(ActorPool[8].SphereCount, 4);
  }
}

TEST_F(StageFrameTest, AGroupComesOutTogetherAndEndsThePassForTheFrame) {
  Player();
  ScrollX = 1000.0f;
  // The far members stay within the 500 pixels past the screen's edge that enemies may stray.
  EnemyPlacement[0] = {2700, 100, 7, 0, 0, 1, 3, 0};  // beyond the placement window
  EnemyPlacement[1] = {2300, 100, 7, 0, 0, 2, 3, 0};  // comes into view
  EnemyPlacement[2] = {2750, 100, 8, 2, 0, 3, 3, 0};  // defeated for good, back all the same
  EnemyPlacement[3] = {2310, 100, 9, 0, 0, 4, 0, 0};  // in view, waits for the next frame
  UpdateStage();
  EXPECT_EQ(EnemyPlacement[0].Spawned, 1);
  EXPECT_EQ(EnemyPlacement[1].Spawned, 1);
  EXPECT_EQ(EnemyPlacement[2].Spawned, 1);
  EXPECT_EQ(EnemyPlacement[3].Spawned, 0);
  EXPECT_EQ(CountOf(KindEnemy, 7) + CountOf(KindEnemy, 8), 3);
  // Each member is created from its own row.
  EXPECT_EQ(ActorPool[8].PlacementRow, 1);
  // Row 1 triggers the group from screen x 1300 and takes slot 8; the others follow in row order,
  // so row 0 gets slot 9 at 2700 - 1000 = 1700 and row 2 gets slot 10.
  EXPECT_EQ(ActorPool[9].PlacementRow, 0);
  EXPECT_FLOAT_EQ(ActorPool[9].Left[0], 1700.0f);
  EXPECT_EQ(ActorPool[10].PlacementRow, 2);
  EXPECT_EQ(ActorPool[10].SphereCount, 3);
  // Row 3 was already in view at 1310, but the group ended the first pass before its turn.
  UpdateStage();
  EXPECT_EQ(EnemyPlacement[3].Spawned, 1);
}

TEST_F(StageFrameTest, FrozenActorsSkipTimerMovementAndBehaviour) {
  Player();
  Frame(KindItem, 0, 0, 10, 10, 0, 0, 0, 1.0f);
  SpawnActor(8, KindItem, 500.0f, 100.0f, 0, 0, 0, 0, 0);
  Actor& item = ActorPool[8];
  item.Freeze = 2;  // as a contact leaves it: held for the rest of this frame and the next
  // The contact's own frame is not run here, so of the two frames only the next one is seen: this
  // update is held, and the second one moves the item.
  UpdateStage();
  EXPECT_EQ(item.Timer, 0);
  EXPECT_FLOAT_EQ(item.VelY, 0.0f);
  UpdateStage();
  EXPECT_EQ(item.Timer, 1);
  EXPECT_FLOAT_EQ(item.VelY, 0.5f);
}

TEST_F(StageFrameTest, KeyFreezeHoldsEverythingButSystemEffectsUntilItRunsOut) {
  Actor& p = Player();
  Actor& enemy = Put(8, KindEnemy, 7, 500, 100, 10, 10);
  Actor& display = Put(9, KindSystemEffect, 3, 500, 100, 10, 10);
  KeyFreeze = 1;
  KeyFreezeTimer = 4;
  for (int frame = 1; frame <= 3; ++frame) {
    UpdateStage();
    EXPECT_EQ(enemy.Timer, 0) << frame;
    EXPECT_EQ(p.Freeze, 1) << frame;
    EXPECT_EQ(display.Timer, frame);
  }
  // The fourth update takes the timer of 4 to its end and releases the freeze before the actors
  // run, so the enemy already steps in this same frame.
  UpdateStage();
  EXPECT_EQ(KeyFreeze, 0);
  EXPECT_EQ(enemy.Timer, 1);
}

TEST_F(StageFrameTest, LostTryRestartsTheAreaOrEndsTheGame) {
  Player();
  PlayerDown = 1;
  // The limit is 180: the first update reaches 179 and changes nothing, the second takes the life.
  // Going from 0 to -1 ends the game, while 1 to 0 below still restarts the area.
  DeathTimer = 178;
  Lives = 0;
  UpdateStage();
  EXPECT_EQ(Scene, SceneStage);
  UpdateStage();
  EXPECT_EQ(Scene, SceneGameOver);
  EXPECT_EQ(Lives, -1);

  Scene = SceneStage;
  Player();
  PlayerDown = 1;
  DeathTimer = 179;
  Lives = 1;
  CarryOver = 1;
  UpdateStage();
  EXPECT_EQ(Scene, SceneStage);
  EXPECT_EQ(Lives, 0);
  EXPECT_EQ(CarryOver, 0);
  EXPECT_EQ(PlayerDown, 0);
  EXPECT_EQ(DeathTimer, 0);
  EXPECT_EQ(ActorPool[0].SubType, 48);  // the field starts again with its collector
  EXPECT_EQ(IntroRunning, 1);
}

TEST_F(StageFrameTest, ClearedAreaEndsAfter180FramesOnlyIfThePlayerLives) {
  Actor& p = Player();
  ClearKind = 1;
  ClearTimer = 178;
  UpdateStage();
  EXPECT_EQ(Scene, SceneStage);
  UpdateStage();
  EXPECT_EQ(Scene, SceneEreaClear);

  Scene = SceneStage;
  // The timer would reach 180 in this update, so only the player's lost life keeps the scene from
  // changing.
  p.Life = 0;
  ClearTimer = 179;
  UpdateStage();
  EXPECT_EQ(Scene, SceneStage);
}

TEST_F(StageFrameTest, LastBossDefeatRunsTheBannerThenBringsTheSecondForm) {
  Frame(KindBoss, 6, 0, 100, 100, 0, 0, 50);
  Frame(KindEnemy, 57, 0, 20, 20, 0, 0, 5);
  Actor& p = Player();
  p.Life = 3;
  // ClearKind 2 leads to the banner instead of the clear screen. The update that brings ClearTimer
  // to 180 also starts BannerTimer at 1.
  ClearKind = 2;
  ClearTimer = 179;
  UpdateStage();
  EXPECT_EQ(FinalBanner, 1);
  EXPECT_EQ(ClearKind, 0);
  EXPECT_EQ(BannerTimer, 1);
  // These 179 updates take BannerTimer from 1 to 180 with no boss yet; the one after them ends the
  // banner and spawns the boss with its four helpers.
  for (int i = 0; i < 179; ++i) UpdateStage();
  EXPECT_EQ(CountOf(KindBoss, 6), 0);
  UpdateStage();
  EXPECT_EQ(FinalBanner, 0);
  EXPECT_EQ(BannerTimer, 0);
  EXPECT_EQ(CountOf(KindBoss, 6), 1);
  EXPECT_EQ(CountOf(KindEnemy, 57), 4);
  EXPECT_FLOAT_EQ(ActorPool[8].Left[0], 1040.0f);
  EXPECT_FLOAT_EQ(ActorPool[8].Top[0], 320.0f);
}

TEST_F(StageFrameTest, DeadActorsAreClearedAtTheStartOfTheNextFrame) {
  Player();
  Actor& e = Put(8, KindEnemy, 7, 500, 100, 10, 10);
  e.Invincible = 1;
  e.BlinkTimer = 179;
  UpdateStage();
  EXPECT_EQ(e.Invincible, 1);
  UpdateStage();
  EXPECT_EQ(e.Invincible, 0);  // the blink lasts 181 frames
  EXPECT_EQ(e.BlinkTimer, 0);
  // Life at 0 does not free the slot by itself. The next UpdateStage does, and it wipes the
  // position history as well, not just the current entry.
  e.Life = 0;
  EXPECT_EQ(e.Kind, KindEnemy);
  UpdateStage();
  EXPECT_EQ(e.Kind, KindFree);
  EXPECT_FLOAT_EQ(e.Left[0], 0.0f);
  EXPECT_FLOAT_EQ(e.Left[15], 0.0f);
  EXPECT_EQ(e.Timer, 0);
}

TEST_F(StageFrameTest, IntroKeepsTwentySpheresAndThePlayerReplacesTheCollector) {
  Actor& collector = Put(0, KindEffect, 48, 560, 320, 40, 40);
  IntroRunning = 1;
  // Spheres held and spheres in flight are counted together: 17 + 2 is one short of twenty, so the
  // first update adds a piece, and 17 + 3 keeps the second from adding another.
  collector.SphereCount = 17;
  Put(8, KindEffect, 11, 300, 300, 8, 8);
  Put(9, KindEffect, 11, 400, 300, 8, 8);
  UpdateStage();
  EXPECT_EQ(CountOf(KindEffect, 11), 3);
  UpdateStage();
  EXPECT_EQ(CountOf(KindEffect, 11), 3);
  EXPECT_EQ(ActorPool[0].Kind, KindEffect);

  // The pieces in flight are removed so that 20 + 0 still makes twenty; the same update then puts
  // the player into the collector's slot.
  for (int s = 8; s < 11; ++s) ActorPool[s].Life = 0;
  collector.SphereCount = 20;
  UpdateStage();
  EXPECT_EQ(CountOf(KindEffect, 11), 0);
  EXPECT_EQ(ActorPool[0].Kind, KindPlayer);
  EXPECT_EQ(IntroRunning, 0);
  EXPECT_EQ(ActorPool[0].Facing, 1);
  EXPECT_FLOAT_EQ(ActorPool[0].Left[0], 562.0f);
}

TEST_F(StageFrameTest, CheckpointsFollowThePlayersWorldPosition) {
  // Her centre must lie strictly beyond the area's threshold; areas without a next restart
  // point stay where they are however far she goes.
  struct Threshold {
    int erea, from, worldX;
    bool passes;
  };
  const Threshold thresholds[] = {
      {0, 0, 16864, true},  {1, 0, 15500, true},  {2, 0, 16768, true},  {3, 0, 16992, true},
      {4, 0, 17888, true},  {4, 1, 28160, true},  {0, 1, 40000, false}, {3, 1, 40000, false},
      {4, 2, 40000, false}, {5, 0, 40000, false}, {9, 0, 40000, false},
  };
  for (const Threshold& t : thresholds) {
    SCOPED_TRACE("area " + std::to_string(t.erea) + " from " + std::to_string(t.from));
    // Runs the set-up again so that a row does not start from the checkpoint and scroll the row
    // before it left.
    SetUp();
    Erea = t.erea;
    Checkpoint = t.from;
    Player();  // centre x 115
    // Puts her centre exactly on the threshold: for 16864 the scroll is 16749, and 16749 + 115 =
    // 16864. The comparison is strict, so only the extra pixel below passes.
    ScrollX = static_cast<float>(t.worldX - 115);
    UpdateStage();
    EXPECT_EQ(Checkpoint, t.from) << "on the threshold";
    ScrollX += 1.0f;
    UpdateStage();
    EXPECT_EQ(Checkpoint, t.from + (t.passes ? 1 : 0)) << "one pixel beyond";
  }

  // Far to the right in area 4 the second test comes first: restart point 2 on the second frame.
  SetUp();
  // Her centre is at 30000 + 115 = 30115, beyond both 17888 and 28160, yet each update advances
  // the checkpoint by one step only.
  Erea = 4;
  Player();
  ScrollX = 30000.0f;
  UpdateStage();
  EXPECT_EQ(Checkpoint, 1);
  UpdateStage();
  EXPECT_EQ(Checkpoint, 2);
}

TEST_F(StageFrameTest, HistoriesShiftForLiveActorsAndTheLastBossTrailsOnlyWhileMoving) {
  Actor& p = Player();
  Actor& boss = Put(8, KindBoss, 6, 800, 300, 100, 100);
  UpdateStage();
  EXPECT_FLOAT_EQ(p.Left[1], 100.0f);
  EXPECT_FLOAT_EQ(boss.CenterX[1], 0.0f);  // standing still: no trail
  // The history is shifted after the movement: the boss goes from 800 to 798, entry 1 takes 798
  // and the 800 stored by the first update moves on to entry 2. The centre is 798 + 50 = 848.
  boss.VelX = 2.0f;
  UpdateStage();
  EXPECT_FLOAT_EQ(boss.Left[1], 798.0f);
  EXPECT_FLOAT_EQ(boss.Left[2], 800.0f);
  EXPECT_FLOAT_EQ(boss.CenterX[1], 848.0f);
}

TEST_F(StageFrameTest, PlayerActionChoosesTheAnimationAndPosesReturn) {
  const int anime[][2] = {{0, 0},  {3, 5},  {4, 6},  {8, 2},  {9, 10},
                          {12, 1}, {13, 9}, {19, 3}, {20, 7}, {21, 8}};
  for (const auto& pair : anime) {
    Actor& p = Player();
    // A PrevAction that differs from Action marks a change of action, which picks the animation
    // and restarts Timer and FrameNo.
    p.PrevAction = -1;
    p.Action = pair[0];
    p.Timer = p.FrameNo = 4;
    PlayerActionStep();
    EXPECT_EQ(p.Anime, pair[1]) << pair[0];
    EXPECT_EQ(p.Timer, 0);
    EXPECT_EQ(p.FrameNo, 0);
  }
  // Timed poses hold until their last frame: 12 stays at timer 6 and returns to 0 at 7. A
  // JumpCount of 1 turns actions 0 and 9 into 8, except that a held RoleHold[7] keeps 0 as it is;
  // 13 returns to 0 even with a jump counted.
  struct Case {
    int action;
    int timer;
    int jumpCount;
    int hold7;
    int after;
  } cases[] = {
      {12, 7, 0, 0, 0}, {12, 6, 0, 0, 12}, {13, 11, 1, 0, 0}, {19, 11, 0, 0, 8}, {20, 10, 1, 0, 20},
      {0, 0, 1, 0, 8},  {0, 0, 1, 1, 0},   {9, 0, 1, 0, 8},   {9, 0, 0, 0, 0},   {21, 0, 1, 0, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " timer " << c.timer);
    Actor& p = Player();
    // Equal values mean no change of action, so the timer set below is not reset before it is
    // compared.
    p.Action = p.PrevAction = c.action;
    p.Timer = c.timer;
    p.JumpCount = c.jumpCount;
    RoleHold[7] = c.hold7;
    PlayerActionStep();
    EXPECT_EQ(p.Action, c.after);
  }
}

TEST_F(StageFrameTest, GateAppearsOnceWhenItComesIntoView) {
  Player();
  GateSpawned = 0;
  GateX = 3000;
  GateY = 192;
  ScrollX = 1000.0f;  // 2000 to the right of the screen edge
  UpdateStage();
  EXPECT_EQ(GateSpawned, 0);
  // The gate is now at screen x 3000 - 1700 = 1300, close enough to be created.
  ScrollX = 1700.0f;
  UpdateStage();
  EXPECT_EQ(GateSpawned, 1);
  EXPECT_EQ(CountOf(KindEffect, 12), 1);
  EXPECT_FLOAT_EQ(ActorPool[8].Top[0], 192.0f);
  // The first update frees the gate's slot and the second has the chance to create it again;
  // GateSpawned, still 1, prevents that although the gate's position is in range.
  ActorPool[8].Life = 0;
  UpdateStage();
  UpdateStage();
  EXPECT_EQ(CountOf(KindEffect, 12), 0);
}

}  // namespace
