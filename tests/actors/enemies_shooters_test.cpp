// Shooters, spawners and the special sub-types, against timetables and numbers worked out by
// hand.
#include <cmath>
#include <vector>

#include "actors/contacts.h"
#include "actors/enemies_fixture.h"

namespace {

// Every enemy below has its centre at (640, 400): box (624, 384) to (656, 416).
constexpr float X = 624.0f;
constexpr float Y = 384.0f;

// One row of the timetable test. The frames are the Timer values on which the live count of the
// made thing goes up, in ascending order because the whole list is compared with what Emissions
// returns.
struct Timetable {
  int subType;
  int kind;  // of what it makes
  int made;  // sub-type it makes
  std::vector<int> frames;
  // Left and Top of the made actor in the lowest slot, read after the whole run. Run updates
  // nothing but the enemy, so the actor still stands where it was put.
  float x, y;  // where the first one starts
};

// Runs the enemy in slot 20 for Timer 0..last and notes the frames on which something new of
// (kind, made) appeared.
std::vector<int> Emissions(int kind, int made, int last) {
  std::vector<int> frames;
  for (int t = 0; t <= last; ++t) {
    // A new arrival is seen as a rise in the live count, so several made in one update give one
    // entry. It works because nothing here updates or removes what was already made.
    int before = EnemyTest::Count(kind, made);
    EnemyTest::Run(20, t);
    if (EnemyTest::Count(kind, made) > before) frames.push_back(t);
  }
  return frames;
}

TEST_F(EnemyTest, ShootersAndSpawnersKeepTheirTimetables) {
  // Timer 0..239 covers two full cycles for the enemies with a cycle of 120: sub-type 12 fires at
  // 109, 114 and 119, then at the same phases plus 120. Those with a cycle of 90 fire at 89 and
  // 179, and the next shot at 269 falls outside the run.
  const Timetable cases[] = {
      {10, KindEffect, 16, {29, 59, 89, 119, 149, 179, 209, 239}, 626.0f, 386.0f},
      {12, KindEffect, 17, {109, 114, 119, 229, 234, 239}, 632.0f, 392.0f},
      {33, KindEffect, 27, {0, 30, 60, 90, 120, 150, 180, 210}, 568.0f, 386.0f},
      {35, KindEffect, 29, {49, 54, 59, 109, 114, 119, 169, 174, 179, 229, 234, 239}, X, Y},
      {36, KindEffect, 30, {49, 54, 59, 109, 114, 119, 169, 174, 179, 229, 234, 239}, X, Y},
      {41, KindEffect, 35, {0, 50, 100, 150, 200}, 626.0f, 0.0f},
      {54, KindEffect, 1, {89, 179}, 640.0f, 386.0f},
      {55, KindEffect, 1, {89, 179}, 640.0f, 408.0f},
      {17, KindEnemy, 18, {119, 239}, X, Y},
      {19, KindEnemy, 20, {114, 234}, 608.0f, 396.0f},
      {47,
       KindEnemy,
       48,
       {0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 132, 144, 156, 168, 180, 192, 204, 216, 228},
       633.0f,
       Y},
      {51, KindEnemy, 52, {100, 105, 110, 115, 220, 225, 230, 235}, 640.0f, Y},
  };
  for (const Timetable& c : cases) {
    // SetUp runs once per test, not once per row. Without this reset, what the previous row made
    // would still be counted and would be the first one found.
    ResetStageForTest();
    Erea = 5;
    PutPlayer(900.0f, 400.0f);
    Frame(c.kind, c.made, 0, 16, 16);
    Enemy(20, c.subType, X, Y).Facing = 1;
    EXPECT_EQ(Emissions(c.kind, c.made, 239), c.frames) << c.subType;
    int first = Find(c.kind, c.made);
    ASSERT_GE(first, 0) << c.subType;
    EXPECT_EQ(ActorPool[first].Left[0], c.x) << c.subType;
    EXPECT_EQ(ActorPool[first].Top[0], c.y) << c.subType;
  }
}

TEST_F(EnemyTest, ShotsAndBroodTakeTheFacingTheTableGives) {
  struct Case {
    int subType;
    int kind, made;
    int timer;
    int facing;  // of what it makes, for an enemy facing right
  };
  // Each timer is a frame on which that enemy is known to fire, so a single update is enough.
  // Sub-types 10, 17 and 33 give facing 0 although the enemy itself faces right, so the facing
  // can't be assumed to be copied from the maker.
  const Case cases[] = {
      {12, KindEffect, 17, 109, 1}, {10, KindEffect, 16, 29, 0}, {33, KindEffect, 27, 0, 0},
      {19, KindEnemy, 20, 114, 1},  {17, KindEnemy, 18, 119, 0}, {43, KindEffect, 36, 120, 1},
  };
  for (const Case& c : cases) {
    ResetStageForTest();
    PutPlayer(900.0f, 400.0f);  // to its right, so the turners face right too
    Frame(c.kind, c.made, 0, 16, 16);
    Enemy(20, c.subType, X, Y).Facing = 1;
    Run(20, c.timer);
    int made = Find(c.kind, c.made);
    ASSERT_GE(made, 0) << c.subType;
    EXPECT_EQ(ActorPool[made].Facing, c.facing) << c.subType;
  }
}

TEST_F(EnemyTest, WatchingTurretsShowWhereThePlayerIs) {
  struct Case {
    float playerCx;
    int anime;
    int hangingFacing;
  };
  // The middle band is 48 to either side of the centre, edges included: 592 and 688 still give
  // animation 0, half a pixel further gives 2 on the left and 1 on the right. The hanging one
  // faces right when she is level with it at 640, the opposite of what FacePlayer does.
  const Case cases[] = {
      {591.5f, 2, 0}, {592.0f, 0, 0}, {640.0f, 0, 1}, {688.0f, 0, 1}, {688.5f, 1, 1}};
  for (const Case& c : cases) {
    PutPlayer(c.playerCx, 300.0f);
    Actor& watch = Enemy(20, 54, X, Y);
    Actor& hanging = Enemy(21, 55, X, Y);
    Run(20, 5);
    Run(21, 5);
    EXPECT_EQ(watch.Anime, c.anime) << c.playerCx;
    EXPECT_EQ(hanging.Anime, c.anime) << c.playerCx;
    EXPECT_EQ(hanging.Facing, c.hangingFacing) << c.playerCx;
  }
}

TEST_F(EnemyTest, RandomShootersWaitAtLeast121FramesBetweenShots) {
  for (int subType : {3, 6}) {
    ResetStageForTest();
    PutPlayer(900.0f, 400.0f);
    Actor& e = Enemy(20, subType, X, Y);
    int made = subType == 3 ? 10 : 13;
    int shots = 0, sinceShot = 0, shortest = 1 << 30;
    for (int f = 0; f < 3000; ++f) {
      // The behaviour sets Timer back to 0 when it shoots, so the next value has to come from the
      // actor and not from f.
      Run(20, e.Timer + (f == 0 ? 0 : 1));
      ++sinceShot;
      if (Count(KindEffect, made) > shots) {
        ++shots;
        EXPECT_EQ(e.Timer, 0) << subType;
        EXPECT_EQ(e.Facing, 1) << subType;
        // The first shot is left out because sinceShot also counted the update at Timer 0 and is
        // one too high there. Up to that shot f equals the Timer, so f is checked against 121
        // instead.
        if (shots > 1 && sinceShot < shortest) shortest = sinceShot;
        sinceShot = 0;
        EXPECT_GE(f, 121) << subType;
      }
    }
    // With fewer than two shots, shortest would keep its huge starting value and the check below
    // would pass without measuring anything.
    EXPECT_GT(shots, 2) << subType;
    EXPECT_GE(shortest, 121) << subType;
    EXPECT_EQ(ActorPool[Find(KindEffect, made)].Facing, 1) << subType;
  }
}

TEST_F(EnemyTest, StreamTurretFiresTwelveFromItsOwnSlotPerCycle) {
  PutPlayer();
  Actor& e = Enemy(20, 22, X, Y);
  std::vector<int> expected;
  // Twelve shots, three frames apart: 155, 158, ... 188.
  for (int c = 155; c <= 188; c += 3) expected.push_back(c);
  // The cycle is 200 frames long, so 355 is the first shot of the second cycle (155 + 200) and
  // also the last update of the loop.
  expected.push_back(355);
  std::vector<int> anime;
  std::vector<int> frames;
  for (int t = 0; t < 356; ++t) {
    int before = Count(KindEffect, 21);
    Run(20, t);
    if (Count(KindEffect, 21) > before) frames.push_back(t);
    if (t == 110 || t == 140 || t == 199) anime.push_back(e.Anime);
  }
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(anime, (std::vector<int>{1, 2, 0}));
  // Slots 8..19 were free, yet the shots sit above the turret.
  EXPECT_EQ(Find(KindEffect, 21), 21);
  EXPECT_EQ(ActorPool[21].Left[0], 616.0f);
  EXPECT_EQ(ActorPool[21].Top[0], 376.0f);
  EXPECT_EQ(ActorPool[21].Life, 1);
}

TEST_F(EnemyTest, PufferPosesForItsTripleShot) {
  PutPlayer(100.0f, 400.0f);
  Actor& e = Enemy(20, 12, X, Y);
  // A frame number other than 0 makes it visible that taking the pose restarts the animation.
  e.FrameNo = 1;
  Run(20, 109);
  EXPECT_EQ(e.Anime, 1);
  EXPECT_EQ(e.FrameNo, 0);
  // The cycle is 120 long, so the pose taken at phase 109 carries over into the next cycle: 159 is
  // phase 39 and 160 is phase 40, where it ends.
  Run(20, 159);  // phase 39: still puffed up
  EXPECT_EQ(e.Anime, 1);
  Run(20, 160);
  EXPECT_EQ(e.Anime, 0);
  EXPECT_EQ(e.Facing, 0);
}

TEST_F(EnemyTest, MoleThrowsClodsOfThreeSizes) {
  PutPlayer();
  // The three animations get boxes of 8, 16 and 24, so the width of a clod tells which animation
  // its box was taken from.
  for (int a = 0; a < 3; ++a) Frame(KindEffect, 28, a, 8 + 8 * a, 8 + 8 * a);
  Enemy(20, 34, X, Y);
  int sizes[3] = {0, 0, 0};
  int shots = 0;
  for (int t = 0; t < 1200; ++t) {
    int before = Count(KindEffect, 28);
    Run(20, t);
    if (Count(KindEffect, 28) == before) continue;
    EXPECT_EQ(t % 20, 0);
    ++shots;
  }
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const Actor& a = ActorPool[s];
    // The mole and the player are in the pool too. The mole's slot is inside this range and must
    // not be counted as a clod.
    if (a.Kind != KindEffect) continue;
    // These two are ASSERTs because the animation is used as an index into sizes right after.
    ASSERT_GE(a.Anime, 0);
    ASSERT_LE(a.Anime, 2);
    ++sizes[a.Anime];
    EXPECT_EQ(a.Right[0] - a.Left[0], 8.0f + 8.0f * a.Anime);  // its box is its size's
  }
  // One clod every 20 frames, at 0, 20, ... 1180, makes 60 in 1200 updates.
  EXPECT_EQ(shots, 60);
  // The size is drawn at random, about 20 of each being expected. The low bound leaves room for
  // chance, and the fixed seed keeps the result the same on each run.
  for (int n : sizes) EXPECT_GT(n, 5);
}

