// A clean boss arena for the boss tests: empty pool and blocks, no intro, no scrolling, a fixed
// random seed, and small tables for the bosses and everything they throw. A boss is put straight
// into slot 8 and run one update at a time at a chosen Timer, or through whole stage frames.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "actors/bosses.h"
#include "actors/contacts.h"
#include "actors/player.h"
#include "data/anime_tables.h"
#include "platform/kit.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "support/stage_reset.h"
#include "world/actor_pool.h"
#include "world/spawn.h"

class BossTest : public ::testing::Test {
 protected:
  static constexpr int Boss = 8;

  void SetUp() override {
    ResetStageForTest();
    Erea = 5;  // a boss arena: no intro spheres, no scrolling
    StageLit = 1;
    for (int s = 1; s <= 6; ++s) {
      for (int a = 0; a < 5; ++a) Frame(KindBoss, s, a, 96, 96).FrameLife = 50;
    }
    for (int s : {9, 29, 38, 46, 57}) Frame(KindEnemy, s, 0, 16, 16).FrameLife = 1;
    for (int s : {11, 18, 23, 24, 25, 26, 31, 33, 39, 41, 42, 45, 46, 47}) {
      for (int a = 0; a < 5; ++a) Frame(KindEffect, s, a, 16, 16);
    }
  }

 public:
  static AnimeFrame& Frame(int kind, int subType, int anime, int width, int height) {
    AnimeFrame& f = AnimeTable[kind][subType][anime][0];
    f.FrameWidth = width;
    f.FrameHeight = height;
    f.FrameCount = 1;
    return f;
  }

  static Actor& Put(int slot, int kind, int subType, float x, float y, float w, float h) {
    ActorPool[slot] = Actor{};
    Actor& a = PutActor(slot, kind, subType, x, y, w, h);
    a.JumpCount = 1;
    return a;
  }

  // The boss in slot 8 with its box 96 x 96 from (x, y): centre (x + 48, y + 48).
  static Actor& PutBoss(int subType, int life, float x = 952.0f, float y = 352.0f) {
    Actor& b = Put(Boss, KindBoss, subType, x, y, 96.0f, 96.0f);
    b.Life = life;
    b.SphereCount = 100;
    b.Gravity = 1.0f;
    return b;
  }

  // The player with its centre at (cx, cy).
  static Actor& PutPlayer(float cx = 400.0f, float cy = 400.0f) {
    Actor& p = Put(0, KindPlayer, 0, cx - 16.0f, cy - 24.0f, 32.0f, 48.0f);
    p.Life = 5;
    p.SphereCount = 10;
    return p;
  }

  static void MovePlayer(float cx, float cy) {
    Actor& p = ActorPool[0];
    p.Left[0] = cx - 16.0f;
    p.Right[0] = cx + 16.0f;
    p.Top[0] = cy - 24.0f;
    p.Bottom[0] = cy + 24.0f;
    p.CenterX[0] = cx;
    p.CenterY[0] = cy;
  }

  // One behaviour update of the boss at the given Timer.
  static Actor& Run(int timer) {
    ActorPool[Boss].Timer = timer;
    LoopIndex = Boss;
    UpdateBoss();
    return ActorPool[Boss];
  }

  // Attack `action` from its first frame through Timer `last`, one update per Timer value.
  static void RunAttack(int action, int last) {
    ActorPool[Boss].Action = action;
    for (int t = 0; t <= last; ++t) Run(t);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) UpdateStage();
  }

  // Live actors of a kind and sub-type (and animation, unless -1) in slots 8..511.
  static int Count(int kind, int subType, int anime = -1) {
    return CountLive(kind, subType, anime);
  }

  // The highest live slot holding an actor of the kind and sub-type: the latest one made.
  static const Actor* Latest(int kind, int subType) {
    for (int s = ActorSlots - 1; s >= PlayerSlots; --s) {
      const Actor& a = ActorPool[s];
      if (a.Kind == kind && a.SubType == subType && a.Life > 0) return &a;
    }
    return nullptr;
  }
};
