// The studio logo, the title, its menu, the configuration rows, the cursor ring and the
// picture of the attract demo.
#include <algorithm>
#include <cmath>

#include "screens/art.h"

namespace screenart {

namespace {

// Vertical pieces the logo is built from: the jewel first, then one piece per letter.
constexpr int EmblemSlices = 4;
constexpr int LogoPieceCount = 12;
constexpr int LogoArtH = 36;

Image Emblem(const Palette& p) {
  const int w = 80, h = LogoArtH;
  Image img(w, h);
  // A brilliant cut seen from the side: table, crown facets, pavilion to the point.
  const float tableL = 24, tableR = 56, top = 4, girdle = 14, tip = 33;
  FillPolygon(img, {{tableL, top}, {tableR, top}, {74, girdle}, {40, tip}, {6, girdle}}, p['m']);
  const std::uint32_t tones[6] = {p['h'], p['l'], p['b'], p['m'], p['a'], p['s']};
  // Crown: four facets between the table and the girdle.
  FillPolygon(img, {{tableL, top}, {tableR, top}, {tableR - 4, girdle}, {tableL + 4, girdle}},
              tones[0]);
  FillPolygon(img, {{6, girdle}, {tableL, top}, {tableL + 4, girdle}}, tones[1]);
  FillPolygon(img, {{tableR, top}, {74, girdle}, {tableR - 4, girdle}}, tones[4]);
  // Pavilion: alternating facets down to the point.
  const float xs[7] = {6, 17, 28, 40, 52, 63, 74};
  for (int i = 0; i < 6; ++i)
    FillPolygon(img, {{xs[i], girdle}, {xs[i + 1], girdle}, {40, tip}}, tones[(i + 2) % 6]);
  for (int x = 6; x <= 74; ++x) img.Set(x, static_cast<int>(girdle), p['w']);
  Line(img, static_cast<int>(tableL) + 2, static_cast<int>(top) + 1, static_cast<int>(tableL) + 6,
       static_cast<int>(top) + 1, p['w']);
  img.Set(30, 8, p['w']);
  img.Set(31, 7, p['w']);
  return Outlined(Crop(Outlined(img, p['o'], false, false), 0, 0, w, h), p['o'], false, false);
}

bool LogoPieces(ArtContext& ctx) {
  const Palette& p = ctx.Pal("logo");
  TextStyle style = ctx.Style("logo");
  std::string studio = ctx.Text("logo", "studio");
  const int letterCount = LogoPieceCount - EmblemSlices;
  if (static_cast<int>(studio.size()) != letterCount)
    return ctx.Fail("the studio name must have " + std::to_string(letterCount) +
                    " letters, one per logo piece");
  style.scale = 1;  // enlarged with the piece
  // The pieces start at x 310, so the whole logo is centred when it is 660 pixels wide; the
  // jewel takes what the letters leave.
  const int logoArtW = (1280 - 2 * 310) / ArtScale;
  Image jewel = Emblem(p);
  const int cellW = (logoArtW - jewel.w) / letterCount;
  Image emblem(logoArtW - cellW * letterCount, LogoArtH);
  Stamp(emblem, jewel, (emblem.w - jewel.w) / 2, 0);
  std::vector<Image> letters;
  for (int size = style.sizePx; size > 8; --size) {
    style.sizePx = size;
    letters.clear();
    bool fits = true;
    for (char c : studio) {
      letters.push_back(StyledText(std::string(1, c), style));
      fits = fits && letters.back().w <= cellW - 2 && letters.back().h <= LogoArtH - 2;
    }
    if (fits) break;
  }
  for (int i = 0; i < EmblemSlices; ++i) {
    int x0 = emblem.w * i / EmblemSlices, x1 = emblem.w * (i + 1) / EmblemSlices;
    if (!ctx.Save("img/title/CPLG/CampanyLogo_" + std::string(i + 1 < 10 ? "0" : "") +
                      std::to_string(i + 1) + ".png",
                  Enlarge(Crop(emblem, x0, 0, x1 - x0, LogoArtH), ArtScale)))
      return false;
  }
  // Capitals share their top edge; the tail of a Q hangs below the others.
  int capH = 0;
  for (size_t i = 0; i < letters.size(); ++i)
    if (studio[i] != 'Q') capH = std::max(capH, letters[i].h);
  int capTop = (LogoArtH - capH) / 2;
  for (size_t i = 0; i < letters.size(); ++i) {
    Image cell(cellW, LogoArtH);
    Stamp(cell, letters[i], (cellW - letters[i].w) / 2, capTop);
    int n = EmblemSlices + static_cast<int>(i) + 1;
    if (!ctx.Save("img/title/CPLG/CampanyLogo_" + std::string(n < 10 ? "0" : "") +
                      std::to_string(n) + ".png",
                  Enlarge(cell, ArtScale)))
      return false;
  }
  // The bar under the place of the next piece, as wide as a letter.
  Image bar(cellW - 6, 2, p['a']);
  for (int x = 0; x < bar.w; ++x) bar.Set(x, 0, p['w']);
  return ctx.Save("img/title/CPLG/CampanyLogoBar.bmp", Enlarge(Outlined(bar, p['o']), ArtScale));
}

// The initial of the title: a golden ring with an emerald set in its crown.
Image RingInitial(const Palette& p, int w, int h) {
  Image img(w, h);
  float cx = w / 2.0f, cy = h / 2.0f + 1, rx = w / 2.0f - 2, ry = h / 2.0f - 3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float ox = (x + 0.5f - cx) / rx, oy = (y + 0.5f - cy) / ry;
      float ix = (x + 0.5f - cx) / (rx * 0.52f), iy = (y + 0.5f - cy) / (ry * 0.66f);
      if (ox * ox + oy * oy > 1.0f || ix * ix + iy * iy < 1.0f) continue;
      // Lit from the upper left: bright on that shoulder, deep gold on the far one.
      float light = -(ox * 0.7f + oy * 0.7f);
      char tone = light > 0.55f    ? 'w'
                  : light > 0.2f   ? 'h'
                  : light > -0.25f ? 'l'
                  : light > -0.6f  ? 'm'
                                   : 's';
      img.Set(x, y, p[tone]);
    }
  int gx = static_cast<int>(cx), gy = 3;
  FillPolygon(img,
              {{gx - 5.0f, gy + 3.0f},
               {gx + 0.0f, gy - 2.0f},
               {gx + 5.0f, gy + 3.0f},
               {gx + 0.0f, gy + 8.0f}},
              p['a']);
  FillPolygon(img, {{gx - 5.0f, gy + 3.0f}, {gx + 0.0f, gy - 2.0f}, {gx + 0.0f, gy + 3.0f}},
              p['b']);
  img.Set(gx - 2, gy + 1, p['w']);
  return img;
}

int InkTop(const Image& img) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (!IsKey(img.Get(x, y))) return y;
  return img.h;
}
int InkBottom(const Image& img) {
  for (int y = img.h - 1; y >= 0; --y)
    for (int x = 0; x < img.w; ++x)
      if (!IsKey(img.Get(x, y))) return y;
  return -1;
}
int FirstEmptyColumnAfter(const Image& img, int from) {
  for (int x = from; x < img.w; ++x) {
    bool empty = true;
    for (int y = 0; y < img.h && empty; ++y) empty = IsKey(img.Get(x, y));
    if (empty) return x;
  }
  return img.w;
}