TEST_F(EnemyTest, FireworkShootsOnceAndLeavesSilentlyWithoutSpheres) {
  PutPlayer();
  Actor& e = Enemy(20, 43, X, Y);
  // It carries spheres on purpose: finding none afterwards shows that this way of leaving skips
  // the drop.
  e.SphereCount = 4;
  e.PlacementRow = 999;
  EXPECT_TRUE(Emissions(KindEffect, 36, 239) == std::vector<int>{120});
  EXPECT_EQ(e.Life, 1);
  Run(20, 240);
  EXPECT_EQ(e.Life, -998);  // a blow of 999: past -500, so no defeat sound
  EXPECT_EQ(Count(KindEffect, 11), 0);
}

TEST_F(EnemyTest, BloodEmberRisesShootsAndGoesOutWithTheBoss) {
  PutPlayer();
  Actor& boss = Put(8, KindBoss, 4, 900.0f, 300.0f);
  boss.Life = 3;
  Actor& e = Enemy(20, 46, X, Y);
  e.SphereCount = 5;
  e.PlacementRow = 999;
  EXPECT_TRUE((Emissions(KindEffect, 44, 80) == std::vector<int>{19, 39, 59, 79}));
  // The climb stops building up after Timer 58, so the speed reached there is still the same at
  // Timer 80.
  EXPECT_NEAR(e.VelY, -2.95f, 1e-4f);  // 0.05 a frame for Timer 0..58
  EXPECT_EQ(e.Life, 1);
  // Taken before the boss is hit, so the comparison below covers both the blow and the ember going
  // out.
  int spheres = Count(KindEffect, 11);
  // The blow of 3 uses up the boss's whole life of 3. The ember reacts on its own next update, not
  // at the moment of the blow.
  DamageActor(3, 8, 0);
  Run(20, 81);
  EXPECT_EQ(e.Life, 0);
  EXPECT_EQ(Count(KindEffect, 11), spheres);
}

