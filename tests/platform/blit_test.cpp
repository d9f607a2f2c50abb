// Pictures drawn straight onto the offscreen screen must come out exactly as the renderer's own
// blitter makes them: each way is checked against SDL's blit of the same picture onto the same
// screen, at every opacity, with pictures cut by every edge of the screen.
#include "platform/blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Surfaces {
  SDL_Surface* picture;
  SDL_Surface* screen;
  SDL_Surface* expected;
  Surfaces(int w, int h, int screenW, int screenH)
      : picture(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        screen(SDL_CreateRGBSurfaceWithFormat(0, screenW, screenH, 32, SDL_PIXELFORMAT_ARGB8888)),
        expected(
            SDL_CreateRGBSurfaceWithFormat(0, screenW, screenH, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surfaces() {
    SDL_FreeSurface(picture);
    SDL_FreeSurface(screen);
    SDL_FreeSurface(expected);
  }
};

std::vector<std::uint32_t> Pixels(const SDL_Surface* s) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

void Fill(SDL_Surface* s, std::mt19937& random, bool picture) {
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      // A picture's pixels are opaque or clear (a clear one keeps its colour); a screen's are
      // anything.
      const std::uint32_t colour = random() & 0xFFFFFFu;
      row[x] = picture ? (random() % 3 ? 0xFF000000u | colour : colour) : random();
    }
  }
}

TEST(BlitTest, EachWayDrawsWhatTheRendererDraws) {
  std::mt19937 random(7);
  // Widths that leave every remainder of the vector steps; places inside and across each edge.
  const int widths[] = {1, 3, 4, 9, 33};
  const struct { int x, y; } places[] = {{2, 1}, {-2, 0}, {0, -1}, {30, 3}, {5, 9}, {-40, 0}};
  for (int w : widths) {
    for (const auto& at : places) {
      for (int alpha = 0; alpha <= 255; alpha += (alpha < 250 ? 17 : 1)) {
        for (DrawWay way : {DrawWay::Copy, DrawWay::Cover, DrawWay::Mix}) {
          if (way != DrawWay::Mix && alpha != 255) continue;
          Surfaces s(w, 3, 34, 10);
          Fill(s.picture, random, true);
          Fill(s.screen, random, false);
          SDL_SetSurfaceBlendMode(s.screen, SDL_BLENDMODE_NONE);
          SDL_BlitSurface(s.screen, nullptr, s.expected, nullptr);
          SDL_SetSurfaceBlendMode(s.picture,
                                  way == DrawWay::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          SDL_SetSurfaceAlphaMod(s.picture, static_cast<Uint8>(alpha));
          SDL_Rect to{at.x, at.y, w, 3};
          SDL_BlitSurface(s.picture, nullptr, s.expected, &to);
          DrawOpaqueOrClear(s.picture, s.screen, at.x, at.y, way, alpha);
          ASSERT_EQ(Pixels(s.screen), Pixels(s.expected))
              << "width " << w << " at " << at.x << "," << at.y << " way " << static_cast<int>(way)
              << " alpha " << alpha;
        }
      }
    }
  }
}

TEST(BlitTest, OnlyPicturesOfOpaqueAndClearPixelsQualify) {
  Surfaces s(9, 2, 1, 1);
  auto* pixels = static_cast<std::uint32_t*>(s.picture->pixels);
  const int stride = s.picture->pitch / 4;
  for (int i = 0; i < 9; ++i) pixels[i] = pixels[stride + i] = i % 2 ? 0xFF102030u : 0x00FF00u;
  EXPECT_TRUE(EveryPixelOpaqueOrClear(s.picture));
  for (int at : {0, 5, 8, stride + 8}) {
    const std::uint32_t before = pixels[at];
    pixels[at] = 0x80102030u;
    EXPECT_FALSE(EveryPixelOpaqueOrClear(s.picture)) << at;
    pixels[at] = before;
  }
}

}  // namespace
