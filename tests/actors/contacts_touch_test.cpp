/*
 * Checks what a contact pass does to the player, to the actors she overlaps and to the stage's
 * shared tables. The tests lay actors straight into pool slots with boxes that overlap hers, call
 * PlayerContactPass by hand and read the results back from the actors and the globals. Pool slots
 * are met in rising order, so the slot numbers decide which touch comes first. Gauge cells,
 * placement rows and LoopIndex are shared state and must be set before the pass or spawn that
 * reads them.
 */
#include "actors/player_fixture.h"
#include "stage/stage_frame.h"
#include "support/sound_log.h"
#include "support/stage_reset.h"

namespace {

using ContactsTouch = PlayerFixture;

// The box 610..618 x 410..418 lies inside the player's 600..632 x 400..448, so only Anime, Timer
// and the gauge decide what becomes of the sphere.
Actor& Sphere(int slot, int anime, int timer) {
  Actor& s = PlayerFixture::Put(slot, KindEffect, 11, 610.0f, 410.0f, 8.0f, 8.0f);
  s.Anime = anime;
  s.Timer = timer;
  return s;
}

TEST_F(ContactsTouch, AToucherHurtsOnlyInItsHurtingFramesAndNotABlinkingPlayer) {
  Actor& p = PutPlayer(600.0f, 400.0f);
  p.SphereCount = 5;
  // Frame 1 of animation 2 hurts; frame 0, on which the enemy starts, does not.
  AnimeTable[KindEnemy][7][2][1].FrameHurts = 1;
  Actor& e = Put(9, KindEnemy, 7, 610.0f, 410.0f, 20.0f, 20.0f);
  e.Anime = 2;
  PlayerContactPass();
  EXPECT_EQ(p.Life, 5);
  e.FrameNo = 1;
  PlayerContactPass();
  EXPECT_EQ(p.Life, 4);
  EXPECT_EQ(p.Invincible, 1);
  // Set again so that a second hit would show in the spheres as well as in Life.
  p.SphereCount = 5;
  PlayerContactPass();
  EXPECT_EQ(p.Life, 4);
  EXPECT_EQ(p.SphereCount, 5);
  // A defeated toucher hurts no more.
  p.Invincible = 0;
  // Invincible was cleared first, which leaves the enemy's Life of 0 as the reason she is spared.
  e.Life = 0;
  PlayerContactPass();
  EXPECT_EQ(p.Life, 4);
}

TEST_F(ContactsTouch, HazardTrianglesHurtOncePerFrameAndNeverABlinkingPlayer) {
  Actor& p = PutPlayer(600.0f, 400.0f);  // 600..632 x 400..448
  p.SphereCount = 3;
  // Two triangles with corners in the player's box.
  TriangleCorners[20][0] = {610, 420};
  TriangleCorners[20][1] = {900, 100};
  TriangleCorners[20][2] = {900, 700};
  TriangleCorners[30][0] = {620, 430};
  TriangleCorners[30][1] = {1000, 100};
  TriangleCorners[30][2] = {1000, 700};
  PlayerContactPass();
  // Both triangles reach her, yet Life goes from 5 to 4 and not to 3.
  EXPECT_EQ(p.Life, 4);
  EXPECT_EQ(EreaHits[0], 1);
  PlayerContactPass();
  EXPECT_EQ(p.Life, 4);

  // A triangle whose first x is 0 is none; points on the box's edge do not count.
  p.Invincible = 0;
  // As a shape it would still cover her: at x 600 it spans about y 207 to 607.
  TriangleCorners[20][0].X = 0;
  // Corner 0 and the side down from corner 1 lie at x 632, exactly on the right edge of her box.
  TriangleCorners[30][0] = {632, 430};
  TriangleCorners[30][1] = {632, 100};
  TriangleCorners[30][2] = {700, 700};
  PlayerContactPass();
  EXPECT_EQ(p.Life, 4);
}

TEST_F(ContactsTouch, SpheresAreCaughtOnceTheyAreSixFramesOld) {
  Gauge({10, 20, 30, 40});
  Actor& p = PutPlayer(600.0f, 400.0f);
  UpdateGauge();
  p.SphereCount = 9;
  // Timer 5 is one frame too young; the two spheres at 6 are taken and left with Life -9.
  Actor& young = Sphere(9, 0, 5);
  Actor& homing = Sphere(10, 0, 6);
  Actor& scattered = Sphere(11, 1, 6);
  PlayerContactPass();
  EXPECT_EQ(young.Life, 1);
  EXPECT_EQ(homing.Life, -9);
  EXPECT_EQ(scattered.Life, -9);
  EXPECT_EQ(p.SphereCount, 11);
  EXPECT_EQ(SpheresGathered, 1);  // only the homing one counts for the tally
  // 9 + 2 = 11 passes the first cell, which is 10 wide, and the cursor then stands on cell 0.
  EXPECT_EQ(SlotCursor, 0);
}

TEST_F(ContactsTouch, AFullGaugeTakesNoMoreSpheresButALargeOneOverfillsIt) {
  Gauge({10, 20, 30, 40});
  Actor& p = PutPlayer(600.0f, 400.0f);
  UpdateGauge();
  // The cells add up to 100, so there is room for one sphere: the first makes 100 and the second
  // adds nothing, not even to the tally.
  p.SphereCount = 99;
  Sphere(9, 0, 6);
  Sphere(10, 0, 6);
  PlayerContactPass();
  EXPECT_EQ(p.SphereCount, 100);
  EXPECT_EQ(SpheresGathered, 1);
  EXPECT_EQ(ActorPool[10].Life, -9);  // taken away all the same

  // No stage frame runs between these passes, so the test empties the slots itself.
  ActorPool[9].Kind = ActorPool[10].Kind = KindFree;  // freed by the next frame
  p.SphereCount = 99;
  Put(12, KindEffect, 9, 610.0f, 410.0f, 16.0f, 16.0f);
  PlayerContactPass();
  // 99 is still below full, so the large sphere gives its whole 30: 99 + 30 = 129. The next one
  // finds the gauge full and is used up for nothing.
  EXPECT_EQ(p.SphereCount, 129);
  Put(13, KindEffect, 9, 610.0f, 410.0f, 16.0f, 16.0f);
  PlayerContactPass();
  EXPECT_EQ(p.SphereCount, 129);
  EXPECT_EQ(ActorPool[13].Life, -9);
}

TEST_F(ContactsTouch, ABlinkingPlayerStillTakesWhatSheTouches) {
  // Each pickup with its sounds: a key halts the area's music; a large sphere that lifts the
  // gauge onto an installable group chimes before its own sound.
  struct Pickup {
    const char* name;
    // Here spheres is the count expected afterwards, from a start of 5. The large sphere gives 35
    // and so passes the cell ends at 10 and 10 + 20 = 30, hence its two chimes.
    int kind, subType, param, spheres;
    const char* heard;
  };
  const Pickup pickups[] = {
      {"sphere", KindEffect, 11, 0, 6, "+se2"},
      {"large sphere", KindEffect, 9, 0, 35, "+se5 +se5 +se2"},
      {"key holder", KindItem, 0, 0, 5, "+se16"},
      {"key", KindItem, 1, 6, 5, "-bgm2 +se15"},
  };
  for (const Pickup& pickup : pickups) {
    SCOPED_TRACE(pickup.name);
    // The rows share one test body, so without a reset the Taken marks and keys of one row would
    // spoil the next.
    ResetStageForTest();
    Erea = 2;
    Gauge({10, 20, 30, 40});
    Actor& p = PutPlayer(600.0f, 400.0f);
    p.Invincible = 1;
    p.BlinkTimer = 51;  // a dimmed frame of the blink
    p.SphereCount = 5;
    UpdateGauge();
    ItemPlacement[3] = ItemRow{5000, 400, 0, 0, 6, 0};
    Actor& thing = Put(9, pickup.kind, pickup.subType, 610.0f, 410.0f, 8.0f, 8.0f);
    thing.Timer = 6;
    thing.Param = pickup.param;
    // Ties the thing to placement row 3, the row whose Taken mark is checked below.
    thing.OwnerSlot = 3;
    KitSoundLogClear();
    PlayerContactPass();
    EXPECT_LT(thing.Life, 1);
    EXPECT_EQ(p.SphereCount, pickup.spheres);
    EXPECT_EQ(SoundsHeard(), pickup.heard);
    EXPECT_EQ(p.Life, 5);
    const bool item = pickup.kind == KindItem;
    EXPECT_EQ(ItemPlacement[3].Taken, item ? 1 : 0);
    // A taken key has Life below 1 but keeps its slot until a later frame, so it is still counted.
    EXPECT_EQ(Count(KindItem, 1), item ? 1 : 0);  // the key shown, or the key taken
    EXPECT_EQ(KeysTaken[6], item && pickup.subType == 1 ? 1 : 0);
  }
}

TEST_F(ContactsTouch, ShoveTrapAndDowndraft) {
  Actor& p = PutPlayer(600.0f, 400.0f);
  p.Facing = 0;
  p.SphereCount = 4;
  p.Invincible = 1;  // touches of this kind work on a blinking player too
  // The slot order matters: the shove in slot 9 sets VelY and the downdraft in slot 10 adds to it,
  // -10 + 4 = -6. The other way round the pull would be overwritten.
  Put(9, KindEffect, 27, 610.0f, 410.0f, 8.0f, 8.0f);
  Put(10, KindEffect, 35, 610.0f, 410.0f, 8.0f, 8.0f);
  Put(11, KindEffect, 32, 610.0f, 410.0f, 8.0f, 8.0f);
  PlayerContactPass();
  // The shove sets VelY -10, then the downdraft pulls by 4.
  EXPECT_FLOAT_EQ(p.VelX, -6.0f);
  EXPECT_FLOAT_EQ(p.VelY, -6.0f);
  EXPECT_EQ(p.SphereCount, 4);
  EXPECT_EQ(p.Freeze, 2);
}

TEST_F(ContactsTouch, AKeyHolderShowsItsKeyOnceAndMarksItsRow) {
  Frame(KindItem, 0, 0, 16, 16);
  Frame(KindItem, 1, 0, 16, 16);
  Actor& p = PutPlayer(600.0f, 400.0f);
  ItemPlacement[3] = ItemRow{5000, 400, 0, 0, 6, 0};
  // SpawnActor is not passed the placement row; it comes from LoopIndex, which must be set first.
  LoopIndex = 3;
  SpawnActor(8, KindItem, 610.0f, 410.0f, 0, 0, 0, 0, 0);
  PlayerContactPass();
  EXPECT_EQ(ItemPlacement[3].Taken, 1);
  EXPECT_EQ(ActorPool[8].Life, -998);
  ASSERT_EQ(Count(KindItem, 1), 1);
  // The holder still fills slot 8, so the key lands in 9, the next free one.
  const Actor& key = ActorPool[9];
  EXPECT_FLOAT_EQ(key.Left[0], p.Left[0]);
  // At 368 with a height of 16 the key ends above her box, so the second pass below does not pick
  // it up.
  EXPECT_FLOAT_EQ(key.Top[0], p.Top[0] - 32.0f);
  EXPECT_EQ(key.Param, 6);

  // A holder whose key was taken before gives nothing.
  ActorPool[8].Kind = KindFree;
  KeysTaken[7] = 1;
  ItemPlacement[4] = ItemRow{5000, 400, 0, 0, 7, 0};
  LoopIndex = 4;
  SpawnActor(8, KindItem, 610.0f, 410.0f, 0, 0, 0, 0, 0);
  PlayerContactPass();
  EXPECT_EQ(ItemPlacement[4].Taken, 1);
  // The one key counted is still the first holder's.
  EXPECT_EQ(Count(KindItem, 1), 1);
}

TEST_F(ContactsTouch, AKeyHoldsTheWorldStillFor240Frames) {
  Frame(KindSystemEffect, 0, 0, 40, 20);
  Frame(KindItem, 5, 0, 10, 10);
  Actor& p = PutPlayer(600.0f, 400.0f);
  p.Life = 5;
  Actor& key = Put(9, KindItem, 1, 610.0f, 410.0f, 10.0f, 10.0f);
  key.Param = 4;
  // A falling item somewhere else shows whether the world moves.
  Actor& crate = Put(20, KindItem, 5, 100.0f, 100.0f, 10.0f, 10.0f);
  crate.Gravity = 1.0f;
  crate.VelY = 1.0f;
  PlayerContactPass();
  EXPECT_EQ(KeysTaken[4], 1);
  EXPECT_EQ(KeyFreeze, 1);
  EXPECT_EQ(KeyFreezeTimer, 240);
  ASSERT_EQ(Count(KindSystemEffect, 0), 1);
  // The sign takes free slot 8, and its 40 x 20 frame is centred on her centre (616, 424).
  EXPECT_FLOAT_EQ(ActorPool[8].Left[0], 616.0f - 20.0f);
  EXPECT_FLOAT_EQ(ActorPool[8].Top[0], 424.0f - 10.0f);
  EXPECT_EQ(ActorPool[8].Param, 4);

  // The hold lasts as long as the timer: the world stands still until the frame it runs out.
  float top = crate.Top[0];
  // These 239 updates must leave the crate in place; the 240th ends the hold and moves it in the
  // same update.
  for (int frame = 1; frame < 240; ++frame) {
    UpdateStage();
    ASSERT_FLOAT_EQ(crate.Top[0], top) << frame;
    ASSERT_EQ(KeyFreeze, 1) << frame;
  }
  UpdateStage();
  EXPECT_EQ(KeyFreeze, 0);
  EXPECT_EQ(KeyFreezeTimer, 0);
  EXPECT_GT(crate.Top[0], top);
}

TEST_F(ContactsTouch, TheGateCarriesLifeSpheresPowerUpsAndTheBarrierIfThereIsOne) {
  for (bool barrier : {true, false}) {
    SCOPED_TRACE(barrier ? "with a barrier" : "without a barrier");
    // GoogleTest calls SetUp once per test, so the second turn has to ask for its own fresh stage.
    SetUp();
    Frame(KindPlayer, 0, 0, 32, 48, 4);
    Frame(KindEffect, 14, 0, 32, 32);
    Actor& p = PutPlayer(600.0f, 400.0f);
    p.Life = 2;
    p.SphereCount = 37;
    p.MaxJumps = 2;
    p.ShotCount = 3;
    SlotLevel[0] = 2;
    SlotLevel[2] = 2;
    SpecialLevel = 1;
    Erea = 1;
    if (barrier) Put(40, KindEffect, 14, 600.0f, 408.0f, 32.0f, 32.0f);
    Put(41, KindEffect, 12, 610.0f, 410.0f, 64.0f, 64.0f);
    KitSoundLogClear();
    PlayerContactPass();
    EXPECT_EQ(Erea, 6);
    EXPECT_EQ(CarryOver, 1);
    const Actor& q = ActorPool[0];
    EXPECT_EQ(q.Kind, KindPlayer);
    EXPECT_FLOAT_EQ(q.Left[0], 200.0f);
    EXPECT_EQ(q.Life, 2);
    EXPECT_EQ(q.SphereCount, 37);
    // 4 comes from the player's frame set above and 2 from SlotLevel[0].
    EXPECT_EQ(q.Speed, 4 + 2);
    EXPECT_EQ(q.MaxJumps, 2);
    EXPECT_EQ(q.ShotCount, 3);
    EXPECT_EQ(SlotLevel[2], 2);
    EXPECT_EQ(SpecialLevel, 1);
    ASSERT_EQ(Count(KindEffect, 14), barrier ? 1 : 0);
    // The barrier need not come back in slot 40, so the pool is searched for it.
    for (int s = 8; s < ActorSlots; ++s) {
      const Actor& b = ActorPool[s];
      if (b.Kind != KindEffect || b.SubType != 14) continue;
      EXPECT_FLOAT_EQ(b.Left[0], q.CenterX[0] - 16.0f);
      EXPECT_FLOAT_EQ(b.Top[0], q.CenterY[0] - 16.0f);
      EXPECT_EQ(b.Life, 1);
    }
    EXPECT_EQ(Count(KindBoss, 2), 1);  // the arena's boss is in place
    // The field's music stops; the arena's starts.
    EXPECT_EQ(SoundsHeard(), "-bgm1 +bgm5:loop");
  }
}

TEST_F(ContactsTouch, AGirlDownedInTheFrameSheTouchesTheGateFallsInTheField) {
  Frame(KindPlayer, 0, 0, 32, 48, 4);
  Actor& p = PutPlayer(600.0f, 400.0f);
  // With one life and no spheres, the enemy's single hit downs her before slot 41 is reached.
  p.Life = 1;
  p.SphereCount = 0;
  AnimeTable[KindEnemy][7][0][0].FrameHurts = 1;
  Put(9, KindEnemy, 7, 610.0f, 410.0f, 20.0f, 20.0f);  // met before the gate in the pass
  Put(41, KindEffect, 12, 610.0f, 410.0f, 64.0f, 64.0f);
  Erea = 1;
  PlayerContactPass();
  EXPECT_EQ(Erea, 1) << "not carried into the arena";
  EXPECT_EQ(PlayerDown, 1);
  EXPECT_EQ(ActorPool[0].Kind, KindPlayer);
  EXPECT_EQ(ActorPool[0].Life, 0);
}

}  // namespace
