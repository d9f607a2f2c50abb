// The five area backgrounds, painted layer by layer from backgrounds.txt.
#include <algorithm>
#include <cmath>

#include "screens/art.h"
#include "screens/draw.h"

namespace screenart {

namespace {

constexpr int CanvasW = 1280 / ArtScale;
constexpr int CanvasH = 720 / ArtScale;

// A cursor over the words of one layer line. It starts at 1 because word 0 is the layer's kind.
// Once ok is false it stays false, while the readers go on returning values; a painter can thus
// run to its end, and BuildBackgrounds tests ok after it.
struct Words {
  std::vector<std::string> w;
  size_t at = 1;
  bool ok = true;
  float Num() {
    if (at >= w.size()) {
      ok = false;
      return 0;
    }
    return static_cast<float>(std::atof(w[at++].c_str()));
  }
  // A word that fails to parse is still consumed, which lets the loop in Colors() reach the end of
  // the line. AvoidKey matters to Crystals and Clouds, which take the key colour in their scratch
  // pictures to mean an empty pixel.
  std::uint32_t Color() {
    std::uint32_t c = 0;
    if (at >= w.size() || !ParseColor(w[at++], &c)) ok = false;
    return AvoidKey(c);
  }
  std::vector<std::uint32_t> Colors() {
    std::vector<std::uint32_t> out;
    while (at < w.size()) out.push_back(Color());
    return out;
  }
  bool More() const { return at < w.size(); }
};

// A hill line by midpoint displacement: 0 at the base, up to `height` above it.
std::vector<float> Profile(Rng& rng, float height, float rough) {
  // A power of two halves evenly down to a step of 1, so the passes below reach each point. For a
  // canvas 640 wide, n is 1024 and the profile has 1025 points.
  int n = 1;
  while (n < CanvasW) n *= 2;
  std::vector<float> h(n + 1, 0.0f);
  h[0] = rng.Unit();
  h[n] = rng.Unit();
  float spread = 1.0f;
  // Each pass sets the points midway between those already set: with n 1024 first 512, from the
  // two ends, then 256 and 768, and so on. The order from coarse to fine is needed because a
  // midpoint reads both its neighbours.
  for (int step = n; step > 1; step /= 2) {
    for (int i = step / 2; i < n; i += step)
      h[i] = (h[i - step / 2] + h[i + step / 2]) / 2 + (rng.Unit() - 0.5f) * spread;
    // A value below 1 makes the offsets shrink with the step; the smaller it is, the smoother the
    // line.
    spread *= rough;
  }
  float lo = *std::min_element(h.begin(), h.end()), hi = *std::max_element(h.begin(), h.end());
  // Stretches the line to run exactly from 0 to height. A flat line has no range to divide by and
  // becomes 0.
  for (auto& v : h) v = hi > lo ? (v - lo) / (hi - lo) * height : 0;
  return h;
}

void Ridge(Image& img, Rng& rng, Words& a) {
  // Declarators are evaluated from left to right, so the words are read in the order written. As
  // arguments of one call they would have no fixed order.
  float base = a.Num(), height = a.Num(), rough = a.Num();
  std::uint32_t color = a.Color(), rim = a.Color();
  std::vector<float> prof = Profile(rng, height, rough);
  // The profile is longer than the picture; sample it over its whole length.
  auto at = [&](int x) { return prof[static_cast<size_t>(x) * (prof.size() - 1) / CanvasW]; };
  for (int x = 0; x < CanvasW; ++x) {
    // Rows count downwards, so a higher profile gives a smaller row.
    int top = static_cast<int>(std::round(base - at(x)));
    for (int y = top; y < CanvasH; ++y) img.Set(x, y, color);
    img.Set(x, top, rim);
    // Where the ground climbs to the right, the rim is two pixels thick. Column 0 is compared with
    // itself and keeps the thin rim.
    if (at(x) > at(std::max(0, x - 1))) img.Set(x, top + 1, rim);
  }
  // The rest of the line is pairs of a colour and a count. A colour without its count clears ok in
  // Num().
  while (a.More() && a.ok) {
    std::uint32_t fleck = a.Color();
    int count = static_cast<int>(a.Num());
    for (int i = 0; i < count; ++i) {
      int x = rng.Below(CanvasW);
      int top = static_cast<int>(std::round(base - at(x)));
      // Starts two rows below the line, clear of the rim. The lower limit of 1 keeps the range for
      // Below positive where the ridge comes close to the bottom.
      int y = top + 2 + rng.Below(std::max(1, CanvasH - top - 2));
      img.Set(x, y, fleck);
    }
  }
}

void Crystals(Image& img, Rng& rng, Words& a) {
  int count = static_cast<int>(a.Num());
  float base = a.Num(), hmin = a.Num(), hmax = a.Num();
  std::uint32_t color = a.Color(), light = a.Color(), dark = a.Color();
  for (int i = 0; i < count; ++i) {
    // Gives each cluster its own slot and keeps its centre in the middle 70 percent, so clusters
    // spread evenly without looking regular. With 4 clusters on 640 columns, the first centre
    // falls between 24 and 136.
    float cx = (i + 0.15f + 0.7f * rng.Unit()) * CanvasW / count;
    float hgt = hmin + rng.Unit() * (hmax - hmin);
    float half = std::max(3.0f, hgt * (0.12f + 0.06f * rng.Unit()));
    float lean = (rng.Unit() - 0.5f) * hgt * 0.3f;
    // Each spire is a cluster: a tall one with a smaller one at each side.
    for (int part = 0; part < 3; ++part) {
      // The side spires are 45 to 60 percent of the main one's size. They stand 1.3 half-widths
      // away and lean outwards by a further fifth of their own height.
      float s = part == 0 ? 1.0f : 0.45f + 0.15f * rng.Unit();
      float px = cx + (part == 0 ? 0 : (part == 1 ? -1 : 1) * half * 1.3f);
      float ph = hgt * s, hw = half * s,
            pl = lean * s + (part == 0 ? 0 : (part == 1 ? -1 : 1) * ph * 0.2f);
      std::vector<std::pair<float, float>> body = {{px - hw, base + 8},
                                                   {px + hw, base + 8},
                                                   {px + hw + pl, base - ph + hw * 1.6f},
                                                   {px + pl, base - ph},
                                                   {px - hw + pl, base - ph + hw * 1.6f}};
      // A scratch picture per spire lets the edge test below see this spire's shape alone, not
      // what the layers before it painted.
      Image shape(CanvasW, CanvasH);
      FillPolygon(shape, body, color);
      for (int y = 0; y < CanvasH; ++y)
        for (int x = 0; x < CanvasW; ++x) {
          if (IsKey(shape.Get(x, y))) continue;
          // t is 0 at the base and 1 at the tip, so mid follows the leaning axis that parts the
          // lit left face from the dark right one.
          float t = (base - y) / ph;
          float mid = px + pl * t;
          std::uint32_t c = x + 0.5f < mid ? color : dark;
          if (std::fabs(x + 0.5f - (mid - hw * 0.45f)) < 0.6f) c = light;
          // The pixel below is not tested, so the foot of the spire gets no outline.
          bool edge = IsKey(shape.Get(x - 1, y)) || IsKey(shape.Get(x + 1, y)) ||
                      IsKey(shape.Get(x, y - 1));
          img.Set(x, y, edge ? (x + 0.5f < mid ? light : dark) : c);
        }
    }
  }
}

void Glow(Image& img, Words& a) {
  float cx = a.Num(), cy = a.Num(), r = a.Num();
  std::uint32_t core = a.Color();
  std::vector<std::uint32_t> rings = a.Colors();
  // Rings of glow from the outside in, each dithered into the one below.
  for (int i = static_cast<int>(rings.size()) - 1; i >= 0; --i) {
    // Each ring reaches 0.45 r further than the one inside it. With r 20 and two rings the radii
    // are 29 and 38; the outer is painted first so the inner covers its middle.
    float rr = r * (1.0f + 0.45f * (i + 1));
    for (int y = static_cast<int>(cy - rr - 1); y <= cy + rr + 1; ++y)
      for (int x = static_cast<int>(cx - rr - 1); x <= cx + rr + 1; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d > rr) continue;
        // Goes from 0 at the ring's rim to 1 where the next smaller ring begins, so the dither
        // spans just the part that stays visible.
        float fade = (rr - d) / (r * 0.45f);
        if (fade > 1.0f || fade > Bayer(x, y)) img.Set(x, y, rings[i]);
      }
  }
  FillCircle(img, cx, cy, r, core);
}

void Stars(Image& img, Rng& rng, Words& a) {
  int count = static_cast<int>(a.Num());
  int y0 = static_cast<int>(a.Num()), y1 = static_cast<int>(a.Num());
  std::uint32_t bright = a.Color(), dim = a.Color();
  for (int i = 0; i < count; ++i) {
    int x = rng.Below(CanvasW), y = y0 + rng.Below(std::max(1, y1 - y0));
    // About one star in eight is a small cross with a bright centre. The others are single pixels,
    // two in three of them dim.
    if (rng.Below(8) == 0) {
      img.Set(x - 1, y, dim);
      img.Set(x + 1, y, dim);
      img.Set(x, y - 1, dim);
      img.Set(x, y + 1, dim);
      img.Set(x, y, bright);
    } else {
      img.Set(x, y, rng.Below(3) ? dim : bright);
    }
  }
}

void Clouds(Image& img, Rng& rng, Words& a) {
  int count = static_cast<int>(a.Num());
  float y0 = a.Num(), y1 = a.Num();
  std::uint32_t shade = a.Color(), light = a.Color();
  for (int i = 0; i < count; ++i) {
    // One slot per cloud, as in Crystals, but the centre may fall anywhere in the slot.
    float cx = (i + rng.Unit()) * CanvasW / count, cy = y0 + rng.Unit() * (y1 - y0);
    float w = 30 + rng.Unit() * 50;
    int puffs = 3 + rng.Below(3);
    Image cloud(CanvasW, CanvasH);
    for (int p = 0; p < puffs; ++p) {
      float px = cx - w / 2 + (p + 0.5f) * w / puffs;
      float r = w / puffs * (0.7f + 0.5f * rng.Unit());
      FillEllipse(cloud, px, cy - r * 0.3f, r, r * 0.7f, light);
    }
    FillEllipse(cloud, cx, cy, w * 0.55f, 4, light);
    for (int y = 0; y < CanvasH; ++y)
      for (int x = 0; x < CanvasW; ++x) {
        if (IsKey(cloud.Get(x, y))) continue;
        if (y > cy + 1) continue;  // flat bottom
        // The rows just above the flat bottom are shaded, and the two rows above those are
        // dithered so that the shade does not end in a hard line.
        bool lower = y > cy - 3 || (y > cy - 5 && Bayer(x, y) < 0.5f);
        img.Set(x, y, lower ? shade : light);
      }
  }
}

void Bands(Image& img, Rng& rng, Words& a) {
  float y0 = a.Num(), y1 = a.Num(), wave = a.Num();
  std::vector<std::uint32_t> colors = a.Colors();
  for (size_t i = 0; i < colors.size(); ++i) {
    // Places each band in the middle of its equal share of the height: from 100 to 200 with four
    // colours, the first centre is 112.5.
    float centre = y0 + (y1 - y0) * (i + 0.5f) / colors.size();
    float phase = rng.Unit() * 6.28f, freq = 0.01f + 0.01f * rng.Unit();
    for (int x = 0; x < CanvasW; ++x) {
      float c = centre + wave * std::sin(phase + x * freq) +
                0.4f * wave * std::sin(phase * 2 + x * freq * 2.7f);
      float thick = 4 + 3 * std::sin(phase + x * 0.023f);
      for (int y = static_cast<int>(c - thick - 2); y <= c + thick + 2; ++y) {
        float d = std::fabs(y + 0.5f - c) / thick;
        // The inner 55 percent of the band is solid, and the rest thins out towards the edge. At d
        // 0.775 the threshold is 0.5.
        if (d < 1.0f && (d < 0.55f || Bayer(x, y) > (d - 0.55f) / 0.45f)) img.Set(x, y, colors[i]);
      }
    }
  }
}

void Sea(Image& img, Rng& rng, Words& a) {
  int y0 = static_cast<int>(a.Num());
  std::vector<std::uint32_t> colors = a.Colors();
  // The last colour is the sparkle and at least one more is needed for the water. Clearing ok
  // makes BuildBackgrounds report the line.
  if (colors.size() < 2) {
    a.ok = false;
    return;
  }
  std::uint32_t sparkle = colors.back();
  colors.pop_back();
  DitherBands(img, 0, y0, CanvasW, CanvasH - y0, colors);
  for (int i = 0; i < 140; ++i) {
    // The power pulls values towards 0, so glints crowd near the horizon: a draw of 0.5 becomes
    // about 0.33 of the depth.
    int y = y0 + 2 + static_cast<int>(std::pow(rng.Unit(), 1.6f) * (CanvasH - y0 - 2));
    int x = rng.Below(CanvasW), len = 2 + rng.Below(6);
    for (int k = 0; k < len; ++k) img.Set(x + k, y, k % 3 == 1 ? sparkle : colors[0]);
  }
  for (int x = 0; x < CanvasW; ++x) img.Set(x, y0, sparkle);
}

void Mist(Image& img, Words& a) {
  int y0 = static_cast<int>(a.Num()), y1 = static_cast<int>(a.Num());
  std::uint32_t color = a.Color();
  float density = a.Num();
  for (int y = y0; y < y1; ++y) {
    float t = float(y - y0) / std::max(1, y1 - y0);
    // The sine is 0 at y0, reaches the full density halfway down and falls back towards 0 at y1,
    // so the mist has no hard border.
    float d = density * std::sin(t * 3.14159f);
    for (int x = 0; x < CanvasW; ++x)
      if (Bayer(x, y) < d) img.Set(x, y, color);
  }
}

}  // namespace

