// Amethyst, Quartz and Bloodstone: what each attack throws, when and where; and where every boss
// of the four fields throws from.
#include <algorithm>
#include <iterator>

#include "actors/boss_fixture.h"

namespace {

using AmethystTest = BossTest;
using QuartzTest = BossTest;
using BloodstoneTest = BossTest;

// One row of a volley table. RunAttack updates the boss for Timer 0 through last, and by then the
// attack must have put Action back to 0.
struct Volley {
  int action;
  int last;     // the attack's last Timer
  int subType;  // what it throws
  int count;
  bool atPlayer;  // thrown the way the boss faces, else always to the left
};

TEST_F(AmethystTest, DartsAndStreamFlyAtThePlayerSprayAndWaveAlwaysLeft) {
  const Volley volleys[] = {{1, 60, 23, 5, true},
                            {2, 100, 24, 10, true},
                            {3, 230, 25, 29, false},
                            {4, 160, 26, 60, false}};
  for (const Volley& v : volleys) {
    // The fixture is reset for each row, or shots left in the pool by the row before would be
    // counted again.
    SetUp();
    // The player's centre 1200 lies right of the boss's centre 1000, so facing her gives 1 and
    // always-left gives 0; from the left side both would be 0.
    PutPlayer(1200.0f, 400.0f);  // on her right
    Actor& b = PutBoss(2, 10);
    RunAttack(v.action, v.last);
    EXPECT_EQ(Count(KindEffect, v.subType), v.count) << "attack " << v.action;
    EXPECT_EQ(b.Action, 0) << "attack " << v.action;
    EXPECT_EQ(b.Anime, 0) << "attack " << v.action;
    for (int s = PlayerSlots; s < ActorSlots; ++s) {
      const Actor& a = ActorPool[s];
      // Looks at every effect in the pool, not just v.subType, so anything else the attack makes
      // has to face the same way.
      if (a.Kind == KindEffect) {
        EXPECT_EQ(a.Facing, v.atPlayer ? 1 : 0) << "attack " << v.action;
      }
    }
  }
}

TEST_F(BossTest, EachAttackThrowsFromItsPlaceOnTheBoss) {
  // The boss's box is 96 x 96 from (952, 352), its centre (1000, 400); she stands to its right,
  // so it faces 1. Everything an attack has made by `timer` stands at (left, top).
  const struct {
    const char* what;
    // timer is the last update run, counted from 0: 99 means 100 updates.
    int boss, action, timer;
    int kind, subType, count;
    // Absolute stage position, to be read against the boss's corner (952, 352): the lance at (968,
    // 340) starts 16 right of it and 12 above.
    float left, top;
    int facing;
  } throws[] = {
      {"Black Opal's lance", 1, 1, 99, KindEffect, 18, 1, 968, 340, 1},
      {"Amethyst's dart", 2, 1, 36, KindEffect, 23, 1, 952, 360, 1},
      {"Amethyst's stream", 2, 2, 35, KindEffect, 24, 1, 952, 352, 1},
      {"Amethyst's bomb", 2, 3, 61, KindEffect, 25, 1, 952, 352, 0},
      {"Quartz's grenade", 3, 1, 9, KindEnemy, 29, 1, 968, 340, 1},
      {"Quartz's swordfish", 3, 2, 0, KindEnemy, 38, 1, 952, 352, 1},
      {"Quartz's spinner", 3, 3, 0, KindEffect, 31, 1, 952, 352, 1},
      {"Bloodstone's crawling fire", 4, 2, 0, KindEffect, 41, 1, 920, 352, 0},
      {"Bloodstone's clouds", 4, 3, 0, KindEffect, 42, 6, 952, 352, 0},
      {"Bloodstone's ember", 4, 4, 0, KindEnemy, 46, 1, 952, 352, 0},
  };
  for (const auto& t : throws) {
    SetUp();
    PutPlayer(1200.0f, 400.0f);
    PutBoss(t.boss, 10);
    RunAttack(t.action, t.timer);
    int made = 0;
    for (int s = PlayerSlots; s < ActorSlots; ++s) {
      const Actor& a = ActorPool[s];
      // Matches on Kind and SubType alone, without looking at Life, so a spent shot would count
      // too.
      if (a.Kind != t.kind || a.SubType != t.subType) continue;
      ++made;
      EXPECT_EQ(a.Left[0], t.left) << t.what;
      EXPECT_EQ(a.Top[0], t.top) << t.what;
      EXPECT_EQ(a.Facing, t.facing) << t.what;
    }
    // Without this count a throw that never happened would pass, since the loop above would have
    // compared nothing.
    EXPECT_EQ(made, t.count) << t.what;
  }
}

TEST_F(AmethystTest, RisesAndHangsWhileSheSprays) {
  PutPlayer();
  Actor& b = PutBoss(2, 30);
  b.Action = 3;
  Run(0);
  EXPECT_EQ(b.VelY, -17.0f);
  EXPECT_EQ(b.Anime, 2);
  // Stops at 229 because the update at Timer 230 ends the attack.
  for (int t = 1; t < 230; ++t) {
    // A falling speed is put back before each update, so the 0 expected after Timer 35 must have
    // been written by that same update.
    b.VelY = 0.5f;
    Run(t);
    if (t > 35) {
      EXPECT_EQ(b.VelY, 0.0f);
    }
    // One bomb per update from Timer 61 to 89: 1 at 61, 29 at 89, and still 29 afterwards.
    EXPECT_EQ(Count(KindEffect, 25), t <= 60 ? 0 : std::min(t, 89) - 60) << t;
    if (t >= 180) {
      EXPECT_EQ(b.Anime, 3);
    }
  }
}

TEST_F(AmethystTest, TwoWavesInARowStartFromTheSameHeight) {
  PutPlayer();
  Actor& b = PutBoss(2, 10);
  float firstY[2] = {};
  for (int wave = 0; wave < 2; ++wave) {
    // Empties the slots above the boss so that the second wave fills from slot 9 again; the boss
    // in slot 8 carries over.
    for (int s = PlayerSlots + 1; s < ActorSlots; ++s) ActorPool[s] = Actor{};
    // Both waves draw the same random numbers, which leaves state kept from the first wave as the
    // thing that could make them differ.
    KitSeedRandom(7);
    RunAttack(4, 160);
    // The walk's running offset outlives the attack, so it has to be back at 0 before another wave
    // starts.
    EXPECT_EQ(WaveOffset, 0);
    const Actor& first = ActorPool[Boss + 1];
    ASSERT_EQ(first.SubType, 26);
    firstY[wave] = first.Top[0];
    // Its height: 32 above the boss's top, moved by the first step of the walk, 30 - r.
    KitSeedRandom(7);
    // Reseeding replays the wave's first draw. With the boss's top at 352, a draw of 10 gives 352
    // - 32 + 20 = 340.
    EXPECT_EQ(first.Top[0], b.Top[0] - 32.0f + static_cast<float>(30 - RandomUpTo(60)));
    // Each orb starts 24 pixels left of the one before.
    EXPECT_EQ(ActorPool[Boss + 2].Left[0], first.Left[0] - 24.0f);
    EXPECT_EQ(first.Left[0], b.Left[0]);
  }
  EXPECT_EQ(firstY[0], firstY[1]);
}

TEST_F(QuartzTest, GrenadesEndByClearingEveryEnemySilently) {
  PutPlayer();
  Actor& b = PutBoss(3, 50);
  // An enemy the grenades did not make, worth spheres.
  Actor& other = Put(300, KindEnemy, 5, 100.0f, 100.0f, 16.0f, 16.0f);
  // Gives the bystander something to drop, so that finding no dropped spheres at the end means
  // something.
  other.SphereCount = 5;
  other.PlacementRow = 999;
  b.Action = 1;
  for (int t = 0; t < 300; ++t) {
    // Cleared before each update, so a hop shows only at the Timer that wrote it.
    b.VelY = 0.0f;
    Run(t);
    const bool hop = t == 1 || t == 20 || t == 100 || t == 120 || t == 180;
    EXPECT_EQ(b.VelY, hop ? -10.0f : 0.0f) << t;
  }
  // Taken before the clearing update at Timer 300; the bystander is sub-type 5 and is not
  // included.
  EXPECT_EQ(Count(KindEnemy, 29), 14);
  Run(300);
  EXPECT_EQ(b.Action, 0);
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindEnemy) {
      // Cleared enemies may keep their Kind in the slot; what matters is that no Life is left.
      EXPECT_LE(ActorPool[s].Life, 0) << s;
    }
  }
  EXPECT_EQ(Count(KindEffect, 11), 0) << "nothing is dropped";
}

