// The area select: five portraits with their blinking frame, the heading banner, the panel
// behind the boss card and the cleared badges.
#include <algorithm>
#include <cmath>

#include "screens/art.h"

namespace screenart {

namespace {

constexpr int PortraitPx = 144;  // the square the area select draws for each portrait
constexpr int PortraitArt = PortraitPx / ArtScale;

// The area's gem, cut as that stone is usually cut, about `size` art pixels across.
Image GemCut(const Palette& p, const std::string& cut, int size) {
  Image img(size, size);
  float c = size / 2.0f, r = size / 2.0f - 1;
  if (cut == "cabochon" || cut == "opal") {
    // A polished dome: a bright crescent at the upper left, flecks inside.
    FillEllipse(img, c, c, r, r * 0.8f, p['m']);
    FillEllipse(img, c + 1.5f, c + 1.5f, r - 2.5f, r * 0.8f - 2.5f, p['s']);
    FillEllipse(img, c - 1, c - 1, r - 3, r * 0.8f - 3, p['m']);
    FillEllipse(img, c - r * 0.35f, c - r * 0.3f, r * 0.3f, r * 0.18f, p['h']);
    Rng rng(cut == "opal" ? 9 : 5);
    const char flecks[3] = {'a', 'b', 'c'};
    for (int i = 0; i < size * 2; ++i) {
      int x = rng.Below(size), y = rng.Below(size);
      if (img.Get(x, y) == p['m'] || img.Get(x, y) == p['s'])
        img.Set(x, y, p[cut == "opal" ? flecks[i % 3] : 'a']);
    }
  } else if (cut == "point") {
    // A six-sided crystal standing on its base: a lit face, a middle face and a shaded face.
    float hw = r * 0.62f, shoulder = r * 0.7f;
    FillPolygon(img,
                {{c - hw, float(size)},
                 {c + hw, float(size)},
                 {c + hw, shoulder},
                 {c, 1},
                 {c - hw, shoulder}},
                p['l']);
    FillPolygon(img,
                {{c + hw * 0.35f, float(size)},
                 {c + hw, float(size)},
                 {c + hw, shoulder},
                 {c, 1},
                 {c + hw * 0.35f, shoulder + 2}},
                p['s']);
    FillPolygon(img,
                {{c - hw, float(size)},
                 {c - hw * 0.4f, float(size)},
                 {c - hw * 0.4f, shoulder + 2},
                 {c, 1},
                 {c - hw, shoulder}},
                p['h']);
    Line(img, static_cast<int>(c - hw * 0.7f), static_cast<int>(size - 3),
         static_cast<int>(c - hw * 0.7f), static_cast<int>(shoulder + 2), p['w']);
  } else if (cut == "step") {
    // An emerald cut: an octagon of bands around a flat table.
    float k = r * 0.35f;
    auto octagon = [&](float rr, float kk) {
      return std::vector<std::pair<float, float>>{
          {c - rr + kk, c - rr * 0.75f}, {c + rr - kk, c - rr * 0.75f},
          {c + rr, c - rr * 0.75f + kk}, {c + rr, c + rr * 0.75f - kk},
          {c + rr - kk, c + rr * 0.75f}, {c - rr + kk, c + rr * 0.75f},
          {c - rr, c + rr * 0.75f - kk}, {c - rr, c - rr * 0.75f + kk}};
    };
    FillPolygon(img, octagon(r, k), p['s']);
    FillPolygon(img, octagon(r - 2, k * 0.8f), p['m']);
    FillPolygon(img, octagon(r - 5, k * 0.6f), p['l']);
    FillPolygon(img, octagon(r - 8, k * 0.4f), p['m']);
    Line(img, static_cast<int>(c - r + k), static_cast<int>(c - r * 0.75f + 1), static_cast<int>(c),
         static_cast<int>(c - r * 0.75f + 1), p['h']);
  } else {
    // A brilliant: table, crown and pavilion.
    float girdle = size * 0.38f;
    FillPolygon(img,
                {{c - r * 0.55f, 2},
                 {c + r * 0.55f, 2},
                 {c + r, girdle},
                 {c, float(size - 1)},
                 {c - r, girdle}},
                p['m']);
    FillPolygon(
        img,
        {{c - r * 0.55f, 2}, {c + r * 0.55f, 2}, {c + r * 0.35f, girdle}, {c - r * 0.35f, girdle}},
        p['l']);
    FillPolygon(img, {{c, girdle}, {c + r, girdle}, {c, float(size - 1)}}, p['s']);
    FillPolygon(img, {{c - r, girdle}, {c - r * 0.35f, girdle}, {c, float(size - 1)}}, p['h']);
    for (int x = static_cast<int>(c - r); x <= c + r; ++x)
      img.Set(x, static_cast<int>(girdle), p['h']);
  }
  img.Set(static_cast<int>(c - r * 0.4f), static_cast<int>(c - r * 0.45f), p['w']);
  return Outlined(img, p['o'], false, false);
}

bool Portraits(ArtContext& ctx, const SourceFile& src) {
  TextStyle label = ctx.Style("portrait");
  for (int area = 0; area < 5; ++area) {
    const Section* s = src.Find("portrait " + std::to_string(area));
    if (!s) return ctx.Fail("select.txt has no [portrait " + std::to_string(area) + "]");
    // A window onto the area's own background, shrunk to the portrait.
    Image bg = ReadImageFile(ctx.outDir + "/img/bg/EreaBG" + std::to_string(area) + ".png");
    if (bg.w != 1280) return ctx.Fail("the portraits need the area backgrounds built first");
    int sx = s->GetInt("x"), sy = s->GetInt("y");
    Image art(PortraitArt, PortraitArt);
    for (int y = 0; y < PortraitArt; ++y)
      for (int x = 0; x < PortraitArt; ++x) art.Set(x, y, bg.Get(sx + x * 4, sy + y * 4));
    const Palette& gemPal = ctx.Pal(s->Get("palette"));
    Image gem = GemCut(gemPal, s->Get("cut"), 36);
    // A soft ring of light behind the stone.
    for (int y = 0; y < PortraitArt; ++y)
      for (int x = 0; x < PortraitArt; ++x) {
        float d = std::hypot(x + 0.5f - 36, y + 0.5f - 32);
        if (d < 22 && Bayer(x, y) < (22 - d) / 14.0f)
          art.Set(x, y, Mix(art.Get(x, y), gemPal['w'], 0.35f));
      }
    Stamp(art, gem, (PortraitArt - gem.w) / 2, 32 - gem.h / 2);
    Image big = Enlarge(art, ArtScale);
    Image name = StyledText(ctx.Text("select", "area" + std::to_string(area)), label);
    // The name sits above the band the selection frame covers.
    const int frameBand = 4 * ArtScale;
    FillRect(big, 0, PortraitPx - frameBand - name.h - 6, PortraitPx, name.h + 6 + frameBand,
             Rgb(12, 10, 24));
    Stamp(big, name, (PortraitPx - name.w) / 2, PortraitPx - frameBand - name.h - 3);
    // Cut corners; the key colour leaves them open.
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6 - i; ++j) {
        big.Set(i, j, KeyGreen);
        big.Set(PortraitPx - 1 - i, j, KeyGreen);
        big.Set(i, PortraitPx - 1 - j, KeyGreen);
        big.Set(PortraitPx - 1 - i, PortraitPx - 1 - j, KeyGreen);
      }
    for (auto& px : big.px)
      if (!IsKey(px)) px = AvoidKey(px);
    if (!ctx.Save("img/title/Erea/erea" + std::to_string(area) + "face.bmp", big)) return false;
  }
  return true;
}

// The frame the selected portrait wears; the two phases alternate to make it blink.
bool SelectFrames(ArtContext& ctx) {
  const Palette& p = ctx.Pal("screen");
  for (int phase = 0; phase < 2; ++phase) {
    Image img(PortraitArt, PortraitArt);
    std::uint32_t outer = phase ? p['w'] : p['b'], inner = phase ? p['b'] : p['a'];
    FrameRect(img, 0, 0, PortraitArt, PortraitArt, p['o']);
    FrameRect(img, 1, 1, PortraitArt - 2, PortraitArt - 2, outer);
    FrameRect(img, 2, 2, PortraitArt - 4, PortraitArt - 4, inner);
    FrameRect(img, 3, 3, PortraitArt - 6, PortraitArt - 6, p['o']);
    // Corner studs, and a glint that runs round the frame between the phases.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0},
                                                        {PortraitArt - 7, 0},
                                                        {0, PortraitArt - 7},
                                                        {PortraitArt - 7, PortraitArt - 7}}) {
      FillRect(img, x, y, 7, 7, p['o']);
      FillRect(img, x + 1, y + 1, 5, 5, phase ? p['g'] : p['f']);
      img.Set(x + 2, y + 2, p['w']);
    }
    int g = phase ? PortraitArt / 2 + 6 : PortraitArt / 2 - 10;
    FillRect(img, g, 1, 4, 2, p['w']);
    FillRect(img, PortraitArt - 3, g, 2, 4, p['w']);
    if (!ctx.Save("img/title/Erea/EreaSelect0" + std::to_string(phase) + ".bmp",
                  Enlarge(img, ArtScale)))
      return false;
  }
  return true;
}

