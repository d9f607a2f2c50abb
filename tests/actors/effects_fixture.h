// A clean stage for the effect tests: empty pool, blocks and tables, a boss arena (no intro,
// no scrolling), a fixed random seed. Effects are put straight into slots and run either one
// update at a time or through whole stage frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "actors/effects.h"
#include "actors/enemies.h"
#include "data/anime_tables.h"
#include "platform/kit.h"
#include "render/stage_draw.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "support/stage_reset.h"
#include "world/actor_pool.h"
#include "world/placements.h"

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStageForTest();
    Erea = 5;  // a boss arena: no intro spheres, no scrolling
    StageLit = 1;
  }

 public:
  static AnimeFrame& Frame(int kind, int subType, int anime, int width, int height, int speed = 0,
                           float gravity = 0.0f) {
    return FirstFrame(kind, subType, anime, width, height, speed, 0, 0, gravity);
  }

  // A fresh live actor straight into a slot, box (x, y, w, h).
  static Actor& Put(int slot, int kind, int subType, float x, float y, float w = 16.0f,
                    float h = 16.0f) {
    ActorPool[slot] = Actor{};
    return PutActor(slot, kind, subType, x, y, w, h);
  }

  static Actor& PutPlayer(float x = 600.0f, float y = 400.0f) {
    Actor& p = Put(0, KindPlayer, 0, x, y, 32.0f, 48.0f);
    p.Life = 5;
    p.Speed = 4;
    p.Facing = 1;
    return p;
  }

  // One behaviour update of the effect in `slot` at the given Timer.
  static Actor& Run(int slot, int timer) {
    ActorPool[slot].Timer = timer;
    LoopIndex = slot;
    UpdateEffect();
    return ActorPool[slot];
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) UpdateStage();
  }

  // Live effects of a sub-type (and animation, unless -1) in slots 8..511.
  static int Count(int subType, int anime = -1) {
    int n = 0;
    for (int s = PlayerSlots; s < ActorSlots; ++s) {
      const Actor& a = ActorPool[s];
      if (a.Kind == KindEffect && a.SubType == subType && a.Life > 0 &&
          (anime < 0 || a.Anime == anime)) {
        ++n;
      }
    }
    return n;
  }

  static float SpeedOf(const Actor& a) { return std::hypot(a.VelX, a.VelY); }
};
