/*
 * Draws shapes, ramps and styled text into Image pixel buffers, where a pixel that passes IsKey
 * counts as empty and the rest counts as ink. That one test links the parts: outlines grow into
 * empty pixels, ramps recolour ink only, and flattening fills what is still empty. Text runs
 * through most of it: TextMask turns a rendered string into a white mask, then StyledText
 * thickens, colours, outlines, shadows and enlarges it in that order. Shapes are sampled at pixel
 * centres, half a unit in from the pixel's corner.
 */
#include "screens/draw.h"

#include <algorithm>
#include <cmath>

namespace screenart {

// Xorshift generator: each shift feeds on the result of the one before, so the order fixes the
// sequence. A state of 0 stays 0 for good, so the seed must not be zero.
std::uint32_t Rng::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// A limit of zero or less gives 0 without advancing the state; otherwise the result lies in 0 to n
// - 1.
int Rng::Below(int n) {
  return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<unsigned>(n));
}

float Rng::Unit() {
  // Keeps 24 bits, which a float holds exactly, so both 0.0 and 1.0 can come out.
  return static_cast<float>(Next() & 0xFFFFFF) / float(0xFFFFFF);
}

bool IsKey(std::uint32_t c) {
  // The key colour counts as empty whatever its alpha, because the alpha bits are forced on before
  // comparing.
  return (c >> 24) < 128 || (c | 0xFF000000u) == KeyGreen;
}

namespace {
int Channel(std::uint32_t c, int shift) {
  return static_cast<int>((c >> shift) & 255);
}
}  // namespace

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto mix = [&](int shift) {
    // Rounds to nearest rather than truncating: 0 and 255 at t = 0.5 give 127.5, stored as 128.
    // The alpha of both inputs is ignored.
    return static_cast<int>(std::lround(Channel(a, shift) * (1 - t) + Channel(b, shift) * t));
  };
  return Rgb(mix(16), mix(8), mix(0));
}

// Moves an exact key green to a close neighbour, so that a colour meant to be seen is not taken
// for an empty pixel.
std::uint32_t AvoidKey(std::uint32_t c) {
  return (c | 0xFF000000u) == KeyGreen ? Rgb(8, 248, 8) : (c | 0xFF000000u);
}

void FillRect(Image& img, int x, int y, int w, int h, std::uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) img.Set(i, j, c);
}

void FrameRect(Image& img, int x, int y, int w, int h, std::uint32_t c) {
  if (w <= 0 || h <= 0) return;
  for (int i = x; i < x + w; ++i) {
    img.Set(i, y, c);
    img.Set(i, y + h - 1, c);
  }
  for (int j = y; j < y + h; ++j) {
    img.Set(x, j, c);
    img.Set(x + w - 1, j, c);
  }
}

void Line(Image& img, int x0, int y0, int x1, int y1, std::uint32_t c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    img.Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Both tests must use this one saved value, since the first changes err; when both pass, the
    // step is diagonal. From (0,0) to (3,1) the pixels are (0,0), (1,0), (2,1), (3,1).
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void FillEllipse(Image& img, float cx, float cy, float rx, float ry, std::uint32_t c) {
  if (rx <= 0 || ry <= 0) return;
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Tests the pixel's centre, so cx = 2 with rx = 2 spans columns 0 to 3 evenly rather than
      // centring on column 2.
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      if (nx * nx + ny * ny <= 1.0f) img.Set(x, y, c);
    }
}

void FillCircle(Image& img, float cx, float cy, float r, std::uint32_t c) {
  FillEllipse(img, cx, cy, r, r, c);
}

void FillPolygon(Image& img, const std::vector<std::pair<float, float>>& pts, std::uint32_t c) {
  if (pts.size() < 3) return;
  float top = pts[0].second, bottom = pts[0].second;
  for (auto& p : pts) {
    top = std::min(top, p.second);
    bottom = std::max(bottom, p.second);
  }
  // Even-odd scanline fill through pixel centres.
  for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
    float sy = y + 0.5f;
    std::vector<float> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      auto a = pts[i], b = pts[(i + 1) % pts.size()];
      // One end is inclusive and the other strict, so a vertex lying exactly on the scanline is
      // not counted twice where an edge passes through it. Horizontal edges never match, which
      // also keeps the division below from being by zero.
      if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy)) {
        xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as entry and exit. Crossings at 1.2 and 4.0 fill columns 1 to 3,
    // whose centres lie between them.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f));
           x <= static_cast<int>(std::floor(xs[i + 1] - 0.5f)); ++x)
        img.Set(x, y, c);
    }
  }
}