TEST_F(EnemyTest, HatcherJumpsPosesAndHatchesFiveHoppersPerCycle) {
  Frame(KindEnemy, 37, 0, 32, 32, 2);
  Frame(KindEnemy, 5, 0, 32, 32);
  PutPlayer();
  Actor& e = Enemy(20, 37, X, Y);
  e.Facing = 1;
  std::vector<int> hatched;
  // The update at Timer 122 sets the Timer back to 0 and restores the walk, so the loop has to
  // include it for the checks after it.
  for (int t = 0; t <= 122; ++t) {
    int before = Count(KindEnemy, 5);
    Run(20, t);
    if (Count(KindEnemy, 5) > before) hatched.push_back(t);
    if (t == 60) {
      EXPECT_EQ(e.VelY, -8.0f);
      EXPECT_EQ(e.VelX, 0.0f);
      EXPECT_EQ(e.Anime, 1);
    }
    if (t == 92) {
      EXPECT_EQ(e.Anime, 2);
    }
  }
  EXPECT_EQ(hatched, (std::vector<int>{96, 102, 108, 114, 120}));
  EXPECT_EQ(e.Timer, 0);
  EXPECT_EQ(e.Anime, 0);
  // A positive VelX moves left, so walking right at the table speed of 2 is -2.
  EXPECT_EQ(e.VelX, -2.0f);
  const Actor& hopper = ActorPool[Find(KindEnemy, 5)];
  // The start is drawn at random within 10 pixels, from 32 left of the hatcher's own Left (624 -
  // 32 = 592).
  EXPECT_GE(hopper.Left[0], 592.0f);
  EXPECT_LE(hopper.Left[0], 602.0f);
  EXPECT_EQ(hopper.Top[0], 400.0f);
}

