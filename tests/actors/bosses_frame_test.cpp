// The boss frame (facing, the attack choice by Life, the rest after an attack) and Black Opal.
#include <algorithm>

#include "actors/boss_fixture.h"

namespace {

using BossFrameTest = BossTest;
using BlackOpalTest = BossTest;

struct Choice {
  int life;
  std::set<int> attacks;  // every attack the boss may pick at this Life, and no other
};

TEST_F(BossFrameTest, PicksItsAttacksByWhatIsLeftOfItsLife) {
  PutPlayer();
  const Choice choices[] = {{50, {1, 2}},       {36, {1, 2}},      {35, {1, 2, 3}}, {21, {1, 2, 3}},
                            {20, {1, 2, 3, 4}}, {1, {1, 2, 3, 4}}, {0, {0}},        {-3, {0}}};
  for (int period : {60, 120}) {
    for (const Choice& c : choices) {
      Actor& b = PutBoss(period == 60 ? 1 : 4, c.life);
      std::set<int> seen;
      for (int i = 0; i < 200; ++i) {
        b.Action = 0;
        b.Timer = period - 1;
        BossFrame(b, period);
        seen.insert(b.Action);
        EXPECT_EQ(b.Timer, 0) << "life " << c.life;
      }
      EXPECT_EQ(seen, c.attacks) << "life " << c.life << ", period " << period;
    }
  }
}

TEST_F(BossFrameTest, ChoosesOnlyWhileRestingAndOnTheBeat) {
  PutPlayer();
  Actor& b = PutBoss(2, 50);
  b.Timer = 118;
  BossFrame(b, 120);
  EXPECT_EQ(b.Action, 0);
  EXPECT_EQ(b.Timer, 118);
  b.Action = 3;
  b.Timer = 119;
  BossFrame(b, 120);
  EXPECT_EQ(b.Action, 3);
  EXPECT_EQ(b.Timer, 119);
}

TEST_F(BossFrameTest, FacesThePlayerEveryFrame) {
  Actor& b = PutBoss(3, 50);  // centre x 1000
  const struct {
    float playerX;
    int facing;
  } cases[] = {{400.0f, 0}, {999.0f, 0}, {1000.0f, 1}, {1200.0f, 1}};
  for (const auto& c : cases) {
    PutPlayer(c.playerX, 400.0f);
    b.Action = 2;
    b.Timer = 3;
    BossFrame(b, 120);
    EXPECT_EQ(b.Facing, c.facing) << c.playerX;
  }
}

// Counted through whole stage frames: the frames between the end of one attack and the start
// of the next.
TEST_F(BossFrameTest, RestsOneFrameLessThanItsPeriodAfterEachAttack) {
  for (int subType : {1, 4}) {
    SetUp();
    PutPlayer();
    Actor& b = PutBoss(subType, 50);
    b.Gravity = 0.0f;
    const int period = subType == 1 ? 60 : 120;
    int rest = 0;
    while (ActorPool[Boss].Action == 0 && rest < 500) {
      Frames(1);
      ++rest;
    }
    EXPECT_EQ(rest, period - 1) << "sub-type " << subType;
  }
}

TEST_F(BlackOpalTest, RainsSeventyNineShardsWhileItHangsInTheAir) {
  PutPlayer();
  Actor& b = PutBoss(1, 30);
  b.Action = 3;
  Run(0);
  EXPECT_EQ(b.VelY, -17.0f);
  EXPECT_EQ(b.Anime, 4);
  for (int t = 1; t <= 160; ++t) {
    b.VelY = 0.5f;  // what gravity adds every frame
    Run(t);
    if (t > 35) {
      EXPECT_EQ(b.VelY, 0.0f) << t;
    }
    if (t == 140) {
      EXPECT_EQ(b.Anime, 1);
    }
    EXPECT_EQ(Count(KindEnemy, 9), t > 80 ? std::min(t, 159) - 80 : 0) << t;
  }
  EXPECT_EQ(Count(KindEnemy, 9), 79);
  EXPECT_EQ(b.Action, 0);
  EXPECT_EQ(b.Anime, 0);
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const Actor& a = ActorPool[s];
    if (a.Kind != KindEnemy) continue;
    EXPECT_EQ(a.Top[0], -60.0f);
    EXPECT_GE(a.Left[0], 0.0f);
    EXPECT_LE(a.Left[0], 1280.0f);
  }
}