// A dark panel with a gold rim, drawn without transparency.
Image Panel(const Palette& p, int w, int h) {
  Image img(w, h, p['d']);
  DitherBands(img, 2, 2, w - 4, h - 4, {p['s'], p['d']});
  FrameRect(img, 0, 0, w, h, p['o']);
  FrameRect(img, 1, 1, w - 2, h - 2, p['a']);
  for (int x = 2; x < w - 2; ++x) img.Set(x, 2, p['c']);
  return img;
}

bool Banners(ArtContext& ctx) {
  const Palette& p = ctx.Pal("screen");
  // The heading stands above the card panel: 352 x 44 at (464, 235), the panel 400 x 144 at
  // (440, 280), the badge 352 wide at (464, 430).
  Image heading = Panel(p, 176, 22);
  Image text = ctx.Caption("select", "heading", "heading");
  Image big = Enlarge(heading, ArtScale);
  Stamp(big, text, (big.w - text.w) / 2, (big.h - text.h) / 2);
  if (!ctx.Save("img/etc/StageSelect.bmp", big)) return false;
  Image card = Enlarge(Panel(p, 200, 72), ArtScale);
  if (!ctx.Save("img/title/Erea/EreaSelectTextBG.bmp", card)) return false;
  for (int cleared = 0; cleared < 2; ++cleared) {
    Image badge = Panel(p, 176, 16);
    if (cleared)
      for (int x = 2; x < badge.w - 2; ++x) badge.Set(x, badge.h - 3, p['a']);
    Image b = Enlarge(badge, ArtScale);
    Image t = ctx.Caption("select", cleared ? "cleared" : "uncleared",
                          cleared ? "badge-cleared" : "badge");
    Stamp(b, t, (b.w - t.w) / 2, (b.h - t.h) / 2);
    if (!ctx.Save("img/etc/EreaClear" + std::to_string(cleared) + ".bmp", b)) return false;
  }
  return true;
}

}  // namespace

bool BuildEreaSelect(ArtContext& ctx) {
  SourceFile src;
  return ctx.Load("select.txt", &src) && Portraits(ctx, src) && SelectFrames(ctx) && Banners(ctx);
}

}  // namespace screenart
