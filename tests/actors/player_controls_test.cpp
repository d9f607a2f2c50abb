/*
 * Feeds one frame of input at a time to PlayerUpdate and checks how the actor moves, jumps,
 * shoots, strikes, installs and pauses. A test places an actor in its slot, writes the shared hold
 * counters, calls PlayerUpdate and reads back the actor, the pool and the stage globals. Nothing
 * here advances the counters between calls, so a role left at 1 counts as a new press in the next
 * call too. Installs need UpdateGauge first, since PlayerUpdate acts on the offer it leaves.
 */
#include "actors/player.h"
#include "actors/player_fixture.h"
#include "stage/stage_frame.h"

namespace {

using PlayerControls = PlayerFixture;

TEST_F(PlayerControls, LeftWinsWhenBothDirectionsAreHeld) {
  Actor& p = PutPlayer();
  LeftHold = 5;
  RightHold = 1;
  PlayerUpdate(0);
  EXPECT_EQ(p.Action, 3);
  EXPECT_EQ(p.Facing, 0);
  EXPECT_FLOAT_EQ(p.VelX, -4.0f);
}

TEST_F(PlayerControls, WalkingSpeedByGroundAndPush) {
  struct Case {
    int left, right, slip, carry, drift;
    float velX;
  };
  // On a slippery block the block's carry decides, not the walking speed (4 here).
  const Case cases[] = {
      {0, 1, 0, 0, 0, 4.0f},   {1, 0, 0, 0, 0, -4.0f},  {0, 1, 1, 3, 0, 5.0f},
      {1, 0, 1, 3, 0, -5.0f},  {0, 1, 1, -3, 0, -1.0f}, {0, 1, 0, 0, 1, -2.0f},
      {1, 0, 0, 0, 1, -10.0f}, {0, 0, 0, 0, 1, -6.0f},
  };
  // The slippery rows fit carry plus 2, signed by the held direction: 3 gives 5 or -5, and -3
  // gives -1 to the right. Drift takes 6 off the walk: 4 - 6 = -2, -4 - 6 = -10, and 0 - 6 = -6
  // with no direction held.
  for (const Case& c : cases) {
    Actor& p = PutPlayer();
    p.OnSlipBlock = c.slip;
    p.CarryX = c.carry;
    p.Drift = c.drift;
    LeftHold = c.left;
    RightHold = c.right;
    PlayerUpdate(0);
    EXPECT_FLOAT_EQ(p.VelX, c.velX)
        << "left " << c.left << " slip " << c.slip << " carry " << c.carry << " drift " << c.drift;
  }
}

TEST_F(PlayerControls, ReleasingStopsAWalkButNotAPoseOrAKnockBack) {
  Actor& p = PutPlayer();
  p.Action = 3;
  p.VelX = 4.0f;
  PlayerUpdate(0);
  EXPECT_EQ(p.Action, 0);
  EXPECT_FLOAT_EQ(p.VelX, 0.0f);

  for (int pose : {12, 19, 21}) {
    p.Action = pose;
    p.VelX = 2.0f;
    PlayerUpdate(0);
    EXPECT_EQ(p.Action, pose);
    EXPECT_FLOAT_EQ(p.VelX, 2.0f) << pose;
  }

  // Hurt, a held direction changes nothing; frozen, neither does releasing it.
  LeftHold = 1;
  // Relies on 21 being the last pose in the loop, which leaves the player hurt with VelX at 2.
  PlayerUpdate(0);
  EXPECT_FLOAT_EQ(p.VelX, 2.0f);
  EXPECT_EQ(p.Facing, 1);
  p.Action = 0;
  // With Action back at 0, only Freeze can be what keeps the speed.
  p.Freeze = 1;
  LeftHold = 0;
  PlayerUpdate(0);
  EXPECT_FLOAT_EQ(p.VelX, 2.0f);
}

TEST_F(PlayerControls, JumpAndShotInOneFrame) {
  Frame(KindEffect, 0, 0, 16, 8, 12);
  Actor& p = PutPlayer();
  Press(RoleCancel);
  Press(RoleShot);
  PlayerUpdate(0);
  EXPECT_EQ(p.JumpCount, 1);
  EXPECT_FLOAT_EQ(p.VelY, -10.0f);
  // The shot's pose follows Action, not JumpCount: from 0 it is 12 even though this call also
  // jumped, while the fan test starts from 8 and gets 19.
  EXPECT_EQ(p.Action, 12);  // the shot saw the standing pose
  EXPECT_EQ(Count(KindEffect, 0), 1);
  // The stage frame then turns it into the airborne pose.
  PlayerActionStep();
  EXPECT_EQ(p.Action, 8);
}

TEST_F(PlayerControls, NoJumpBeyondMaxJumpsAndOneMoreAfterAnInstall) {
  Actor& p = PutPlayer();
  p.JumpCount = 1;  // as spawned, in the air
  p.Action = 8;
  Press(RoleCancel);
  PlayerUpdate(0);
  EXPECT_EQ(p.JumpCount, 1);
  EXPECT_FLOAT_EQ(p.VelY, 0.0f);

  p.MaxJumps = 2;
  PlayerUpdate(0);
  EXPECT_EQ(p.JumpCount, 2);
  EXPECT_FLOAT_EQ(p.VelY, -10.0f);

  // Hurt, the player cannot jump even with jumps left.
  p.MaxJumps = 3;
  p.Action = 21;
  p.VelY = 0.0f;
  PlayerUpdate(0);
  EXPECT_EQ(p.JumpCount, 2);
}

TEST_F(PlayerControls, ShotFanOfThreeStartsAtOnePoint) {
  Frame(KindEffect, 0, 1, 16, 8, 12, 1);
  Actor& p = PutPlayer(600.0f, 400.0f);  // centre (616, 424)
  p.ShotCount = 3;
  p.ShotType = 1;
  p.Facing = 1;
  p.Action = 8;
  // A shared global, so firing several shots must leave it as it was; 77 is just a recognisable
  // value.
  LoopIndex = 77;
  Press(RoleShot);
  PlayerUpdate(0);
  EXPECT_EQ(LoopIndex, 77);
  ASSERT_EQ(Count(KindEffect, 0, 1), 3);
  const float fan[3] = {1.0f, -2.0f, 2.0f};  // shot 0 keeps its table's vertical speed
  for (int k = 0; k < 3; ++k) {
    // Effects fill the empty pool from slot 8 up, so the three shots are in slots 8, 9 and 10 in
    // firing order.
    const Actor& shot = ActorPool[8 + k];
    EXPECT_FLOAT_EQ(shot.Left[0], 616.0f - 8.0f + 2.0f) << k;
    EXPECT_FLOAT_EQ(shot.Top[0], 424.0f - 4.0f) << k;
    EXPECT_FLOAT_EQ(shot.VelX, -12.0f) << k;  // facing right: an effect moves by minus VelX
    EXPECT_FLOAT_EQ(shot.VelY, fan[k]) << k;
    EXPECT_EQ(shot.Facing, 1);
  }
  EXPECT_EQ(p.Action, 19);
}

TEST_F(PlayerControls, ShootingWhileWalkingLaysTheOverlayIntoSlotOne) {
  Actor& p = PutPlayer(300.0f, 200.0f);
  p.Action = 3;
  p.Facing = 0;
  LeftHold = 9;
  // An overlay is already in the slot with Timer 3, to show that a new shot starts it afresh:
  // Timer returns to 0 and the corner moves from (0, 0) to the player's.
  Put(1, KindEffect, 52, 0.0f, 0.0f, 4.0f, 4.0f).Timer = 3;
  Press(RoleShot);
  PlayerUpdate(0);
  EXPECT_EQ(p.Action, 3);
  const Actor& overlay = ActorPool[1];
  EXPECT_EQ(overlay.Kind, KindEffect);
  EXPECT_EQ(overlay.SubType, 52);
  EXPECT_FLOAT_EQ(overlay.Left[0], 300.0f);
  EXPECT_FLOAT_EQ(overlay.Top[0], 200.0f);
  EXPECT_EQ(overlay.Timer, 0);
  EXPECT_EQ(overlay.Facing, 0);
}

TEST_F(PlayerControls, HurtOrFrozenPlayerNeitherShootsNorStrikes) {
  Actor& p = PutPlayer();
  // Makes the special attack available, so that only the hurt pose or the freeze can hold it back.
  SpecialLevel = 1;
  p.Action = 21;
  Press(0);
  Press(RoleShot);
  PlayerUpdate(0);
  p.Action = 0;
  p.Freeze = 1;
  PlayerUpdate(0);
  EXPECT_EQ(Count(KindEffect, 0) + Count(KindEffect, 2), 0);
  EXPECT_EQ(p.Action, 0);
}

TEST_F(PlayerControls, SpecialAttackOnTheGroundAndInTheAir) {
  Frame(KindEffect, 2, 0, 40, 30);
  Actor& p = PutPlayer(600.0f, 400.0f);
  Press(0);
  PlayerUpdate(0);
  EXPECT_EQ(Count(KindEffect, 2), 0);  // nothing installed yet

  SpecialLevel = 1;
  PlayerUpdate(0);
  EXPECT_EQ(p.Action, 13);
  ASSERT_EQ(Count(KindEffect, 2, 0), 1);
  EXPECT_FLOAT_EQ(ActorPool[8].Top[0], 424.0f - 15.0f);

  // JumpCount alone makes this strike airborne; Action is still 13 from the one on the ground.
  p.JumpCount = 1;
  PlayerUpdate(0);
  EXPECT_EQ(p.Action, 20);
  EXPECT_EQ(Count(KindEffect, 2, 1), 1);
}

TEST_F(PlayerControls, InstallAppliesTheOfferedGroup) {
  struct Case {
    int group;
    int speed, maxJumps, shotCount, shotType, shotPower, special, barriers;
  };
  const Case cases[] = {
      {0, 5, 1, 1, 0, 1, 0, 0}, {1, 4, 2, 1, 0, 1, 0, 0}, {2, 4, 1, 2, 0, 1, 0, 0},
      {3, 4, 1, 1, 1, 2, 0, 0}, {4, 4, 1, 1, 0, 1, 0, 1}, {5, 4, 1, 1, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    // Each row expects level 1 and a single flash, so levels and effects of the previous row must
    // be cleared.
    SetUp();
    Gauge({10, 10, 10, 10, 10, 10});
    Actor& p = PutPlayer();
    UpdateGauge();
    // The last group is only offered by a full gauge.
    int left = c.group == 5 ? 0 : 3;
    // Reaching a group costs all groups up to it: group 2 gets 33 spheres, pays 30 and keeps 3.
    // The last group gets exactly 60, because 63 would exceed the whole gauge and leave the old
    // offer standing.
    p.SphereCount = c.group == 5 ? 60 : 10 * (c.group + 1) + left;
    UpdateGauge();
    ASSERT_EQ(SlotCursor, c.group);
    Press(RoleDecide);
    PlayerUpdate(0);
    EXPECT_EQ(p.SphereCount, left) << c.group;
    EXPECT_EQ(SlotLevel[c.group], 1);
    EXPECT_EQ(p.Speed, c.speed) << c.group;
    EXPECT_EQ(p.MaxJumps, c.maxJumps) << c.group;
    EXPECT_EQ(p.ShotCount, c.shotCount) << c.group;
    EXPECT_EQ(p.ShotType, c.shotType) << c.group;
    EXPECT_EQ(p.ShotPower, c.shotPower) << c.group;
    EXPECT_EQ(SpecialLevel, c.special) << c.group;
    EXPECT_EQ(Count(KindEffect, 14), c.barriers) << c.group;
    EXPECT_EQ(Count(KindEffect, 53), 1) << c.group;  // the flash
    EXPECT_EQ(SlotCursor, -1) << c.group;            // what is left covers no group
  }
}

TEST_F(PlayerControls, InstallNeedsAnInstallableOffer) {
  Gauge({10, 10});
  SlotTable[0][0][0].Usable = 0;
  Actor& p = PutPlayer();
  p.SphereCount = 15;
  UpdateGauge();
  Press(RoleDecide);
  PlayerUpdate(0);
  EXPECT_EQ(p.SphereCount, 15);
  EXPECT_EQ(SlotLevel[0], 0);

  // Hurt does not stop an install.
  SlotTable[0][0][0].Usable = 1;
  // The installable flag is worked out here, so the changed Usable has no effect on PlayerUpdate
  // until this runs.
  UpdateGauge();
  p.Action = 21;
  PlayerUpdate(0);
  EXPECT_EQ(p.SphereCount, 5);
}

TEST_F(PlayerControls, PauseOnlyFromPlayerOneOnThePress) {
  PutPlayer();
  RoleHold[RolePause] = 2;
  PlayerUpdate(0);
  EXPECT_EQ(Paused, 0);
  RoleHold[RolePause] = 1;
  PlayerUpdate(1);
  EXPECT_EQ(Paused, 0);
  PlayerUpdate(0);
  EXPECT_EQ(Paused, 1);
}

TEST_F(PlayerControls, SecondPlayerRecordIsEmpty) {
  // Slot 1 only ever holds the overlay; the empty record stops it like a released pad.
  Actor& two = Put(1, KindPlayer, 1, 0.0f, 0.0f, 8.0f, 8.0f);
  two.Speed = 4;
  two.VelX = 3.0f;
  LeftHold = 1;
  Press(RoleCancel);
  // Allows a jump, so that JumpCount staying 0 is due to the empty record and not to the limit.
  two.MaxJumps = 1;
  PlayerUpdate(1);
  EXPECT_FLOAT_EQ(two.VelX, 0.0f);
  EXPECT_EQ(two.JumpCount, 0);
}

TEST_F(PlayerControls, DesperationBurstReplacesTheShotOnTheLastLife) {
  // Find a seed whose first draw of 0..512 is 1, as the burst needs.
  unsigned seed = 0;
  for (;; ++seed) {
    KitSeedRandom(seed);
    if (RandomUpTo(512) == 1) break;
  }
  Actor& p = PutPlayer(600.0f, 400.0f);
  Erea = 5;
  p.Life = 1;
  Lives = 0;
  p.Facing = 0;
  // Rewinds the generator so that the next draw is 1 again; nothing that draws a number may come
  // between this and PlayerUpdate.
  KitSeedRandom(seed);
  Press(RoleShot);
  PlayerUpdate(0);
  EXPECT_EQ(Count(KindEffect, 0), 0);
  ASSERT_EQ(Count(KindEffect, 49), 5);
  // Slot 12 holds the last of the five, counted from slot 8. It starts 16 left of and 16 above the
  // player's corner at (600, 400).
  EXPECT_FLOAT_EQ(ActorPool[12].Left[0], 584.0f);
  EXPECT_FLOAT_EQ(ActorPool[12].Top[0], 384.0f);
  EXPECT_EQ(ActorPool[12].Life, 1);
  EXPECT_EQ(p.Action, 12);

  // With a try left the same draw fires an ordinary shot.
  SetUp();
  Actor& q = PutPlayer();
  Erea = 5;
  q.Life = 1;
  Lives = 1;
  KitSeedRandom(seed);
  Press(RoleShot);
  PlayerUpdate(0);
  EXPECT_EQ(Count(KindEffect, 0), 1);
  EXPECT_EQ(Count(KindEffect, 49), 0);
}

}  // namespace
