#include "platform/blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Four pixels at a time, and the channels of two pixels as 16-bit numbers: vector operations on
// any machine.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Channels8 = std::uint16_t __attribute__((vector_size(16)));

const std::uint32_t* Row(const SDL_Surface* surface, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

std::uint32_t* Row(SDL_Surface* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// Opaque pixels replace the screen's, whole (alpha too); clear ones leave it.
void CoverRun(const std::uint32_t* from, std::uint32_t* to, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    Pixels4 s, d;
    std::memcpy(&s, from + i, sizeof s);
    std::memcpy(&d, to + i, sizeof d);
    const Pixels4 opaque = (s >> 24) != 0;
    d = (s & opaque) | (d & ~opaque);
    std::memcpy(to + i, &d, sizeof d);
  }
  for (; i < count; ++i) {
    if (from[i] >> 24) to[i] = from[i];
  }
}

// x / 255, cut to a whole number, for x up to 255 * 255.
template <typename T>
T Over255(T x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// Opaque pixels are mixed into the screen's at `alpha`: each channel, alpha included (an opaque
// pixel's is 255), is the picture's share at `alpha` and the screen's at the rest, each cut to a
// whole number as the renderer cuts it. Clear pixels leave the screen's.
void MixRun(const std::uint32_t* from, std::uint32_t* to, int count, std::uint16_t alpha) {
  int i = 0;
  const Channels8 share = Channels8{} + alpha;
  const Channels8 rest = Channels8{} + static_cast<std::uint16_t>(255 - alpha);
  for (; i + 2 <= count; i += 2) {
    Bytes8 sb, db;
    std::memcpy(&sb, from + i, sizeof sb);
    std::memcpy(&db, to + i, sizeof db);
    const Channels8 s = __builtin_convertvector(sb, Channels8);
    const Channels8 d = __builtin_convertvector(db, Channels8);
    const Channels8 mixed = Over255(s * share) + Over255(d * rest);
    // Each pixel's alpha (lanes 3 and 7) says for all four of its channels.
    const Channels8 pixelAlpha = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    const Channels8 opaque = pixelAlpha != 0;
    const Bytes8 out = __builtin_convertvector((mixed & opaque) | (d & ~opaque), Bytes8);
    std::memcpy(to + i, &out, sizeof out);
  }
  for (; i < count; ++i) {
    const std::uint32_t s = from[i], d = to[i];
    if (!(s >> 24)) continue;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t channel =
          Over255(((s >> shift) & 255u) * alpha) + Over255(((d >> shift) & 255u) * (255u - alpha));
      out |= channel << shift;
    }
    to[i] = out;
  }
}

}  // namespace

bool EveryPixelOpaqueOrClear(const SDL_Surface* argb) {
  for (int y = 0; y < argb->h; ++y) {
    const std::uint32_t* row = Row(argb, y);
    int x = 0;
    Pixels4 partial = Pixels4{};
    for (; x + 4 <= argb->w; x += 4) {
      Pixels4 v;
      std::memcpy(&v, row + x, sizeof v);
      const Pixels4 alpha = v >> 24;
      partial |= (alpha != 0) & (alpha != 255);
    }
    if (partial[0] | partial[1] | partial[2] | partial[3]) return false;
    for (; x < argb->w; ++x) {
      const std::uint32_t alpha = row[x] >> 24;
      if (alpha != 0 && alpha != 255) return false;
    }
  }
  return true;
}

void DrawOpaqueOrClear(const SDL_Surface* picture, SDL_Surface* screen, int x, int y, DrawWay way,
                       int alpha) {
  const int left = std::max(0, -x), right = std::min(picture->w, screen->w - x);
  const int top = std::max(0, -y), bottom = std::min(picture->h, screen->h - y);
  if (left >= right || top >= bottom) return;
  const int count = right - left;
  for (int row = top; row < bottom; ++row) {
    const std::uint32_t* from = Row(picture, row) + left;
    std::uint32_t* to = Row(screen, y + row) + x + left;
    switch (way) {
      case DrawWay::Copy:
        std::memcpy(to, from, static_cast<std::size_t>(count) * 4);
        break;
      case DrawWay::Cover:
        CoverRun(from, to, count);
        break;
      case DrawWay::Mix:
        MixRun(from, to, count, static_cast<std::uint16_t>(std::clamp(alpha, 0, 255)));
        break;
    }
  }
}