// Copies every source pixel, empty ones included, so it replaces what was in dst rather than
// layering over it.
void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) dst.Set(x + i, y + j, src.px[j * src.w + i]);
}

Image Crop(const Image& src, int x, int y, int w, int h) {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (src.Inside(x + i, y + j)) out.Set(i, j, src.Get(x + i, y + j));
  return out;
}

Image Enlarge(const Image& src, int factor) {
  if (factor <= 1) return src;
  Image out(src.w * factor, src.h * factor);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      out.px[y * out.w + x] = src.px[(y / factor) * src.w + x / factor];
  return out;
}

Image Outlined(const Image& src, std::uint32_t c, bool corners, bool grow) {
  int g = grow ? 1 : 0;
  Image out(src.w + 2 * g, src.h + 2 * g);
  Blit(out, src, g, g);
  // Neighbours are read from this untouched copy; reading out instead would let fresh outline
  // pixels count as ink and spread the outline across the image.
  Image base = out;
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      if (!IsKey(base.Get(x, y)) || !base.Inside(x, y)) continue;
      bool touch = false;
      for (int dy = -1; dy <= 1 && !touch; ++dy)
        for (int dx = -1; dx <= 1 && !touch; ++dx) {
          if (dx == 0 && dy == 0) continue;
          // Without corners only the four side neighbours count, which leaves the outline's
          // diagonal corners open.
          if (!corners && dx != 0 && dy != 0) continue;
          if (base.Inside(x + dx, y + dy) && !IsKey(base.Get(x + dx, y + dy))) touch = true;
        }
      if (touch) out.Set(x, y, c);
    }
  return out;
}

float Bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Thresholds run from 0.03125 to 0.96875, so a fraction of 0 never passes and a fraction of 1
  // always does.
  return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

namespace {
// Picks a stop along a ramp at position t (0..1), dithering between neighbouring stops.
std::uint32_t RampAt(const std::vector<std::uint32_t>& stops, float t, int x, int y) {
  if (stops.empty()) return KeyGreen;
  if (stops.size() == 1) return stops[0];
  float pos = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
  // Capped at the second to last stop so that i + 1 stays valid; t = 1 then gives a fraction of 1
  // and picks the last stop. With three stops, t = 0.75 gives position 1.5, so half the cells of
  // each 4x4 tile take stop 2 and the others stop 1.
  int i = std::min(static_cast<int>(pos), static_cast<int>(stops.size()) - 2);
  float frac = pos - static_cast<float>(i);
  return frac > Bayer(x, y) ? stops[i + 1] : stops[i];
}
}  // namespace

void RampFill(Image& img, const std::vector<std::uint32_t>& stops, int top, int bottom,
              bool dither) {
  // A negative bound asks for the ramp to span the rows that hold ink. With no ink, bottom stays
  // at -1 and the function returns early.
  if (top < 0 || bottom < 0) {
    top = img.h;
    bottom = -1;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        if (!IsKey(img.Get(x, y))) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
  }
  if (bottom < top) return;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (!IsKey(img.Get(x, y))) {
        float t = bottom == top ? 0.0f : float(y - top) / float(bottom - top);
        t = std::clamp(t, 0.0f, 1.0f);
        if (dither) {
          img.Set(x, y, RampAt(stops, t, x, y));
        } else {
          // Splits the range into equal bands, one per stop: with three stops t = 0.5 gives index
          // 1, and t = 1 would give 3 but is held to 2.
          size_t i = std::min(stops.size() - 1, static_cast<size_t>(t * stops.size()));
          img.Set(x, y, stops[i]);
        }
      }
}