TEST_F(EnemyTest, HatcherStopsHatchingAtFifteenHoppersButStillJumpsAndPoses) {
  // With 15 alive nothing hatches. With 14 the first hatching frame brings the count to 15 and the
  // other four are skipped, so both runs end at 15.
  for (int alive : {15, 14}) {
    ResetStageForTest();
    Frame(KindEnemy, 5, 0, 32, 32);
    PutPlayer();
    for (int i = 0; i < alive; ++i) Enemy(100 + i, 5, 100.0f + 20.0f * i, 600.0f);
    Actor& e = Enemy(20, 37, X, Y);
    for (int t = 0; t <= 121; ++t) {
      Run(20, t);
      if (t == 60) {
        EXPECT_EQ(e.VelY, -8.0f);
      }
      if (t == 92) {
        EXPECT_EQ(e.Anime, 2);
      }
    }
    EXPECT_EQ(Count(KindEnemy, 5), 15) << alive;
  }
}

TEST_F(EnemyTest, StopShootersShareTheirCountAndOnlyTheOneThatSeesThirtyWalksOff) {
  Frame(KindEnemy, 53, 0, 32, 32, 2);
  PutPlayer(300.0f, 400.0f);
  Actor& stopped = Enemy(20, 53, X, Y);
  Actor& other = Enemy(21, 53, X + 100.0f, Y);
  // Slot 20 sees 29, stays and raises the count to 30; slot 21 sees 30, walks off and raises it to
  // 31. The order of the two updates decides who is released.
  StopShooterCount = 29;
  Run(20, 10);
  Run(21, 10);
  EXPECT_EQ(stopped.VelX, 0.0f);
  EXPECT_EQ(std::abs(other.VelX), 2.0f);
  EXPECT_EQ(StopShooterCount, 31);
  // The count is now past 30 and release needs exactly 30, so the stopped one stays put. The range
  // ends before phase 59, where it could stop and shoot again.
  for (int t = 11; t < 40; ++t) Run(20, t);
  EXPECT_EQ(stopped.VelX, 0.0f);

  // At phase 59 of 60 it stops, turns to the player and shoots, one time in three.
  int tries = 0;
  while (tries < 300 && Count(KindEffect, 1) == 0) {
    stopped.VelX = 2.0f;
    stopped.Facing = 1;
    // Any value well away from 30 keeps the release out of the way, and one other than 1 shows
    // that the stop restarts the count.
    StopShooterCount = 5;
    Run(20, 59 + 60 * tries++);
  }
  ASSERT_LT(tries, 300);
  EXPECT_EQ(stopped.VelX, 0.0f);
  EXPECT_EQ(stopped.Facing, 0);
  EXPECT_EQ(StopShooterCount, 1);
  const Actor& shot = ActorPool[Find(KindEffect, 1)];
  EXPECT_EQ(shot.Param2, 8);
  EXPECT_EQ(shot.Left[0], X);
}

