// A clean stage for the player and contact tests: empty pool, blocks and tables, zeroed stage
// and gauge state, a fixed random seed, and a scratch data folder (the gate's stage set-up reads
// layout files from it).
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "actors/contacts.h"
#include "actors/enemies.h"
#include "actors/player.h"
#include "data/anime_tables.h"
#include "data/save_data.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "support/stage_reset.h"
#include "support/test_support.h"
#include "world/actor_pool.h"
#include "world/placements.h"
#include "world/spawn.h"

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStageForTest();
    SaveData.PlayerLife = 1;
  }

 public:
  // Frame 0 of an animation with the given box and speeds.
  static AnimeFrame& Frame(int kind, int subType, int anime, int width, int height, int speed = 0,
                           int speedY = 0, int life = 0) {
    return FirstFrame(kind, subType, anime, width, height, speed, speedY, life);
  }

  // A live actor straight into a slot, box (x, y, w, h).
  static Actor& Put(int slot, int kind, int subType, float x, float y, float w, float h) {
    return PutActor(slot, kind, subType, x, y, w, h);
  }

  // Player 1 standing at (x, y), 32x48, with the stats it has at a fresh spawn.
  static Actor& PutPlayer(float x = 600.0f, float y = 400.0f) {
    Actor& p = Put(0, KindPlayer, 0, x, y, 32.0f, 48.0f);
    p.Life = 5;
    p.Speed = 4;
    p.SpeedY = 10;
    p.MaxJumps = 1;
    p.ShotCount = 1;
    p.ShotPower = 1;
    p.Facing = 1;
    return p;
  }

  // The slot table's first slot of groups 0..n-1 equipped with one cost per group for every
  // level, all levels installable.
  static void Gauge(std::initializer_list<int> costs) {
    int g = 0;
    for (int cost : costs) {
      SlotTable[g][0][0].Equipped = 1;
      for (int level = 0; level < SlotLevels; ++level) {
        SlotTable[g][0][level].CellWidth = cost;
        SlotTable[g][0][level].Usable = 1;
      }
      ++g;
    }
  }

  // Counts live actors of a kind and sub-type (and animation, unless -1) in slots 8..511.
  static int Count(int kind, int subType, int anime = -1) {
    int n = 0;
    for (int s = PlayerSlots; s < ActorSlots; ++s) {
      const Actor& a = ActorPool[s];
      if (a.Kind == kind && a.SubType == subType && (anime < 0 || a.Anime == anime)) ++n;
    }
    return n;
  }

  // Presses a role for exactly this frame.
  static void Press(int role) { RoleHold[role] = 1; }

 protected:
  ScratchDir dir_;
};
