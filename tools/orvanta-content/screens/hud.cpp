// The head-up display's pictures (digits, the lives mark, the life triangle), the install
// gauge's table and cell labels, and the slot-setting pictures.
#include <sstream>

#include "screens/art.h"

namespace screenart {

namespace {

constexpr int Groups = 6;
constexpr int SlotsPerGroupWithPictures = 6;  // the game loads pictures for slots 0..5
constexpr int LevelZeroCell = 70;

// Digits are 24 x 36 and drawn without transparency on black. The lives count draws the
// period picture over the same place, so each digit keeps its left 8 pixels empty for it.
constexpr int DigitW = 24, DigitH = 36, MarkW = 8;

bool Digits(ArtContext& ctx) {
  TextStyle style = ctx.Style("digit");
  // The widest digit must keep clear of the mark's strip.
  for (bool fits = false; !fits && style.sizePx > 6;) {
    fits = true;
    for (int d = 0; d < 10; ++d)
      fits = fits && StyledText(std::to_string(d), style).w <= DigitW - MarkW;
    if (!fits) --style.sizePx;
  }
  for (int d = 0; d < 10; ++d) {
    Image glyph = StyledText(std::to_string(d), style);
    Image img(DigitW, DigitH, Rgb(0, 0, 0));
    Stamp(img, glyph, MarkW + (DigitW - MarkW - glyph.w) / 2, (DigitH - glyph.h) / 2);
    FlattenOnto(img, Rgb(0, 0, 0));
    if (!ctx.Save("img/etc/Number" + std::to_string(d) + ".bmp", img)) return false;
  }
  // A small cross: "x 3" beside the player's icon.
  const Palette& p = ctx.Pal("screen");
  Image mark(MarkW / ArtScale, DigitH / ArtScale);
  int cy = mark.h / 2;
  for (int i = -1; i <= 1; ++i) {
    mark.Set(1 + i + 1, cy + i, p['w']);
    mark.Set(1 - i + 1, cy + i, p['w']);
  }
  Image big = Enlarge(mark, ArtScale);
  FlattenOnto(big, Rgb(0, 0, 0));
  return ctx.Save("img/etc/NumberPeriod.bmp", big);
}

// One mark per point of life, 40 pixels apart in the band under the stage.
bool LifeTriangle(ArtContext& ctx) {
  const Palette& p = ctx.Pal("screen");
  Image img(15, 13);
  FillPolygon(img, {{7.5f, 0}, {15, 13}, {0, 13}}, p['f']);
  FillPolygon(img, {{7.5f, 0}, {7.5f, 13}, {0, 13}}, p['g']);
  FillPolygon(img, {{7.5f, 5}, {11, 11}, {4, 11}}, p['e']);
  img.Set(6, 4, p['w']);
  img.Set(5, 6, p['w']);
  return ctx.Save("img/Tri.tga", Enlarge(Outlined(img, p['o']), ArtScale));
}

struct Group {
  std::string label;
  std::vector<int> costs;
  std::vector<std::string> names;
};

bool ReadGroups(ArtContext& ctx, std::vector<Group>* groups) {
  SourceFile src;
  if (!ctx.Load("slots.txt", &src)) return false;
  for (int g = 0; g < Groups; ++g) {
    const Section* s = src.Find("group " + std::to_string(g));
    if (!s) return ctx.Fail("slots.txt has no [group " + std::to_string(g) + "]");
    Group group;
    group.label = s->Get("label");
    for (const std::string& w : SplitWords(s->Get("costs")))
      group.costs.push_back(std::atoi(w.c_str()));
    std::string names = s->Get("names");
    for (size_t start = 0;;) {
      size_t bar = names.find('|', start);
      std::string name =
          names.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
      group.names.push_back(a == std::string::npos ? "" : name.substr(a, b - a + 1));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    if (group.costs.empty() || group.costs[0] != LevelZeroCell)
      return ctx.Fail("slots.txt: group " + std::to_string(g) + " must cost 70 at level 0");
    if (group.names.size() != group.costs.size())
      return ctx.Fail("slots.txt: group " + std::to_string(g) + " needs one name per cost");
    for (const std::string& n : group.names)
      if (n.empty() || n.size() >= 72 || n.find_first_of(",/") != std::string::npos)
        return ctx.Fail("slots.txt: level names are 1..71 characters without ',' or '/'");
    groups->push_back(group);
  }
  return true;
}

bool SlotTableAndLabels(ArtContext& ctx) {
  std::vector<Group> groups;
  if (!ReadGroups(ctx, &groups)) return false;
  std::ostringstream csv;
  csv << "group,slot,level,CellWidth,Name,note\n";
  csv << "CellWidth is both the spheres a level costs and the width of its gauge cell\n";
  for (int g = 0; g < Groups; ++g)
    for (size_t level = 0; level < groups[g].costs.size(); ++level)
      csv << g << ",0," << level << "," << groups[g].costs[level] << "," << groups[g].names[level]
          << ",-\n";
  if (!ctx.SaveText("img/slotsetting/Slot/Slot.csv", csv.str())) return false;

  // The label fills the cell's label strip inside its frames: 66 x 14 at (X + 2, HudY - 16).
  TextStyle normal = ctx.Style("slot"), hot = ctx.Style("slot-hot");
  for (int g = 0; g < Groups; ++g) {
    for (int hi = 0; hi < 2; ++hi) {
      Image text = StyledText(groups[g].label, hi ? hot : normal);
      Image label(LevelZeroCell - 4, 14);
      Stamp(label, text, (label.w - text.w) / 2, (label.h - text.h) / 2);
      for (int s = 0; s < SlotsPerGroupWithPictures; ++s) {
        char path[64];
        std::snprintf(path, sizeof path, "img/slotsetting/Slot/Slot%02d_%02d_%02d.bmp", g, s, hi);
        if (!ctx.Save(path, label)) return false;
      }
    }
  }
  return true;
}

// The slot-setting pictures: a heading, a hint, three cursors and an OK button in two states.
bool SlotSetting(ArtContext& ctx) {
  const Palette& p = ctx.Pal("screen");
  Image title = ctx.Caption("slotsetting", "title", "slotsetting");
  Image hint = ctx.Caption("slotsetting", "hint", "badge");
  auto arrow = [&](bool right, std::uint32_t c) {
    Image a(9, 11);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x <= 5 - std::abs(y - 5); ++x) a.Set(right ? x + 2 : 6 - x, y, c);
    return Enlarge(Outlined(a, p['o']), ArtScale);
  };
  Image box(24, 24);
  FrameRect(box, 0, 0, 24, 24, p['b']);
  FrameRect(box, 1, 1, 22, 22, p['a']);
  auto okButton = [&](bool lit) {
    Image b(32, 14, lit ? p['a'] : p['s']);
    FrameRect(b, 0, 0, 32, 14, p['o']);
    FrameRect(b, 1, 1, 30, 12, lit ? p['b'] : p['l']);
    Image big = Enlarge(b, ArtScale);
    Image t = ctx.Caption("slotsetting", "ok", lit ? "badge-cleared" : "badge");
    Stamp(big, t, (big.w - t.w) / 2, (big.h - t.h) / 2);
    return big;
  };
  return ctx.Save("img/slotsetting/SoltSettingText00.png", title) &&
         ctx.Save("img/slotsetting/SoltSettingText01.png", hint) &&
         ctx.Save("img/slotsetting/Cursol00.png", arrow(false, p['b'])) &&
         ctx.Save("img/slotsetting/Cursol01.png", arrow(true, p['b'])) &&
         ctx.Save("img/slotsetting/Cursol02.png", Enlarge(Outlined(box, p['o']), ArtScale)) &&
         ctx.Save("img/slotsetting/OK00.png", okButton(false)) &&
         ctx.Save("img/slotsetting/OK01.png", okButton(true));
}

}  // namespace

bool BuildHudAndSlots(ArtContext& ctx) {
  return Digits(ctx) && LifeTriangle(ctx) && SlotTableAndLabels(ctx) && SlotSetting(ctx);
}

}  // namespace screenart