TEST_F(QuartzTest, CallsInFourteenSwordfish) {
  PutPlayer();
  Actor& b = PutBoss(3, 30);
  // The update at Timer 70 is the one that must end the attack, with all fourteen already made.
  RunAttack(2, 70);
  EXPECT_EQ(Count(KindEnemy, 38), 14);
  EXPECT_EQ(b.Action, 0);
}

TEST_F(QuartzTest, AttacksAgainNineteenFramesAfterABurst) {
  PutPlayer();
  Actor& b = PutBoss(3, 10);
  b.VelY = 0.0f;
  RunAttack(3, 30);
  EXPECT_EQ(Count(KindEffect, 31), 6);
  EXPECT_EQ(b.Action, 0);
  // The burst leaves Timer at 100, not at 30 where it ended, so the rest is counted from there.
  EXPECT_EQ(b.Timer, 100);
  int rest = 0;
  // Counts updates up to and including the one that picks a new attack: 101 to 119 makes 19. The
  // bound of 300 ends the loop if none is picked.
  for (int t = 101; b.Action == 0 && t < 300; ++t, ++rest) Run(t);
  EXPECT_EQ(rest, 19);
}

struct Stop {
  int timer;
  float left;
  float top;
  int upperAnime;  // anime of the shard at an upper point, or -1 at a lower one
};