// "Orvanta": a big golden initial and the rest of the name, split where the title places it.
bool TitleTexts(ArtContext& ctx) {
  // Screen places of the pieces, as the title draws them.
  const int initialX = 93, initialY = 35, secondX = 177, secondY = 65, thirdY = 62;
  std::string first = ctx.Text("title", "piece0"), second = ctx.Text("title", "piece1"),
              third = ctx.Text("title", "piece2");
  TextStyle style = ctx.Style("title");
  style.keepLine = true;
  // The second piece must end where the third begins (x 272).
  Image line, secondImg, thirdImg;
  for (int size = style.sizePx; size > 8; --size) {
    style.sizePx = size;
    line = StyledText(second + third, style);
    Image alone = StyledText(second, style);
    if (alone.w <= 272 - secondX) break;
  }
  int split = StyledText(second, style).w;
  split = std::min(split, FirstEmptyColumnAfter(line, split - 2 * style.scale));
  int top = InkTop(line);
  secondImg = Crop(line, 0, top, split, line.h - top);
  // The third piece is placed three pixels higher: three empty rows keep the letters in line.
  thirdImg = Crop(line, split, top - (secondY - thirdY), line.w - split, line.h - top + 3);
  int baseline = secondY + InkBottom(Crop(line, 0, top, split, line.h - top));

  // The initial spans from its own row down to the baseline of the name, as wide as its place.
  TextStyle big = ctx.Style("title-initial");
  Image ring =
      RingInitial(ctx.Pal("gold"), (secondX - initialX) / ArtScale - 2 * big.outlineWidth - 2,
                  (baseline - initialY) / ArtScale - 2 * big.outlineWidth);
  for (int i = 0; i < big.outlineWidth; ++i) ring = Outlined(ring, big.outline, i > 0);
  Image initialPlaced = Enlarge(ring, ArtScale);
  Image subtitle = ctx.Caption("title", "subtitle", "subtitle");
  return ctx.Save("img/title/TitleText0.png", initialPlaced) &&
         ctx.Save("img/title/TitleText1.png", secondImg) &&
         ctx.Save("img/title/TitleText2.png", thirdImg) &&
         ctx.Save("img/title/TitleText3.png", subtitle);
}

