// The pause panel and its texts, the area-clear and game-over captions and labels, the
// ending's rank pictures and the triangle marks of the end screens.
#include <cmath>

#include "screens/art.h"

namespace screenart {

namespace {

// Everything of the pause screen is drawn at (16, 471); the cursor ring sits at x 71 and at
// y 502 + 34 per line, so lines are centred 31 + 34 * line pixels below the panel's top.
constexpr int PanelW = 620, PanelH = 180;
constexpr int ItemX = 108, HintX = 280;
int LineCentre(int line) {
  return 31 + 34 * line;
}

Image PausePanel(ArtContext& ctx) {
  const Palette& p = ctx.Pal("screen");
  Image art(PanelW / ArtScale, PanelH / ArtScale, p['d']);
  DitherBands(art, 2, 2, art.w - 4, art.h - 4, {p['m'], p['s'], p['d']});
  FrameRect(art, 0, 0, art.w, art.h, p['o']);
  FrameRect(art, 1, 1, art.w - 2, art.h - 2, p['a']);
  for (int y = 6; y < art.h - 6; ++y) art.Set(HintX / ArtScale - 8, y, p['l']);
  Image panel = Enlarge(art, ArtScale);
  Image title = ctx.Caption("pause", "title", "pause-title");
  Stamp(panel, title, PanelW - title.w - 16, 10);
  return panel;
}

void PutLine(Image& img, const Image& text, int x, int line) {
  Stamp(img, text, x, LineCentre(line) - text.h / 2);
}

bool Pause(ArtContext& ctx) {
  if (!ctx.Save("img/pause/PauseScreen.png", PausePanel(ctx))) return false;
  // 1: the four lines; 2: no and yes of a confirmation; 3..5: the question of item 1..3;
  // 6..9: line 0..3 lit, with a word on what it does.
  Image lines(PanelW, PanelH), answers(PanelW, PanelH);
  for (int i = 0; i < 4; ++i)
    PutLine(lines, ctx.Caption("pause", "item" + std::to_string(i), "pause"), ItemX, i);
  PutLine(answers, ctx.Caption("pause", "no", "pause"), ItemX, 0);
  PutLine(answers, ctx.Caption("pause", "yes", "pause"), ItemX, 1);
  if (!ctx.Save("img/pause/PauseScreenText1.png", lines) ||
      !ctx.Save("img/pause/PauseScreenText2.png", answers))
    return false;
  for (int item = 1; item <= 3; ++item) {
    Image ask(PanelW, PanelH);
    Image q = ctx.Caption("pause", "ask" + std::to_string(item), "pause-hot");
    Image lost = ctx.Caption("pause", "lost", "pause-hint");
    Stamp(ask, q, HintX, 58);
    if (item < 3) Stamp(ask, lost, HintX, 58 + q.h + 10);
    if (!ctx.Save("img/pause/PauseScreenText" + std::to_string(item + 2) + ".png", ask))
      return false;
  }
  for (int line = 0; line < 4; ++line) {
    Image lit(PanelW, PanelH);
    PutLine(lit, ctx.Caption("pause", "item" + std::to_string(line), "pause-hot"), ItemX, line);
    Stamp(lit, ctx.Caption("pause", "hint" + std::to_string(line), "pause-hint"), HintX, 62);
    if (!ctx.Save("img/pause/PauseScreenText" + std::to_string(line + 6) + ".png", lit))
      return false;
  }
  return true;
}

// A picture of exactly w x h on black with the text centred: the end screens draw these
// without transparency, and the reveal band assumes the caption widths.
Image OnBlack(const Image& text, int w, int h) {
  Image img(w, h, Rgb(0, 0, 0));
  Stamp(img, text, (w - text.w) / 2, (h - text.h) / 2);
  FlattenOnto(img, Rgb(0, 0, 0));
  return img;
}

Image Ornament(ArtContext& ctx, int w) {
  const Palette& p = ctx.Pal("screen");
  Image line(w / ArtScale, 5);
  for (int x = 0; x < line.w; ++x) line.Set(x, 2, x % 2 ? p['a'] : p['c']);
  int c = line.w / 2;
  FillPolygon(line, {{c - 3.0f, 2.5f}, {c + 0.0f, -0.5f}, {c + 3.0f, 2.5f}, {c + 0.0f, 5.5f}},
              p['b']);
  return Enlarge(line, ArtScale);
}

bool EndTexts(ArtContext& ctx) {
  // Area clear 629 x 100 and game over 541 x 100 at y 160: the reveal band covers exactly
  // those rectangles.
  Image clear = OnBlack(ctx.Caption("end", "clear", "end-clear"), 629, 100);
  Image over = OnBlack(ctx.Caption("end", "gameover", "end-over"), 541, 100);
  Image orn = Ornament(ctx, 560);
  Stamp(clear, orn, (629 - orn.w) / 2, 88);
  Stamp(over, Ornament(ctx, 480), (541 - 480) / 2, 88);
  // The level label stands left of the level digits (x + 106), the sphere label left of the
  // sphere count (x + 324); both rows are as tall as a digit.
  Image level = ctx.Caption("end", "level", "end-label");
  Image spheres = ctx.Caption("end", "spheres", "end-label");
  auto label = [](const Image& t, int w) {
    Image img(w, 36, Rgb(0, 0, 0));
    Stamp(img, t, 0, (36 - t.h) / 2);
    FlattenOnto(img, Rgb(0, 0, 0));
    return img;
  };
  Image up = ctx.Caption("end", "levelup", "levelup");
  return ctx.Save("img/end/EndText0.bmp", clear) && ctx.Save("img/end/EndText1.bmp", over) &&
         ctx.Save("img/end/EndText2.bmp", OnBlack(up, up.w + 8, up.h + 8)) &&
         ctx.Save("img/end/EndText3.bmp", label(level, std::min(100, level.w + 4))) &&
         ctx.Save("img/end/EndText4.bmp", label(spheres, std::min(300, spheres.w + 4)));
}

// Five triangle marks, one in each area's gem colour.
bool EndTriangles(ArtContext& ctx) {
  const char* gems[5] = {"gem-bloodstone", "gem-amethyst", "gem-quartz", "gem-blackopal",
                         "gem-aquamarine"};
  for (int i = 0; i < 5; ++i) {
    const Palette& p = ctx.Pal(gems[i]);
    Image img(30, 26);
    FillPolygon(img, {{15, 0}, {30, 26}, {0, 26}}, p['m']);
    FillPolygon(img, {{15, 0}, {15, 26}, {0, 26}}, p['l']);
    FillPolygon(img, {{15, 9}, {22, 22}, {8, 22}}, p['s']);
    FillPolygon(img, {{15, 9}, {15, 22}, {8, 22}}, p['h']);
    img.Set(11, 8, p['w']);
    if (!ctx.Save("img/end/EndTri" + std::to_string(i) + ".png",
                  Enlarge(Outlined(img, p['o']), ArtScale)))
      return false;
  }
  return true;
}

// The rank letter on a plaque whose stone grows finer with the rank.
bool Ranks(ArtContext& ctx) {
  const char* plaques[6] = {"rank-iron",    "rank-bronze", "rank-silver",
                            "rank-emerald", "rank-ruby",   "rank-diamond"};
  TextStyle style = ctx.Style("rank");
  for (int r = 0; r < 6; ++r) {
    const Palette& p = ctx.Pal(plaques[r]);
    Image plaque(48, 32);
    FillPolygon(plaque, {{6, 0}, {42, 0}, {48, 8}, {48, 24}, {42, 32}, {6, 32}, {0, 24}, {0, 8}},
                p['m']);
    FillPolygon(plaque, {{6, 0}, {42, 0}, {44, 3}, {4, 3}}, p['h']);
    FillPolygon(plaque, {{4, 29}, {44, 29}, {42, 32}, {6, 32}}, p['s']);
    Image big = Enlarge(Outlined(plaque, p['o']), ArtScale);
    style.ramp = {p['w'], p['h'], p['l']};
    style.outline = p['o'];
    Image letter = StyledText(ctx.Text("rank", "rank" + std::to_string(r)), style);
    Stamp(big, letter, (big.w - letter.w) / 2, (big.h - letter.h) / 2);
    if (!ctx.Save("img/end/Rank" + std::to_string(r) + ".bmp", big)) return false;
  }
  return true;
}

}  // namespace

bool BuildPauseAndEnd(ArtContext& ctx) {
  return Pause(ctx) && EndTexts(ctx) && EndTriangles(ctx) && Ranks(ctx);
}

}  // namespace screenart