TEST_F(EnemyTest, BursterLeavesThreePiecesOnItsLastRun) {
  PutPlayer();
  Actor& e = Enemy(20, 24, X, Y);
  Run(20, 5);
  EXPECT_EQ(Count(KindEffect, 22), 0);
  // Run updates an actor whatever its Life, so this stands for the one update a destroyed enemy
  // still gets.
  e.Life = -2;
  Run(20, 6);
  EXPECT_EQ(Count(KindEffect, 22), 3);
  EXPECT_EQ(ActorPool[Find(KindEffect, 22)].Left[0], X);
}

TEST_F(EnemyTest, SparkIsThrownUpOnItsFirstFrameOnly) {
  PutPlayer();
  Actor& e = Enemy(20, 48, X, Y);
  // 99 lies far outside the range of the throw, so any write to VelX would show.
  e.VelX = 99.0f;
  Run(20, 0);
  EXPECT_EQ(e.VelX, 99.0f);
  // The sideways speed is drawn again on each update at Timer 1, so repeating that update samples
  // the range.
  for (int i = 0; i < 50; ++i) {
    Run(20, 1);
    EXPECT_GE(e.VelX, -7.5f);
    EXPECT_LE(e.VelX, 7.5f);
    EXPECT_EQ(e.VelY, -10.0f);
  }
  e.VelX = 99.0f;
  Run(20, 2);
  EXPECT_EQ(e.VelX, 99.0f);
}

TEST_F(EnemyTest, MoodFlierNeverDashesInAFieldButMayInAnArena) {
  // The three animations have different speeds, so the velocity shows which of them is in force:
  // -2 is up, 2 is down, and 7 with 3 is the dash.
  Frame(KindEnemy, 29, 1, 24, 24, 2, -2);
  Frame(KindEnemy, 29, 2, 24, 24, 2, 2);
  Frame(KindEnemy, 29, 3, 24, 24, 7, 3);
  PutPlayer();
  // 4 and 5 are the two sides of the limit: up to 4 it must never dash, from 5 on it may.
  for (int erea : {0, 4, 5}) {
    Erea = erea;
    Actor& e = Enemy(20, 29, X, Y);
    int dashedAt = -1, moods = 0;
    for (int t = 0; t < 4000 && dashedAt < 0; ++t) {
      int before = e.Anime;
      Run(20, t);
      if (e.Anime == 3) {
        dashedAt = t;
        EXPECT_EQ(e.VelX, 7.0f);
        EXPECT_EQ(e.VelY, 3.0f);
        // The dash has a downward speed too and would fail the check below, which expects
        // animation 2 for any downward course.
        break;
      }
      if (e.Anime != before) ++moods;
      // Its mood and its course agree.
      if (e.VelY < 0.0f) {
        EXPECT_EQ(e.Anime, 1);
      }
      if (e.VelY > 0.0f) {
        EXPECT_EQ(e.Anime, 2);
      }
      if (e.VelY == 0.0f) {
        EXPECT_EQ(e.Anime, 0);
      }
    }
    if (erea <= 4) {
      EXPECT_GT(moods, 10) << erea;
      EXPECT_EQ(dashedAt, -1) << erea;
    } else {
      EXPECT_GT(dashedAt, 120);
      Run(20, dashedAt + 1);  // a one-way dash
      EXPECT_EQ(e.Anime, 3);
      EXPECT_EQ(e.VelX, 7.0f);
    }
  }
}

class TriangleTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Frame(KindEnemy, 27, 0, 32, 32, 0, 0, 3);
    Frame(KindEnemy, 28, 0, 16, 16, 0, 0, 2);
    PutPlayer(700.0f, 400.0f);
  }

  // One frame of behaviours in slot order over the triangle's slots.
  static void Step(std::initializer_list<int> slots) {
    // The order of the list is the update order, which matters because the three pieces act on
    // each other. Slots that are empty or hold an effect are passed over, but a destroyed enemy
    // still gets its update, which the destruction tests rely on.
    for (int s : slots) {
      if (ActorPool[s].Kind == KindEnemy) Run(s, ActorPool[s].Timer + 1);
    }
  }

  static void PlaceCentre(int slot, float cx, float cy) {
    // Moves only the centre and leaves the box alone; the corner points are taken from the centre.
    ActorPool[slot].CenterX[0] = cx;
    ActorPool[slot].CenterY[0] = cy;
  }
};

TEST_F(TriangleTest, ScattersStopsAfterFourFramesAndShowsFromAgeEleven) {
  Actor& owner = Enemy(20, 27, 600.0f, 384.0f);  // 84 from the player
  owner.Life = 3;
  Run(20, 0);
  EXPECT_EQ(TriangleStarted[20], 1);
  EXPECT_EQ(TriangleAge[20], 1);
  ASSERT_EQ(Count(KindEnemy, 28), 2);
  for (int s : {8, 9}) {
    EXPECT_EQ(ActorPool[s].LinkSlot, 20);
    EXPECT_EQ(ActorPool[s].SphereCount, 10);
    EXPECT_EQ(ActorPool[s].Left[0], 600.0f);
    EXPECT_LE(std::abs(ActorPool[s].VelX), 26.0f);
  }
  for (int age = 2; age <= 4; ++age) Step({8, 9, 20});
  EXPECT_NE(owner.VelX, 0.0f);
  // The first Run made the age 1 and the loop brought it to 4, so this step is age 5, on which all
  // three must stand still.
  Step({8, 9, 20});
  EXPECT_EQ(TriangleAge[20], 5);
  for (int s : {8, 9, 20}) {
    EXPECT_EQ(ActorPool[s].VelX, 0.0f) << s;
    EXPECT_EQ(ActorPool[s].VelY, 0.0f) << s;
  }
  // Fractions and a negative value show that the corners are cut toward zero: 616.7 becomes 616
  // and -10.5 becomes -10, where rounding down would give -11.
  PlaceCentre(20, 616.7f, 316.2f);
  PlaceCentre(8, 500.9f, 200.5f);
  PlaceCentre(9, -10.5f, 250.9f);
  for (int age = 6; age <= 10; ++age) {
    Step({8, 9, 20});
    // An X of 0 in the first corner marks a triangle that isn't shown.
    EXPECT_EQ(TriangleCorners[20][0].X, 0) << age;
  }
  Step({8, 9, 20});
  EXPECT_EQ(TriangleAge[20], 11);
  // The owner comes first, then its corners in slot order.
  const int expected[3][2] = {{616, 316}, {500, 200}, {-10, 250}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(TriangleCorners[20][k].X, expected[k][0]) << k;
    EXPECT_EQ(TriangleCorners[20][k].Y, expected[k][1]) << k;
  }
}

