// Drawing helpers of the screen art: shapes, outlines, scaling, colour ramps and styled text.
// Everything is drawn in "art pixels" and blown up by a whole factor at the end, so every
// picture keeps the same crisp pixel grid as the actors.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/image.h"

// The screen art keeps its helpers to itself: the tool links every builder into one program.
namespace screenart {

// The scale at which art pixels become screen pixels in the stage and on the screens.
constexpr int ArtScale = 2;

// A small deterministic generator (xorshift32), seeded from the sources, never from time.
struct Rng {
  std::uint32_t state;
  explicit Rng(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next();
  int Below(int n);  // 0 .. n-1; 0 when n <= 0
  float Unit();      // 0 .. 1
};

bool IsKey(std::uint32_t c);
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t);
// A pure-green pixel in an opaque picture would punch a hole: nudge it off the key.
std::uint32_t AvoidKey(std::uint32_t c);

void FillRect(Image& img, int x, int y, int w, int h, std::uint32_t c);
void FrameRect(Image& img, int x, int y, int w, int h, std::uint32_t c);
void Line(Image& img, int x0, int y0, int x1, int y1, std::uint32_t c);
void FillCircle(Image& img, float cx, float cy, float r, std::uint32_t c);
void FillEllipse(Image& img, float cx, float cy, float rx, float ry, std::uint32_t c);
void FillPolygon(Image& img, const std::vector<std::pair<float, float>>& pts, std::uint32_t c);
// Copies every pixel of `src`, the key colour included.
void Blit(Image& dst, const Image& src, int x, int y);
Image Crop(const Image& src, int x, int y, int w, int h);

// Nearest-neighbour enlargement by a whole factor.
Image Enlarge(const Image& src, int factor);

// Paints `c` on every key pixel that touches a drawn pixel (4-neighbourhood, or 8 with
// `corners`). Grows the picture by one pixel on each side when `grow` is set.
Image Outlined(const Image& src, std::uint32_t c, bool corners = false, bool grow = true);

// Vertical ramp through `stops` (top to bottom) over the drawn pixels of `img`, quantised to
// the stops with an ordered dither so it stays pixel art.
// With `top` and `bottom` (rows) the ramp spans those rows instead of the drawn ones; without
// `dither` it steps from band to band (letters stay clean).
void RampFill(Image& img, const std::vector<std::uint32_t>& stops, int top = -1, int bottom = -1,
              bool dither = true);
// The same ramp painted over a whole rectangle, drawn or not.
void DitherBands(Image& img, int x, int y, int w, int h, const std::vector<std::uint32_t>& stops,
                 bool vertical = true);
// Ordered 4x4 dither threshold at a pixel, 0..1.
float Bayer(int x, int y);

// Text from the game's font as a mask in art pixels: `sizePx` is the size at art scale.
// Trimmed to the ink; with `keepLine` the rows keep the font's full line, so texts of one
// size share their baseline row.
Image TextMask(const std::string& utf8, int sizePx, bool keepLine = false);

struct TextStyle {
  int sizePx = 12;                  // font size in art pixels
  std::vector<std::uint32_t> ramp;  // top-to-bottom fill colours (at least one)
  std::uint32_t outline = Rgb(16, 12, 24);
  int outlineWidth = 1;      // art pixels; 0 = none
  std::uint32_t shadow = 0;  // 0 = no drop shadow, else its colour
  int scale = ArtScale;
  bool keepLine = false;  // see TextMask
  int bold = 0;           // strokes thickened by this many pixels to the right
};
// Styled text ready to save: filled, outlined, shadowed and enlarged.
Image StyledText(const std::string& utf8, const TextStyle& style);

// Replaces every key pixel with `c` (for pictures the game draws without transparency).
void FlattenOnto(Image& img, std::uint32_t c);

}  // namespace screenart
