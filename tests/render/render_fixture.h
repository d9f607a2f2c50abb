// A blank offscreen stage with tiny images written by the test, for checking what the stage
// drawing puts on the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "actors/enemies.h"
#include "actors/player.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "render/stage_draw.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "support/bmp_bytes.h"
#include "support/stage_reset.h"
#include "support/test_support.h"
#include "world/actor_pool.h"

// A 24-bit BMP of w x h pixels, the left `split` columns in one colour and the rest in another.
inline std::string TwoToneBmp(int w, int h, int split, std::uint32_t left, std::uint32_t right) {
  const int stride = (w * 3 + 3) & ~3;
  std::string b = Bmp24Header(w, h);
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = x < split ? left : right;
      row += static_cast<char>(c & 255);
      row += static_cast<char>((c >> 8) & 255);
      row += static_cast<char>((c >> 16) & 255);
    }
    row.resize(stride, '\0');
    b += row;
  }
  return b;
}

inline std::string SolidBmp(int w, int h, std::uint32_t rgb) {
  return TwoToneBmp(w, h, w, rgb, rgb);
}

// Pixel channels, for comparisons with a tolerance where colours are blended.
inline int Red(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 255);
}
inline int Green(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 255);
}
inline int Blue(std::uint32_t p) {
  return static_cast<int>(p & 255);
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KitSetOffscreen(true);
    ASSERT_EQ(KitStartup(), 0);
    ASSERT_EQ(SelectDrawTarget(-2), 0);
    SetColorKey(0, 255, 0);
    SetBlendMode(1, 255);
    SetTint(255, 255, 255);
    ASSERT_EQ(ClearBackBuffer(), 0);
    MakeStandardColors();
    ResetStageForTest();
    // A lit field whose curtain has gone: blocks show their own looks.
    StageLit = 1;
    CurtainDone = 1;
  }
  void TearDown() override { KitShutdown(); }

  ImageHandle Image(const std::string& name, const std::string& bmp) {
    dir_.Write("img/" + name + ".bmp", bmp);
    ImageHandle image = LoadImageFile(("img/" + name + ".bmp").c_str(), 0);
    EXPECT_GE(image, 0) << name;
    return image;
  }

  // Animation (kind, subType, anime) made of the given images, each shown `duration` ticks.
  void Animate(int kind, int subType, int anime, std::initializer_list<ImageHandle> images,
               int duration = 2, int offsetX = 0, int offsetY = 0) {
    AnimeFrame* frames = AnimeTable[kind][subType][anime];
    int f = 0;
    for (ImageHandle image : images) {
      frames[f].FrameImage = image;
      frames[f].FrameDuration = duration;
      frames[f].FrameOffsetX = offsetX;
      frames[f].FrameOffsetY = offsetY;
      QueryImageSize(image, &frames[f].FrameImageW, &frames[f].FrameImageH);
      ++f;
    }
    frames[0].FrameCount = f;
  }

  // A live actor standing still at (x, y) for its whole history.
  Actor& Place(int slot, int kind, int subType, float x, float y) {
    Actor& a = ActorPool[slot];
    a.Kind = kind;
    a.SubType = subType;
    a.Life = 1;
    a.SphereCount = 1;
    for (int k = 0; k < EdgeHistory; ++k) {
      a.Left[k] = x;
      a.Top[k] = y;
    }
    return a;
  }

  // Block type made of the given images, each shown `duration` ticks.
  void BlockLook(int type, std::initializer_list<ImageHandle> images, int duration = 2,
                 int offsetX = 0) {
    int f = 0;
    for (ImageHandle image : images) {
      BlockImages[type][f] = image;
      BlockAnimeTable[type][f].FrameDuration = duration;
      BlockAnimeTable[type][f].FrameOffsetX = offsetX;
      ++f;
    }
    BlockAnimeTable[type][0].FrameCount = f;
    QueryImageSize(BlockImages[type][0], &BlockAnimeTable[type][0].FrameImageW,
                   &BlockAnimeTable[type][0].FrameImageH);
  }

  Block& AddBlock(int type, float x, float y, int cells = 1) {
    Block& b = BlockTable[BlockCount++];
    b = Block{};
    b.Type = type;
    b.Left = x;
    b.Top = y;
    b.Right = x + 8.0f * cells;
    b.Bottom = y + 8.0f;
    b.Cells = cells;
    b.CellsY = 1;
    b.Visible = 1;
    b.Solid = 1;
    return b;
  }

  // Draws one stage frame on a cleared back buffer.
  void Frame() {
    ASSERT_EQ(ClearBackBuffer(), 0);
    DrawStage();
  }

  ScratchDir dir_;
};
