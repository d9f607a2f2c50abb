// A clean world for each test: empty pool and blocks, zeroed tables and stage globals, a fixed
// random seed, and a scratch data folder the layout files can be written into.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actors/enemies.h"
#include "actors/player.h"
#include "data/anime_tables.h"
#include "platform/kit.h"
#include "render/stage_draw.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "support/stage_reset.h"
#include "support/test_support.h"
#include "world/actor_pool.h"
#include "world/placements.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStageForTest(); }

  // An animation frame 0 with the given box and speeds.
  static AnimeFrame& Frame(int kind, int subType, int anime, int width, int height, int speed = 0,
                           int speedY = 0, int life = 0, float gravity = 0.0f) {
    return FirstFrame(kind, subType, anime, width, height, speed, speedY, life, gravity);
  }

  // A live actor straight into a slot, box (x, y, w, h).
  static Actor& Put(int slot, int kind, int subType, float x, float y, float w, float h) {
    return PutActor(slot, kind, subType, x, y, w, h);
  }

  // A solid terrain block; BlockCount grows to include it.
  static Block& Wall(int index, float left, float top, float right, float bottom, int type = 1) {
    Block& k = BlockTable[index];
    k.Left = left;
    k.Top = top;
    k.Right = right;
    k.Bottom = bottom;
    k.Type = type;
    k.Visible = 1;
    k.Solid = 1;
    k.Cells = static_cast<int>((right - left) / 8);
    k.CellsY = static_cast<int>((bottom - top) / 8);
    if (BlockCount <= index) BlockCount = index + 1;
    return k;
  }

  static int DebugLinesWith(const char* text) {
    int n = 0;
    for (int i = 0; i < KitDebugLineCount(); ++i) {
      if (std::string(KitDebugLine(i)).find(text) != std::string::npos) ++n;
    }
    return n;
  }

  ScratchDir dir_;
};