bool BuildBackgrounds(ArtContext& ctx) {
  SourceFile src;
  if (!ctx.Load("backgrounds.txt", &src)) return false;
  for (int area = 0; area < 5; ++area) {
    const Section* s = src.Find("background " + std::to_string(area));
    if (!s) return ctx.Fail("backgrounds.txt has no [background " + std::to_string(area) + "]");
    Image img(CanvasW, CanvasH, Rgb(0, 0, 0));
    // One generator serves the layers of an area in turn. Adding a layer that draws from it, or
    // changing a count, also alters the random shapes of the layers after it.
    Rng rng(static_cast<std::uint32_t>(s->GetInt("seed", 1 + area)));
    for (const std::string& line : s->Lines("layers")) {
      Words a{SplitWords(line)};
      const std::string& kind = a.w[0];
      if (kind == "sky") {
        DitherBands(img, 0, 0, CanvasW, CanvasH * 2 / 3, a.Colors());
        // The bands cover the upper two thirds; the rest continues in the colour of their last
        // row, so no black shows where later layers leave a gap.
        FillRect(img, 0, CanvasH * 2 / 3, CanvasW, CanvasH, img.Get(0, CanvasH * 2 / 3 - 1));
      } else if (kind == "glow") {
        Glow(img, a);
      } else if (kind == "stars") {
        Stars(img, rng, a);
      } else if (kind == "clouds") {
        Clouds(img, rng, a);
      } else if (kind == "bands") {
        Bands(img, rng, a);
      } else if (kind == "ridge") {
        Ridge(img, rng, a);
      } else if (kind == "crystals") {
        Crystals(img, rng, a);
      } else if (kind == "sea") {
        Sea(img, rng, a);
      } else if (kind == "mist") {
        Mist(img, a);
      } else {
        a.ok = false;
      }
      // Tested after painting, so a broken line may have drawn something, but the area is not
      // saved.
      if (!a.ok) return ctx.Fail("backgrounds.txt: bad layer '" + line + "'");
    }
    // Drawn without transparency: no pixel may be the key colour.
    for (auto& p : img.px) p = AvoidKey(p);
    if (!ctx.Save("img/bg/EreaBG" + std::to_string(area) + ".png", Enlarge(img, ArtScale)))
      return false;
  }
  return true;
}

}  // namespace screenart