bool TitleItems(ArtContext& ctx) {
  for (int i = 0; i < 6; ++i) {
    std::string n = std::to_string(i);
    if (!ctx.Save("img/title/TitleItem" + n + ".png", ctx.Caption("title", "item" + n, "menu")))
      return false;
  }
  return true;
}

bool ConfigRows(ArtContext& ctx) {
  for (int r = 0; r <= 10; ++r) {
    std::string n = std::to_string(r);
    if (!ctx.Save("img/title/config/ButtonAction" + n + ".png",
                  ctx.Caption("config", "action" + n, "plain")))
      return false;
  }
  for (int b = 1; b <= 11; ++b) {
    std::string n = std::to_string(b);
    if (!ctx.Save("img/title/config/Button" + n + ".png",
                  ctx.Caption("config", "button" + n, "plain")) ||
        !ctx.Save("img/title/config/Key" + n + ".png", ctx.Caption("config", "key" + n, "plain")))
      return false;
  }
  return true;
}

// The menu cursor: a ring the screens stretch and fade as it pulses.
bool CursorRing(ArtContext& ctx) {
  const Palette& p = ctx.Pal("screen");
  Image img(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
      if (d <= 14.5f && d >= 10.5f) {
        float lit = (x + y) < 30 ? 1.0f : 0.0f;
        img.Set(x, y, d > 13.5f ? p['c'] : (d < 11.5f ? p['a'] : (lit ? p['b'] : p['a'])));
      }
    }
  for (auto [x, y] : std::vector<std::pair<int, int>>{{16, 3}, {16, 28}, {3, 16}, {28, 16}}) {
    FillRect(img, x - 1, y - 1, 2, 2, p['w']);
  }
  return ctx.Save("img/title/TitleSelectIcon.tga",
                  Enlarge(Outlined(Crop(img, 1, 1, 30, 30), p['o']), ArtScale));
}

