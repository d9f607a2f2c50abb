// Bosses on broken data: table rows missing, the boss gone while what it made lives on, a boss
// beaten in the very frame an attack makes something.
#include <cstring>

#include "actors/boss_fixture.h"

namespace {

using BossBadDataTest = BossTest;

// Every attack of every boss, through whole stage frames, with no boss rows in the tables at
// all (no size, no life) and an animation number no table has.
TEST_F(BossBadDataTest, EveryAttackRunsWithoutItsTableRows) {
  for (int subType = 1; subType <= 6; ++subType) {
    for (int action = 0; action <= 4; ++action) {
      SetUp();
      std::memset(AnimeTable, 0, sizeof AnimeTable);
      PutPlayer();
      Actor& b = PutBoss(subType, 10);
      b.Action = action;
      b.Anime = action == 4 ? 70 : 0;
      Frames(400);
      EXPECT_EQ(Scene, SceneStage) << subType << " " << action;
    }
  }
}

// A boss made from missing rows has no Life: it is gone at the next frame, and the arena waits.
TEST_F(BossBadDataTest, ABossWithoutRowsIsGoneAtOnce) {
  std::memset(AnimeTable, 0, sizeof AnimeTable);
  PutPlayer();
  SpawnActor(PlayerSlots, KindBoss, 1040.0f, 512.0f, 1, 0, 0, 0, 0);
  EXPECT_EQ(ActorPool[Boss].Life, 0);
  Frames(2);
  EXPECT_EQ(ActorPool[Boss].Kind, KindFree);
  EXPECT_EQ(LiveBossSlot(), -1);
  EXPECT_EQ(ClearKind, 0);
}

// The second form gone while its satellites, its shots and an ember live on: they go on without
// it, and the arena is cleared as usual.
TEST_F(BossBadDataTest, WhatTheBossMadeLivesOnWithoutIt) {
  PutPlayer(200.0f, 400.0f);
  Actor& b = PutBoss(6, 20);
  b.Gravity = 0.0f;
  b.Action = 2;
  for (int i = 0; i < 4; ++i) Put(20 + i, KindEnemy, 57, 900.0f, 500.0f, 32.0f, 32.0f);
  Frames(60);
  Put(40, KindEnemy, 46, 600.0f, 400.0f, 16.0f, 16.0f).Life = 3;
  b.Life = 0;
  ClearKind = 1;
  Frames(1);
  EXPECT_EQ(ActorPool[Boss].Kind, KindFree);
  EXPECT_EQ(LiveBossSlot(), -1);
  Frames(178);
  EXPECT_EQ(Count(KindEnemy, 57), 4);
  Frames(1);
  EXPECT_EQ(Scene, SceneEreaClear);
}

// A shot beats Bloodstone in the contact pass of the very frame its summon comes: the summon is
// still made, the boss is gone at the next frame, and the arena is cleared as usual.
TEST_F(BossBadDataTest, BeatenInTheFrameItsSummonComes) {
  PutPlayer().ShotPower = 5;
  AnimeTable[KindBoss][4][0][0].FrameVulnerable = 1;
  Actor& b = PutBoss(4, 3);
  b.Gravity = 0.0f;
  b.Action = 4;
  b.Timer = -1;
  Put(200, KindEffect, 0, b.Left[0] + 40.0f, b.Top[0] + 40.0f, 8.0f, 8.0f);
  Frames(1);
  EXPECT_LE(b.Life, 0);
  EXPECT_EQ(ClearKind, 1);
  int embers = 0;
  for (int s = Boss + 1; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindEnemy && ActorPool[s].SubType == 46) ++embers;
  }
  EXPECT_EQ(embers, 1);
  Frames(1);
  EXPECT_EQ(ActorPool[Boss].Kind, KindFree);
  Frames(178);
  EXPECT_EQ(Scene, SceneStage);
  Frames(1);
  EXPECT_EQ(Scene, SceneEreaClear);
}

}  // namespace
