// A clean world for each test: empty pool and blocks, zeroed tables and stage globals, a fixed
// random seed, and a scratch data folder the layout files can be written into.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actors/enemies.h"
#include "actors/player.h"
#include "core/game.h"
#include "core/pad_hold.h"
#include "data/anime_tables.h"
#include "data/stage_layout.h"
#include "platform/kit.h"
#include "render/stage_draw.h"
#include "support/test_support.h"
#include "world/actor_pool.h"
#include "world/stage_globals.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(ActorPool, 0, sizeof ActorPool);
    std::memset(BlockTable, 0, sizeof BlockTable);
    std::memset(AnimeTable, 0, sizeof AnimeTable);
    std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
    std::memset(SlotTable, 0, sizeof SlotTable);
    std::memset(EnemyPlacement, 0, sizeof EnemyPlacement);
    std::memset(ItemPlacement, 0, sizeof ItemPlacement);
    std::memset(KeysTaken, 0, sizeof KeysTaken);
    std::memset(TriangleCorners, 0, sizeof TriangleCorners);
    std::memset(SlotLevel, 0, sizeof SlotLevel);
    std::memset(EreaFrames, 0, sizeof EreaFrames);
    std::memset(RoleHold, 0, sizeof RoleHold);
    ScreenW = 1280;
    ScreenH = 720;
    Scene = SceneStage;
    Erea = 0;
    ScrollX = 0.0f;
    ScrollLimitLeft = 0;
    ScrollLimitRight = 0;
    LightUpX = 1000000;
    StageLit = 0;
    RevealSlot = 0;
    GateX = 0;
    GateY = 0;
    Checkpoint = 0;
    GateSpawned = 1;
    CarryOver = 0;
    GravityScale = 0.5f;
    Paused = 0;
    LoopIndex = LoopIndex2 = 0;
    SpawnedSlot = 0;
    BlockCount = 0;
    PlayerLevel = 1;
    HudX = 20;
    HudY = 694;
    Lives = 3;
    PlayerDown = DeathTimer = 0;
    ClearKind = ClearTimer = 0;
    FinalBanner = BannerTimer = 0;
    KeyFreeze = KeyFreezeTimer = 0;
    IntroRunning = 0;
    SpecialLevel = 0;
    CurtainDone = 0;
    DebugClear();
    KitSeedRandom(1);
  }

  // An animation frame 0 with the given box and speeds.
  static AnimeFrame& Frame(int kind, int subType, int anime, int width, int height, int speed = 0,
                           int speedY = 0, int life = 0, float gravity = 0.0f) {
    AnimeFrame& f = AnimeTable[kind][subType][anime][0];
    f.FrameWidth = width;
    f.FrameHeight = height;
    f.FrameSpeed = speed;
    f.FrameSpeedY = speedY;
    f.FrameLife = life;
    f.FrameGravity = gravity;
    f.FrameCount = 1;
    return f;
  }

  // A live actor straight into a slot, box (x, y, w, h).
  static Actor& Put(int slot, int kind, int subType, float x, float y, float w, float h) {
    Actor& a = ActorPool[slot];
    a.Kind = kind;
    a.SubType = subType;
    a.Left[0] = x;
    a.Top[0] = y;
    a.Right[0] = x + w;
    a.Bottom[0] = y + h;
    a.CenterX[0] = x + w * 0.5f;
    a.CenterY[0] = y + h * 0.5f;
    a.Life = 1;
    return a;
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