TEST_F(TriangleTest, ShootingACornerTakesAllThreeInTheSameFrame) {
  // The owner above its corners and below them in the slot order: the same end either way.
  for (int ownerSlot : {20, 8}) {
    // The second pass needs a clean pool and the frame table again, so the fixture is set up by
    // hand.
    SetUp();
    Actor& owner = Enemy(ownerSlot, 27, 600.0f, 384.0f);
    owner.SphereCount = 2;
    owner.PlacementRow = 999;
    Run(ownerSlot, 0);
    int c1 = Find(KindEnemy, 28), c2 = Find(KindEnemy, 28, c1 + 1);
    ASSERT_GE(c2, 0);
    // The list serves both layouts: the corners are in 8 and 9 for an owner in 20, and in 9 and 10
    // for an owner in 8. Age 12 is past 11, so the triangle is already showing when the corner is
    // hit.
    for (int age = 2; age <= 12; ++age) Step({8, 9, 10, 20});
    ASSERT_NE(TriangleCorners[ownerSlot][0].X, 0);
    DamageActor(5, c1, 1);  // a shot brings the first corner down
    Step({8, 9, 10, 20});
    EXPECT_LE(owner.Life, 0) << ownerSlot;
    EXPECT_LE(ActorPool[c2].Life, 0) << ownerSlot;
    EXPECT_EQ(TriangleCorners[ownerSlot][0].X, 0) << ownerSlot;
    EXPECT_EQ(TriangleStarted[ownerSlot], 0) << ownerSlot;
    // Each piece drops its spheres: 10 for each corner, 2 for the owner; and no destroyed
    // owner scatters new corners.
    EXPECT_EQ(Count(KindEffect, 11, 0), 22) << ownerSlot;
    int corners = 0;
    // Life is left out on purpose. The two destroyed corners still sit in their slots, so any
    // freshly scattered pair would raise the number above 2, whether alive or not.
    for (const Actor& a : ActorPool) corners += a.Kind == KindEnemy && a.SubType == 28;
    EXPECT_EQ(corners, 2) << ownerSlot;
  }
}

TEST_F(TriangleTest, AnOwnerDestroyedBeforeAgeElevenNeverShows) {
  Actor& owner = Enemy(20, 27, 600.0f, 384.0f);
  Run(20, 0);
  for (int age = 2; age <= 8; ++age) Step({8, 9, 20});
  DamageActor(5, 20, 1);
  Step({8, 9, 20});
  EXPECT_LE(owner.Life, 0);
  EXPECT_LE(ActorPool[8].Life, 0);
  EXPECT_LE(ActorPool[9].Life, 0);
  // Had the age gone on counting, these frames would take it past 11, where the triangle would
  // show.
  for (int f = 0; f < 5; ++f) {
    Step({8, 9, 20});
    EXPECT_EQ(TriangleCorners[20][0].X, 0);
  }
  EXPECT_EQ(TriangleAge[20], 0);
}

TEST_F(EnemyTest, SatellitesRideTheBossTrailSixteenStepsApart) {
  PutPlayer();
  Actor& boss = Put(12, KindBoss, 6, 900.0f, 300.0f);
  for (int k = 0; k < CenterTrail; ++k) {
    // Each trail entry has its own coordinates, so the position of a satellite tells exactly which
    // entry it read.
    boss.CenterX[k] = 1000.0f - k;
    boss.CenterY[k] = 200.0f + 2.0f * k;
  }
  struct Case {
    int sibling;
    float left, top;
  };
  // Sibling n reads entry 16n and centres its 32 x 32 box there. For 1 that is entry 16 at (984,
  // 232), giving Left 968 and Top 216; 9 would be entry 144, so it takes 127 at (873, 454), giving
  // 857 and 438.
  const Case cases[] = {
      {1, 968.0f, 216.0f}, {2, 952.0f, 248.0f}, {3, 936.0f, 280.0f},
      {4, 920.0f, 312.0f}, {9, 857.0f, 438.0f},  // a count past the trail holds on to its last
                                                 // entry, 127
  };
  for (const Case& c : cases) {
    Actor& s = Enemy(20, 57, 0.0f, 0.0f);
    s.SiblingCount = c.sibling;
    Run(20, 3);
    EXPECT_EQ(s.Left[0], c.left) << c.sibling;
    EXPECT_EQ(s.Top[0], c.top) << c.sibling;
    EXPECT_EQ(s.Right[0], c.left + 32.0f) << c.sibling;
    EXPECT_EQ(s.Bottom[0], c.top + 32.0f) << c.sibling;
  }
}

}  // namespace