TEST_F(BlackOpalTest, EachLanceFliesTheWayTheBossFacesAtThatMoment) {
  PutPlayer(400.0f, 400.0f);
  Actor& b = PutBoss(1, 50);
  b.Action = 2;
  for (int t = 0; t <= 180; ++t) {
    // The player crosses over between the lances.
    if (t == 110) MovePlayer(1200.0f, 400.0f);
    b.VelY = 0.0f;
    Run(t);
    if (t == 93) {
      EXPECT_EQ(b.Anime, 1);
    }
    const bool jump = t == 99 || t == 139;
    EXPECT_EQ(b.VelY, jump ? -10.0f : 0.0f) << t;
    if (t == 99 || t == 119 || t == 139 || t == 159) {
      const Actor* lance = Latest(KindEffect, 18);
      ASSERT_NE(lance, nullptr);
      EXPECT_EQ(lance->Facing, t < 110 ? 0 : 1) << t;
      EXPECT_EQ(lance->Left[0], b.CenterX[0] - 32.0f);
      EXPECT_EQ(lance->Top[0], b.Top[0] - 12.0f);
    }
  }
  EXPECT_EQ(Count(KindEffect, 18), 4);
  EXPECT_EQ(b.Action, 0);
}

TEST_F(BlackOpalTest, AimedVolleyFiresFourLancesInTheFiringPose) {
  PutPlayer();
  Actor& b = PutBoss(1, 50);
  RunAttack(1, 169);
  EXPECT_EQ(Count(KindEffect, 18), 4);
  EXPECT_EQ(b.Anime, 2);
  Run(170);
  EXPECT_EQ(b.Action, 0);
  EXPECT_EQ(b.Anime, 0);
}

class BlackOpalBeam : public BossTest {
 protected:
  // Boss centre (1000, 400); the player aims it from (400, 400), so the beam locks along y 400.
  void SetUp() override {
    BossTest::SetUp();
    PutPlayer(400.0f, 400.0f);
    PutBoss(1, 10).Action = 4;
    for (int t = 0; t <= 159; ++t) Run(t);
  }
  static int Hits() { return EreaHits[Erea]; }
  // Runs the beam on to `last` with the player at (x, y), not blinking.
  static void HoldAt(float x, float y, int from, int last) {
    for (int t = from; t <= last; ++t) {
      MovePlayer(x, y);
      ActorPool[0].Invincible = 0;
      Run(t);
    }
  }
};

TEST_F(BlackOpalBeam, LocksItsLineAtTimer159) {
  EXPECT_EQ(LaserEndX, 1000 - 1590);
  EXPECT_EQ(LaserEndY, 400);
  MovePlayer(600.0f, 100.0f);
  Run(160);
  Run(161);
  EXPECT_EQ(LaserEndX, 1000 - 1590);
  EXPECT_EQ(LaserEndY, 400);
  EXPECT_EQ(ActorPool[Boss].Anime, 2);
}

TEST_F(BlackOpalBeam, WarnsUntilTimer200ThenBurnsTheWholeLine) {
  HoldAt(600.0f, 400.0f, 160, 200);
  EXPECT_EQ(Hits(), 0) << "the first 41 frames of the beam are harmless";
  HoldAt(600.0f, 400.0f, 201, 201);
  EXPECT_EQ(Hits(), 1);
  // Behind the boss, on the same line.
  HoldAt(1200.0f, 410.0f, 202, 202);
  EXPECT_EQ(Hits(), 2);
  // Stepped out of the locked line.
  HoldAt(600.0f, 440.0f, 203, 319);
  EXPECT_EQ(Hits(), 2);
  HoldAt(600.0f, 400.0f, 320, 320);
  EXPECT_EQ(ActorPool[Boss].Action, 0);
  EXPECT_EQ(ActorPool[Boss].Anime, 0);
}

TEST_F(BlackOpalBeam, SparesABlinkingPlayer) {
  for (int t = 160; t <= 260; ++t) {
    MovePlayer(600.0f, 400.0f);
    ActorPool[0].Invincible = 1;
    Run(t);
  }
  EXPECT_EQ(Hits(), 0);
}

TEST_F(BlackOpalTest, ABossBeatenInTheFrameOfALanceStillThrowsItAndPicksNoMore) {
  PutPlayer();
  Actor& b = PutBoss(1, 5);
  b.Action = 1;
  for (int t = 0; t < 99; ++t) Run(t);
  b.Life = 0;
  ClearKind = 1;
  Run(99);
  EXPECT_EQ(Count(KindEffect, 18), 1);
  b.Action = 0;
  Run(59);
  EXPECT_EQ(b.Action, 0);
  // The stage frame frees the boss and the arena is cleared 180 frames after the defeat.
  Frames(1);
  EXPECT_EQ(ActorPool[Boss].Kind, KindFree);
  Frames(179);
  EXPECT_EQ(Scene, SceneEreaClear);
}

}  // namespace
