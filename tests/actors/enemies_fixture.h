// A clean stage for the enemy tests: empty pool, blocks and tables, a boss arena (no intro, no
// scrolling), no triangles, the shared enemy counters at 0 and a fixed random seed. Enemies
// are put straight into slots and run either one update at a time or through whole stage
// frames.
#pragma once

#include <gtest/gtest.h>

#include "actors/enemies.h"
#include "data/anime_tables.h"
#include "stage/stage_frame.h"
#include "state/stage_globals.h"
#include "support/stage_reset.h"
#include "world/actor_pool.h"

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStageForTest();
    Erea = 5;
    StageLit = 1;
  }

 public:
  // Frame 0 of an animation of `kind`: box, speeds, life and gravity.
  static AnimeFrame& Frame(int kind, int subType, int anime, int width, int height, int speed = 0,
                           int speedY = 0, int life = 1, float gravity = 0.0f) {
    AnimeFrame& f = FirstFrame(kind, subType, anime, width, height, speed, speedY, life, gravity);
    f.FrameDuration = 8;
    return f;
  }

  // A fresh live actor straight into a slot, box (x, y, w, h).
  static Actor& Put(int slot, int kind, int subType, float x, float y, float w = 32.0f,
                    float h = 32.0f) {
    ActorPool[slot] = Actor{};
    Actor& a = PutActor(slot, kind, subType, x, y, w, h);
    a.JumpCount = 1;
    return a;
  }

  static Actor& Enemy(int slot, int subType, float x, float y) {
    return Put(slot, KindEnemy, subType, x, y);
  }

  // The player with her centre at (cx, cy).
  static Actor& PutPlayer(float cx = 640.0f, float cy = 400.0f) {
    Actor& p = Put(0, KindPlayer, 0, cx - 16.0f, cy - 24.0f, 32.0f, 48.0f);
    p.Life = 5;
    return p;
  }

  // One behaviour update of the enemy in `slot` at the given Timer.
  static Actor& Run(int slot, int timer) {
    ActorPool[slot].Timer = timer;
    return Run(slot);
  }
  static Actor& Run(int slot) {
    LoopIndex = slot;
    UpdateEnemy(ActorPool[slot].SubType);
    return ActorPool[slot];
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) UpdateStage();
  }

  // Live actors of a kind and sub-type (and animation, unless -1) in slots 8..511.
  static int Count(int kind, int subType, int anime = -1) {
    return CountLive(kind, subType, anime);
  }

  // The lowest slot holding a live actor of that kind and sub-type, or -1.
  static int Find(int kind, int subType, int from = PlayerSlots) {
    for (int s = from; s < ActorSlots; ++s) {
      const Actor& a = ActorPool[s];
      if (a.Kind == kind && a.SubType == subType && a.Life > 0) return s;
    }
    return -1;
  }
};