void DitherBands(Image& img, int x, int y, int w, int h, const std::vector<std::uint32_t>& stops,
                 bool vertical) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      float t = vertical ? (h > 1 ? float(j) / float(h - 1) : 0.0f)
                         : (w > 1 ? float(i) / float(w - 1) : 0.0f);
      // The dither uses image coordinates, not ones relative to the area, so the patterns of
      // adjoining areas line up.
      img.Set(x + i, y + j, RampAt(stops, t, x + i, y + j));
    }
}

Image TextMask(const std::string& utf8, int sizePx, bool keepLine) {
  // Small sizes rasterise poorly (an M can lose its middle), so the text is drawn four times
  // larger and each 4x4 block becomes one pixel when enough of it is ink. Below about 16
  // pixels thin strokes still fall apart: small texts use screen pixels (scale 1) instead.
  constexpr int Over = 4;
  Image big = RenderText(utf8, sizePx * Over, Rgb(255, 255, 255));
  // Rounds up so a partial block at the right or bottom still gets a pixel: a width of 9 becomes
  // 3.
  Image raw((big.w + Over - 1) / Over, (big.h + Over - 1) / Over);
  for (int y = 0; y < raw.h; ++y)
    for (int x = 0; x < raw.w; ++x) {
      int ink = 0;
      for (int j = 0; j < Over; ++j)
        for (int i = 0; i < Over; ++i)
          if (!IsKey(big.Get(x * Over + i, y * Over + j))) ++ink;
      // Passes when at least 7 of the 16 samples are ink, a little under half, which favours thin
      // strokes.
      if (ink * 16 >= 7 * Over * Over) raw.Set(x, y, Rgb(255, 255, 255));
    }
  // Trim the font's empty rows and columns so pictures are placed by their ink.
  int x0 = raw.w, y0 = raw.h, x1 = -1, y1 = -1;
  for (int y = 0; y < raw.h; ++y)
    for (int x = 0; x < raw.w; ++x)
      if (!IsKey(raw.Get(x, y))) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return Image(1, 1);
  // Keeps the full height, so different texts of one size keep their vertical place in the line.
  if (keepLine) return Crop(raw, x0, 0, x1 - x0 + 1, raw.h);
  return Crop(raw, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

Image StyledText(const std::string& utf8, const TextStyle& style) {
  Image body = TextMask(utf8, style.sizePx, style.keepLine);
  if (style.bold > 0) {
    Image thick(body.w + style.bold, body.h);
    for (int y = 0; y < body.h; ++y)
      for (int x = 0; x < body.w; ++x)
        if (!IsKey(body.Get(x, y)))
          for (int b = 0; b <= style.bold; ++b) thick.Set(x + b, y, body.Get(x, y));
    body = thick;
  }
  std::vector<std::uint32_t> ramp = style.ramp;
  // The undithered fill indexes the stops directly and so needs at least one.
  if (ramp.empty()) ramp.push_back(Rgb(255, 255, 255));
  // Texts kept to the font's line share one ramp, from the cap height to the baseline.
  if (style.keepLine)
    RampFill(body, ramp, body.h * 2 / 10, body.h * 8 / 10, false);
  else
    RampFill(body, ramp, -1, -1, false);
  // Runs after the ramp, which would otherwise recolour the outline too. The first ring touches
  // sides only, and later rings also fill diagonals.
  for (int i = 0; i < style.outlineWidth; ++i) body = Outlined(body, style.outline, i > 0);
  if (style.shadow != 0) {
    Image withShadow(body.w + 1, body.h + 1);
    for (int y = 0; y < body.h; ++y)
      for (int x = 0; x < body.w; ++x)
        if (!IsKey(body.Get(x, y))) withShadow.Set(x + 1, y + 1, style.shadow);
    // Blit would not do here, as it would copy the body's empty pixels over the shadow.
    Stamp(withShadow, body, 0, 0);
    body = withShadow;
  }
  // Enlarging last makes outline, bold and shadow grow with the text, so one pixel of each becomes
  // a block of scale by scale.
  return Enlarge(body, style.scale);
}

// Works in place, after which the former empty pixels can no longer be told from ink of the same
// colour.
void FlattenOnto(Image& img, std::uint32_t c) {
  for (auto& p : img.px)
    if (IsKey(p)) p = c;
}

}  // namespace screenart