TEST_F(QuartzTest, WarpsBetweenItsFourPointsAndFiresAtEveryStop) {
  // Four rounds of the same four points, at a quickening pace: 30 updates between stops, then 15,
  // then 10 in the last two rounds.
  const Stop stops[] = {
      {60, 240, 200, 1},  {90, 240, 612, -1},  {120, 1040, 200, 1}, {150, 1040, 612, -1},
      {165, 240, 200, 1}, {180, 240, 612, -1}, {195, 1040, 200, 1}, {210, 1040, 612, -1},
      {220, 240, 200, 1}, {230, 240, 612, -1}, {240, 1040, 200, 1}, {250, 1040, 612, -1},
      {260, 240, 200, 1}, {270, 240, 612, -1}, {280, 1040, 200, 1}, {290, 1040, 612, -1}};
  Frame(KindBoss, 3, 0, 96, 60);
  for (int facing : {0, 1}) {
    SetUp();
    // SetUp has just made the boss's frames 96 high again. A height of 60 differs from the box
    // PutBoss gives, so the Bottom check shows the box is rebuilt from the frame.
    Frame(KindBoss, 3, 0, 96, 60);
    // The player stays on one side of every point it warps to.
    PutPlayer(facing == 0 ? 100.0f : 1250.0f, 400.0f);
    Actor& b = PutBoss(3, 10);
    // Starts away from 1.0, so the value expected at the end cannot simply be the starting one put
    // back.
    b.Gravity = 0.5f;
    b.Action = 4;
    size_t next = 0;
    for (int t = 0; t < 340; ++t) {
      Run(t);
      // A warp moves the box, and the centre has to follow: Left 1040 gives 1088, still left of
      // the player at 1250.
      b.CenterX[0] = (b.Left[0] + b.Right[0]) * 0.5f;  // as the stage frame does
      if (t == 30) {
        EXPECT_EQ(b.Gravity, 0.0f);
        EXPECT_EQ(Latest(KindEffect, 33)->Anime, 2 * facing);
      }
      if (next < std::size(stops) && stops[next].timer == t) {
        const Stop& s = stops[next++];
        EXPECT_EQ(b.Left[0], s.left) << t;
        EXPECT_EQ(b.Top[0], s.top) << t;
        EXPECT_EQ(b.Right[0], s.left + 96.0f);
        EXPECT_EQ(b.Bottom[0], s.top + 60.0f);
        const Actor* shard = Latest(KindEffect, 33);
        ASSERT_NE(shard, nullptr);
        EXPECT_EQ(shard->Left[0], s.left);
        EXPECT_EQ(shard->Top[0], s.top);
        // Facing stays 0 on either side; the shard's direction shows in Anime instead, 1 from an
        // upper point and 0 or 2 from a lower one.
        EXPECT_EQ(shard->Facing, 0);
        EXPECT_EQ(shard->Anime, s.upperAnime >= 0 ? s.upperAnime : 2 * facing) << t;
      }
    }
    // Rows are matched in order, so one with a Timer already past would hold up all the rows after
    // it; this catches that.
    EXPECT_EQ(next, std::size(stops));
    // Sixteen stops plus the shard fired at Timer 30, before the first warp.
    EXPECT_EQ(Count(KindEffect, 33), 17);
    Run(340);
    EXPECT_EQ(b.Gravity, 1.0f) << "whatever its table gave it";
    EXPECT_EQ(b.Action, 0);
  }
}

