// The boss of the fifth area: its shots by Life and satellites, its dashes, and the change into
// the second form.
#include <iterator>

#include "actors/boss_fixture.h"

namespace {

using LastBossTest = BossTest;

struct Hover {
  int life;
  int aimed;   // aimed shots in one hover
  int turned;  // of those, the ones turned 10 degrees off (animation 1)
  int sliding;
};

TEST_F(LastBossTest, FirstFormFiresMoreAsItWeakens) {
  const Hover hovers[] = {
      {40, 3, 0, 0}, {35, 3, 0, 0}, {34, 3, 0, 2}, {20, 3, 0, 2}, {19, 6, 3, 2}};
  for (const Hover& h : hovers) {
    SetUp();
    PutPlayer(1200.0f, 400.0f);
    Actor& b = PutBoss(5, h.life);
    for (int t = 0; t < 89; ++t) Run(t);
    EXPECT_EQ(b.Action, 0);
    EXPECT_EQ(Count(KindEffect, 46), h.aimed) << "life " << h.life;
    EXPECT_EQ(Count(KindEffect, 46, 1), h.turned) << "life " << h.life;
    EXPECT_EQ(Count(KindEffect, 47), h.sliding) << "life " << h.life;
    if (h.sliding > 0) {
      EXPECT_EQ(Latest(KindEffect, 47)->Facing, 1) << "towards the player";
    }
    // Every shot starts 6 pixels up and left of its centre (1000, 400).
    EXPECT_EQ(Latest(KindEffect, 46)->Left[0], 994.0f);
    EXPECT_EQ(Latest(KindEffect, 46)->Top[0], 394.0f);
    if (h.sliding > 0) {
      EXPECT_EQ(Latest(KindEffect, 47)->Left[0], 994.0f);
      EXPECT_EQ(Latest(KindEffect, 47)->Top[0], 394.0f);
    }
    Run(89);
    EXPECT_NE(b.Action, 0) << "a dash follows the hover";
    EXPECT_EQ(b.Timer, 0);
  }
}

TEST_F(LastBossTest, HoldsFireWhileThePlayerIsDownButKeepsDashing) {
  PutPlayer().Life = 0;
  Actor& b = PutBoss(5, 10);
  for (int t = 0; t <= 89; ++t) Run(t);
  EXPECT_EQ(Count(KindEffect, 46) + Count(KindEffect, 47), 0);
  EXPECT_NE(b.Action, 0);
}

struct Dash {
  int action;
  float left, top;
  std::set<float> speeds;  // the speeds it may set at Timer 1
};

TEST_F(LastBossTest, DashesSteerBackTowardsTheMiddle) {
  // The middle is 640: a horizontal dash goes left beyond 840 and right before 440.
  const Dash dashes[] = {{1, 600, 299, {4.0f}},          {1, 600, 300, {4.0f, -4.0f}},
                         {1, 600, 550, {4.0f, -4.0f}},   {1, 600, 551, {-4.0f}},
                         {2, 841, 400, {11.0f}},         {2, 840, 400, {11.0f, -11.0f}},
                         {2, 440, 400, {11.0f, -11.0f}}, {2, 439, 400, {-11.0f}}};
  for (const Dash& d : dashes) {
    PutPlayer();
    std::set<float> seen;
    for (int i = 0; i < 40; ++i) {
      Actor& b = PutBoss(5, 50, d.left, d.top);
      b.Action = d.action;
      Run(1);
      const float v = d.action == 1 ? b.VelY : b.VelX;
      seen.insert(v);
      Run(20);
      EXPECT_EQ(d.action == 1 ? b.VelY : b.VelX, v * 0.5f);
      Run(30);
      EXPECT_EQ(b.Action, 0);
      EXPECT_EQ(b.Timer, 0);
      EXPECT_EQ(b.VelX, 0.0f);
      EXPECT_EQ(b.VelY, 0.0f);
    }
    EXPECT_EQ(seen, d.speeds) << "action " << d.action << " at " << d.left << ", " << d.top;
  }
}

class SecondForm : public BossTest {
 protected:
  // The second form with four satellites, one of them already shot down (its Life is not
  // looked at: it fires until its slot is freed).
  Actor& PutSecondForm(int life, int satellites = 4) {
    PutPlayer(200.0f, 400.0f);
    Actor& b = PutBoss(6, life);
    for (int i = 0; i < satellites; ++i) {
      Actor& s = Put(20 + 10 * i, KindEnemy, 57, 900.0f - 40.0f * i, 500.0f, 32.0f, 32.0f);
      if (i == 2) s.Life = 0;
    }
    return b;
  }
};

TEST_F(SecondForm, EveryShotComesFromTheBossAndEachSatellite) {
  const struct {
    int life;
    int timer;
    int subType;
    int count;
  } moments[] = {{50, 36, 46, 5}, {50, 45, 47, 0}, {34, 45, 47, 5}, {34, 55, 47, 5}};
  for (const auto& m : moments) {
    SetUp();
    PutSecondForm(m.life);
    Run(m.timer);
    EXPECT_EQ(Count(KindEffect, m.subType), m.count) << "life " << m.life << " at " << m.timer;
  }
  // The satellites' shots start from their centres, in slot order after the boss's.
  SetUp();
  PutSecondForm(50);
  Run(36);
  for (int i = 0; i < 4; ++i) {
    const Actor& shot = ActorPool[Boss + 2 + i];
    EXPECT_EQ(shot.SubType, 46);
    EXPECT_EQ(shot.Left[0], 900.0f - 40.0f * i + 16.0f - 6.0f);
  }
}

TEST_F(SecondForm, BelowTwentyAVolleyIsTenShots) {
  std::set<int> needleVolleys;
  for (int i = 0; i < 40; ++i) {
    SetUp();
    KitSeedRandom(100 + i);
    PutSecondForm(10);
    Run(36);
    const int needles = Count(KindEffect, 45);
    needleVolleys.insert(needles);
    EXPECT_EQ(Count(KindEffect, 46, 1), 5);
    EXPECT_EQ(Count(KindEffect, 46, 0) + needles, 5);
  }
  EXPECT_EQ(needleVolleys, (std::set<int>{0, 5})) << "one volley in four is straight needles";
}

TEST_F(SecondForm, ItsVolleyTurnsOnAtNineteenAndItsNeedleDrawBelowThirtyFive) {
  // A seed whose first RandomUpTo (3) is 3: whenever the needle draw is made, the volley at
  // Timer 36 is straight needles; where it is not made, the draw is left for later.
  std::uint32_t seed = 1;
  for (;; ++seed) {
    KitSeedRandom(seed);
    if (RandomUpTo(3) == 3) break;
  }
  const struct {
    int life;
    int needles;  // the boss and its four satellites: five shooters
    int aimed;    // aimed straight at her (animation 0)
    int turned;   // aimed 10 degrees off (animation 1)
    bool drawn;
  } volleys[] = {
      {36, 0, 5, 0, false}, {35, 0, 5, 0, false}, {34, 5, 0, 0, true},
      {20, 5, 0, 0, true},  {19, 5, 0, 5, true},
  };
  for (const auto& v : volleys) {
    SetUp();
    PutSecondForm(v.life);
    KitSeedRandom(seed);
    Run(36);
    EXPECT_EQ(Count(KindEffect, 45), v.needles) << "life " << v.life;
    EXPECT_EQ(Count(KindEffect, 46, 0), v.aimed) << "life " << v.life;
    EXPECT_EQ(Count(KindEffect, 46, 1), v.turned) << "life " << v.life;
    if (!v.drawn) {
      EXPECT_EQ(RandomUpTo(3), 3) << "life " << v.life << ": no draw was made";
    }
  }
  // The needles start 12 left of and 2 above each centre: the boss's (1000, 400), then the
  // satellites' (916 - 40·i, 516) in slot order.
  SetUp();
  PutSecondForm(34);
  KitSeedRandom(seed);
  Run(36);
  const float lefts[5] = {988, 904, 864, 824, 784};
  const float tops[5] = {398, 514, 514, 514, 514};
  for (int i = 0; i < 5; ++i) {
    const Actor& needle = ActorPool[Boss + 1 + i];
    EXPECT_EQ(needle.SubType, 45) << i;
    EXPECT_EQ(needle.Left[0], lefts[i]) << i;
    EXPECT_EQ(needle.Top[0], tops[i]) << i;
    EXPECT_EQ(needle.Facing, 0) << "the boss faces her, on its left";
  }
}

TEST_F(SecondForm, WithoutSatellitesItFiresLikeTheFirstForm) {
  Actor& b = PutSecondForm(50, 0);
  for (int t = 0; t < 89; ++t) Run(t);
  EXPECT_EQ(Count(KindEffect, 46), 3);
  EXPECT_EQ(Count(KindEffect, 47), 0);
  EXPECT_EQ(Count(KindEffect, 45), 0);
  Run(89);
  EXPECT_NE(b.Action, 0);
}

TEST_F(LastBossTest, ItsDefeatBringsTheSecondFormWithFourSatellites) {
  PutPlayer(200.0f, 400.0f);
  PutBoss(5, 3).Gravity = 0.0f;
  DamageActor(5, Boss, 0);
  EXPECT_EQ(ClearKind, 2);
  Frames(180);
  EXPECT_EQ(FinalBanner, 1);
  EXPECT_EQ(ClearKind, 0);
  // A shot in flight holds slot 8 when the second form comes.
  Put(Boss, KindEffect, 0, 600.0f, 300.0f, 8.0f, 8.0f);
  Frames(181);
  EXPECT_EQ(FinalBanner, 0);
  EXPECT_EQ(Count(KindBoss, 6), 1);
  EXPECT_EQ(Count(KindEnemy, 57), 4);
  const int slot = LiveBossSlot();
  ASSERT_GT(slot, Boss);
  EXPECT_EQ(ActorPool[slot].SubType, 6);
  EXPECT_EQ(Scene, SceneStage);
}

TEST_F(LastBossTest, LiveBossSlotPrefersSlotEight) {
  EXPECT_EQ(LiveBossSlot(), -1);
  Put(30, KindBoss, 6, 0, 0, 8, 8);
  EXPECT_EQ(LiveBossSlot(), 30);
  PutBoss(5, 10);
  EXPECT_EQ(LiveBossSlot(), Boss);
}

}  // namespace