// The girl wakes in a field of crystals at dawn: the picture behind the demo's first lines.
bool DemoPicture(ArtContext& ctx) {
  const Palette& hero = ctx.Pal("heroine");
  const Palette& p = ctx.Pal("dawn");
  const int w = 160, h = 140;
  Image img(w, h, p['a']);
  DitherBands(img, 0, 0, w, 86, {p['a'], p['b'], p['c'], p['d'], p['e']});
  FillCircle(img, 122, 84, 9, p['f']);
  Rng rng(77);
  // Far crystals and the meadow.
  for (int i = 0; i < 9; ++i) {
    float cx = 6 + i * 18 + rng.Below(8), ht = 14 + rng.Below(26), half = 3 + rng.Below(3);
    FillPolygon(img,
                {{cx - half, 90},
                 {cx + half, 90},
                 {cx + half, 90 - ht + half},
                 {cx, 90 - ht},
                 {cx - half, 90 - ht + half}},
                p['g']);
    Line(img, static_cast<int>(cx - 1), 89, static_cast<int>(cx - 1),
         static_cast<int>(90 - ht + half + 1), p['h']);
  }
  FillRect(img, 0, 86, w, 4, p['i']);
  DitherBands(img, 0, 90, w, h - 90, {p['j'], p['k'], p['l']});
  for (int i = 0; i < 70; ++i) {
    int x = rng.Below(w), y = 92 + rng.Below(h - 92);
    img.Set(x, y, p[i % 3 ? 'm' : 'n']);
    if (i % 3 == 0) img.Set(x, y - 1, p['m']);
  }
  for (int i = 0; i < 5; ++i) {
    float cx = 10 + i * 34 + rng.Below(10), base = 110 + rng.Below(24);
    FillPolygon(
        img,
        {{cx - 3, base}, {cx + 3, base}, {cx + 3, base - 8}, {cx, base - 12}, {cx - 3, base - 8}},
        p['o']);
    Line(img, static_cast<int>(cx - 2), static_cast<int>(base - 1), static_cast<int>(cx - 2),
         static_cast<int>(base - 8), p['p']);
  }
  // The heroine, sitting up and looking around.
  Image girl(48, 48);
  const float cx = 24;
  FillEllipse(girl, cx + 3, 28, 9, 12, hero['h']);  // hair falling down her back
  FillPolygon(girl, {{cx - 13, 44}, {cx + 13, 44}, {cx + 9, 32}, {cx - 9, 32}},
              hero['R']);  // hakama
  FillPolygon(girl, {{cx - 12, 44}, {cx - 2, 44}, {cx - 4, 35}, {cx - 8, 35}}, hero['r']);
  FillPolygon(girl, {{cx - 6, 34}, {cx + 6, 34}, {cx + 5, 22}, {cx - 5, 22}}, hero['W']);  // top
  FillRect(girl, static_cast<int>(cx - 11), 25, 5, 10, hero['W']);  // sleeves
  FillRect(girl, static_cast<int>(cx + 6), 25, 5, 10, hero['W']);
  FillRect(girl, static_cast<int>(cx - 11), 34, 5, 1, hero['R']);
  FillRect(girl, static_cast<int>(cx + 6), 34, 5, 1, hero['R']);
  FillRect(girl, static_cast<int>(cx - 5), 31, 10, 2, hero['R']);  // sash
  for (int y = 25; y < 34; ++y) {                                  // folds between sleeves and body
    girl.Set(static_cast<int>(cx - 6), y, hero['g']);
    girl.Set(static_cast<int>(cx + 5), y, hero['g']);
  }
  Line(girl, static_cast<int>(cx - 4), 22, static_cast<int>(cx), 27, hero['g']);  // collar
  Line(girl, static_cast<int>(cx + 4), 22, static_cast<int>(cx), 27, hero['g']);
  FillRect(girl, static_cast<int>(cx - 4), 35, 3, 2, hero['s']);  // hands in her lap
  FillRect(girl, static_cast<int>(cx + 1), 35, 3, 2, hero['s']);
  for (int k = -8; k <= 8; k += 4)
    Line(girl, static_cast<int>(cx + k * 0.7f), 37, static_cast<int>(cx + k), 43, hero['r']);
  FillCircle(girl, cx, 16, 7, hero['s']);             // face
  FillEllipse(girl, cx + 1, 12, 8, 5.5f, hero['H']);  // hair
  FillRect(girl, static_cast<int>(cx + 4), 12, 4, 12, hero['H']);
  FillRect(girl, static_cast<int>(cx - 7), 12, 2, 4, hero['H']);
  for (int x = static_cast<int>(cx - 6); x < cx + 5; x += 3) girl.Set(x, 14, hero['H']);  // fringe
  girl.Set(static_cast<int>(cx - 4), 19, hero['S']);                                      // blush
  girl.Set(static_cast<int>(cx + 2), 19, hero['S']);
  girl.Set(static_cast<int>(cx - 3), 17, hero['e']);  // eyes, wide open
  girl.Set(static_cast<int>(cx - 3), 16, hero['k']);
  girl.Set(static_cast<int>(cx + 1), 17, hero['e']);
  girl.Set(static_cast<int>(cx + 1), 16, hero['k']);
  girl.Set(static_cast<int>(cx - 1), 20, hero['m']);
  FillRect(girl, static_cast<int>(cx + 6), 6, 3, 3, hero['R']);  // ribbon
  girl.Set(static_cast<int>(cx + 9), 5, hero['R']);
  girl.Set(static_cast<int>(cx + 9), 9, hero['R']);
  girl.Set(static_cast<int>(cx + 7), 7, hero['Y']);
  Stamp(img, Outlined(girl, hero['k'], false, false), 56, 76);
  FlattenOnto(img, p['a']);
  for (auto& px : img.px) px = AvoidKey(px);
  return ctx.Save("img/title/Demo.bmp", Enlarge(img, ArtScale));
}

}  // namespace

bool BuildLogoAndTitle(ArtContext& ctx) {
  return LogoPieces(ctx) && TitleTexts(ctx) && TitleItems(ctx) && ConfigRows(ctx) &&
         CursorRing(ctx) && DemoPicture(ctx);
}

}  // namespace screenart