TEST_F(BloodstoneTest, TheRingFollowsThePlayer) {
  PutPlayer(600.0f, 500.0f);
  Actor& b = PutBoss(4, 50);
  b.Action = 1;
  const struct {
    int timer;
    // Offset of the piece's top left corner from the player's, not from her centre.
    float dx, dy;
  } pieces[] = {{1, 170, 0}, {6, 120, -120}, {11, 0, -170}, {16, -120, -120}, {21, -170, 0}};
  size_t next = 0;
  for (int t = 0; t <= 21; ++t) {
    // She keeps running while the ring is laid.
    MovePlayer(600.0f + 10.0f * t, 500.0f - 2.0f * t);
    // Runs after the player has moved, so a piece is placed from her newest position. At t = 6 her
    // corner is (644, 464), which puts the piece at (764, 344).
    Run(t);
    if (next < std::size(pieces) && pieces[next].timer == t) {
      const Actor* piece = Latest(KindEffect, 39);
      ASSERT_NE(piece, nullptr);
      // The pieces are numbered by Anime, 0 to 4, in the order they are laid from right to left
      // over her head.
      EXPECT_EQ(piece->Anime, static_cast<int>(next));
      EXPECT_EQ(piece->Left[0], ActorPool[0].Left[0] + pieces[next].dx) << t;
      EXPECT_EQ(piece->Top[0], ActorPool[0].Top[0] + pieces[next].dy) << t;
      ++next;
    }
  }
  EXPECT_EQ(Count(KindEffect, 39), 5);
  // She stands still from here on; three more rings of five bring the count from 5 to 20.
  for (int t = 22; t <= 240; ++t) Run(t);
  EXPECT_EQ(Count(KindEffect, 39), 20) << "the ring is laid four times";
  EXPECT_EQ(b.Action, 0);
}

TEST_F(BloodstoneTest, NoRingWhileThePlayerIsDownButTheAttackRunsOut) {
  PutPlayer().Life = 0;
  Actor& b = PutBoss(4, 50);
  // Stops one update short of the end: Action must still be 1, so the attack is not cut off early
  // when nothing is laid.
  RunAttack(1, 239);
  EXPECT_EQ(Count(KindEffect, 39), 0);
  EXPECT_EQ(b.Action, 1);
  Run(240);
  EXPECT_EQ(b.Action, 0);
}

TEST_F(BloodstoneTest, FiresScattersAndSummons) {
  const Volley volleys[] = {{2, 120, 41, 4, false}, {3, 1, 42, 6, false}};
  for (const Volley& v : volleys) {
    SetUp();
    PutPlayer();
    Actor& b = PutBoss(4, 10);
    RunAttack(v.action, v.last);
    EXPECT_EQ(Count(KindEffect, v.subType), v.count) << "attack " << v.action;
    EXPECT_EQ(b.Action, 0);
  }
  SetUp();
  PutPlayer();
  Actor& b = PutBoss(4, 10);
  b.Action = 4;
  Run(0);
  ASSERT_EQ(Count(KindEnemy, 46), 1);
  // The summons takes two updates: Timer 0 makes the ember and leaves Action at 4, and Timer 1
  // ends the attack without making a second.
  EXPECT_EQ(b.Action, 4);
  Run(1);
  EXPECT_EQ(b.Action, 0);
  EXPECT_EQ(Count(KindEnemy, 46), 1);
}

}  // namespace
