/*
 * Reads a .spr text file and draws it into finished frame images with their table rows. ReadLines
 * flattens inherited files into one list of lines, and Parse sorts that list into palette, parts
 * and animations, keeping drawing commands as text. LoadSprite then replays the commands of one
 * frame after another on a Grid of palette characters, and Finish turns the grid into colours.
 * Animations are drawn in rising number order, because a frame may start from one drawn before it.
 * Failures return false with a message, mostly naming the file and line.
 */
#include "actors/sprite_source.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace sprite {
namespace {

// Marks an empty cell. Parse refuses it as a palette character, so it cannot be given a colour.
constexpr char Clear = '.';

// The place travels with the text, so an error in an inherited file names that file and not the
// one that pulled it in.
struct Line {
  std::string text;
  std::string where;  // "file:line"
};

// Values a "set" or "frame" line can change. They are copied downwards, from the file's defaults
// to the animation and from there to the frame, so a later change does not reach back into frames
// already begun.
struct Settings {
  FrameRow row;
  // False means that LoadSprite works out the offset from the anchor once the picture size is
  // known.
  bool hasOffset = false;
  std::string anchor = "bottom";
  int canvasW = 16;
  int canvasH = 16;
  int scale = 2;
};

struct FrameSource {
  Settings settings;
  std::vector<Line> commands;
  std::string where;
};

struct AnimSource {
  int number = 0;
  std::string title;
  std::vector<FrameSource> frames;
};

struct Paint {
  std::uint32_t color = 0;
  // Keeps the colour exactly as given, without the edge lighting and darkening in Finish.
  bool flat = false;
};

struct Source {
  std::string kind;
  int subType = -1;
  std::string name;
  std::string picturePath;
  // Palette and parts are looked up while drawing, after the whole text is parsed. A definition
  // may therefore follow its use, and a later one for the same character replaces the earlier one
  // throughout, inherited drawings included.
  std::map<char, Paint> palette;
  std::map<std::string, std::vector<std::string>> parts;
  std::vector<AnimSource> anims;
  bool shade = true;
  bool outline = true;
  std::uint32_t outlineColor = Rgb(16, 12, 24);
};

// A canvas of palette characters; colours are resolved after drawing so that the edge
// shading knows which pixels are flat.
struct Grid {
  int w = 0;
  int h = 0;
  std::vector<char> cells;
  Grid() = default;
  Grid(int width, int height) : w(width), h(height), cells(size_t(width) * height, Clear) {}
  // Outside the canvas reads as empty and writes there are dropped. Shapes may hang over the edge,
  // and Finish can ask for neighbours of border cells without checks of its own.
  char Get(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h ? cells[y * w + x] : Clear;
  }
  void Set(int x, int y, char c) {
    if (x >= 0 && y >= 0 && x < w && y < h) cells[y * w + x] = c;
  }
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Appends the lines of the file to out, with inherited files spliced in at the place of their
// "inherit" line. The depth limit also ends a file that inherits itself, directly or in a circle.
bool ReadLines(const std::string& path, std::vector<Line>* out, std::string* error, int depth) {
  if (depth > 8) {
    *error = path + ": inherit nested too deeply";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot read";
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    std::string where = path + ":" + std::to_string(number);
    std::vector<std::string> w = Words(text);
    // Tested before any parsing, so such a line is replaced even between "part" or "map" and its
    // "end". With another word count it passes on as ordinary text.
    if (w.size() == 2 && w[0] == "inherit") {
      // The name is relative to the folder of the inheriting file, not to the working directory.
      std::filesystem::path other = std::filesystem::path(path).parent_path() / w[1];
      if (!ReadLines(other.string(), out, error, depth + 1)) return false;
      continue;
    }
    out->push_back({text, where});
  }
  return true;
}

// The whole string must be a number: "12x" stops at the x and fails, leaving v as it was.
bool ParseInt(const std::string& s, int* v) {
  char* end = nullptr;
  long value = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end) return false;
  *v = static_cast<int>(value);
  return true;
}

bool ParseFloat(const std::string& s, float* v) {
  char* end = nullptr;
  *v = std::strtof(s.c_str(), &end);
  // For an empty string end already points at the terminator, which would look like success, hence
  // the separate test. Unlike ParseInt, a failure has already changed v.
  return !s.empty() && !*end;
}

// "16,24" gives 16 and 24. "1,2,3" fails, because the split is at the first comma and "2,3" is not
// a whole number. The first value may be set even when the second one fails.
bool ParsePair(const std::string& s, int* a, int* b) {
  size_t comma = s.find(',');
  return comma != std::string::npos && ParseInt(s.substr(0, comma), a) &&
         ParseInt(s.substr(comma + 1), b);
}

// Exactly six digits leave no room for alpha, which is set to opaque: "FF8000" becomes 0xFFFF8000.
bool ParseColor(const std::string& s, std::uint32_t* c) {
  if (s.size() != 6) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(s.c_str(), &end, 16);
  if (*end) return false;
  *c = 0xFF000000u | static_cast<std::uint32_t>(v);
  return true;
}

// Applies "key=value" words to the settings.
bool ApplyKeys(const std::vector<std::string>& words, size_t first, Settings* s, std::string* why) {
  // Keys before a bad one stay applied. That does no harm, as the callers give up the whole load
  // on failure.
  for (size_t i = first; i < words.size(); ++i) {
    const std::string& word = words[i];
    size_t eq = word.find('=');
    if (eq == std::string::npos) {
      *why = "expected key=value, got '" + word + "'";
      return false;
    }
    std::string key = word.substr(0, eq);
    std::string value = word.substr(eq + 1);
    FrameRow& r = s->row;
    bool ok = true;
    if (key == "dur") {
      ok = ParseInt(value, &r.duration);
    } else if (key == "box") {
      ok = ParsePair(value, &r.width, &r.height);
    } else if (key == "off") {
      ok = ParsePair(value, &r.offsetX, &r.offsetY);
      s->hasOffset = ok;
    } else if (key == "anchor") {
      ok = value == "bottom" || value == "center" || value == "top";
      s->anchor = value;
    } else if (key == "speed") {
      ok = ParseInt(value, &r.speed);
    } else if (key == "speedy") {
      ok = ParseInt(value, &r.speedY);
    } else if (key == "life") {
      ok = ParseInt(value, &r.life);
    } else if (key == "hurts") {
      ok = ParseInt(value, &r.hurts);
    } else if (key == "vuln") {
      ok = ParseInt(value, &r.vulnerable);
    } else if (key == "grav") {
      // Parsed just to check it. The row keeps the text as typed, so the table shows the same
      // digits as the source.
      float f;
      ok = ParseFloat(value, &f);
      r.gravity = value;
    } else if (key == "terrain") {
      ok = ParseInt(value, &r.terrain);
    } else if (key == "canvas") {
      ok = ParsePair(value, &s->canvasW, &s->canvasH) && s->canvasW > 0 && s->canvasH > 0 &&
           s->canvasW <= 512 && s->canvasH <= 512;
    } else if (key == "scale") {
      ok = ParseInt(value, &s->scale) && s->scale >= 1 && s->scale <= 8;
    } else {
      *why = "unknown key '" + key + "'";
      return false;
    }
    if (!ok) {
      *why = "bad value in '" + word + "'";
      return false;
    }
  }
  return true;
}

bool Fail(const Line& line, const std::string& why, std::string* error) {
  *error = line.where + ": " + why;
  return false;
}

// Walks the lines once, with anim and frame pointing at the ones currently open. Drawing commands
// are stored rather than run, so their arguments are checked later by DrawCommands.
bool Parse(const std::vector<Line>& lines, Source* src, std::string* error) {
  Settings defaults;
  Settings animDefaults;
  AnimSource* anim = nullptr;
  FrameSource* frame = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    std::string text = Trim(line.text);
    // Applies outside blocks only. Rows of a part or map are consumed by their own loops, so there
    // a row starting with '#' is pixels.
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> w = Words(text);
    if (w.empty()) continue;  // blanks of other kinds (a vertical tab, a form feed)
    const std::string& cmd = w[0];
    std::string why;
    if (cmd == "sprite") {
      if (w.size() < 3 || !ParseInt(w[2], &src->subType))
        return Fail(line, "sprite KIND SUBTYPE [name]", error);
      static const char* kinds[] = {"player", "enemy", "boss", "effect", "item", "systemeffect"};
      if (std::find(std::begin(kinds), std::end(kinds), w[1]) == std::end(kinds))
        return Fail(line, "unknown kind '" + w[1] + "'", error);
      src->kind = w[1];
      src->name.clear();
      for (size_t k = 3; k < w.size(); ++k) src->name += (k > 3 ? " " : "") + w[k];
    } else if (cmd == "picture") {
      if (w.size() != 2) return Fail(line, "picture PATH", error);
      src->picturePath = w[1];
    } else if (cmd == "color") {
      Paint p;
      if (w.size() < 3 || w[1].size() != 1 || !ParseColor(w[2], &p.color) || w[1][0] == Clear)
        return Fail(line, "color CHAR RRGGBB [flat]", error);
      p.flat = w.size() > 3 && w[3] == "flat";
      src->palette[w[1][0]] = p;
    } else if (cmd == "outline") {
      if (w.size() != 2) return Fail(line, "outline RRGGBB|none", error);
      src->outline = w[1] != "none";
      if (src->outline && !ParseColor(w[1], &src->outlineColor))
        return Fail(line, "bad colour", error);
    } else if (cmd == "shade") {
      if (w.size() != 2) return Fail(line, "shade on|off", error);
      src->shade = w[1] == "on";
    } else if (cmd == "set") {
      // Settings hold for what follows: the rest of the animation, or every later one.
      if (!ApplyKeys(w, 1, anim ? &animDefaults : &defaults, &why)) return Fail(line, why, error);
      // The open frame took its copy of the settings when it began, so it has to be changed as
      // well as the animation's defaults.
      if (frame && !ApplyKeys(w, 1, &frame->settings, &why)) return Fail(line, why, error);
    } else if (cmd == "part") {
      if (w.size() != 2) return Fail(line, "part NAME", error);
      std::vector<std::string> rows;
      size_t j = i + 1;
      // Rows are trimmed, so leading spaces are lost and an indent has to be written with '.'
      // characters.
      for (; j < lines.size() && Trim(lines[j].text) != "end"; ++j)
        rows.push_back(Trim(lines[j].text));
      if (j == lines.size()) return Fail(line, "part without end", error);
      src->parts[w[1]] = rows;
      // Leaves i on the "end" line, and the loop's own increment steps past it.
      i = j;
    } else if (cmd == "anim") {
      int n;
      if (w.size() < 2 || !ParseInt(w[1], &n) || n < 0 || n > 63)
        return Fail(line, "anim N (0..63)", error);
      for (const AnimSource& a : src->anims)
        if (a.number == n) return Fail(line, "animation defined twice", error);
      src->anims.push_back(AnimSource{n, {}, {}});
      // push_back may move the animations in memory, so the pointer is taken anew after each one
      // is added.
      anim = &src->anims.back();
      for (size_t k = 2; k < w.size(); ++k) anim->title += (k > 2 ? " " : "") + w[k];
      animDefaults = defaults;
      // Without this, commands placed before the new animation's first frame would be added to the
      // last frame of the previous one.
      frame = nullptr;
    } else if (cmd == "frame") {
      if (!anim) return Fail(line, "frame outside an animation", error);
      anim->frames.push_back(FrameSource{animDefaults, {}, line.where});
      frame = &anim->frames.back();
      if (!ApplyKeys(w, 1, &frame->settings, &why)) return Fail(line, why, error);
    } else {
      // Unknown words land here too. Inside a frame they are stored, and DrawCommands reports them
      // when the frame is drawn.
      if (!frame) return Fail(line, "drawing command outside a frame", error);
      frame->commands.push_back({text, line.where});
      // Map rows are stored behind a "|" that DrawCommands cuts off again. The mark keeps a blank
      // row from being an empty string, on which substr(1) would throw.
      if (cmd == "map") {
        size_t j = i + 1;
        for (; j < lines.size() && Trim(lines[j].text) != "end"; ++j)
          frame->commands.push_back({"|" + Trim(lines[j].text), lines[j].where});
        if (j == lines.size()) return Fail(line, "map without end", error);
        frame->commands.push_back({"end", lines[j].where});
        i = j;
      }
    }
  }
  // Equal emptiness means both are given or neither is, and both cases are refused.
  if (src->kind.empty() == src->picturePath.empty())
    return Fail(lines.empty() ? Line{"", "?"} : lines[0], "needs exactly one of sprite / picture",
                error);
  return true;
}

// Clear counts as a colour, so a shape drawn with '.' erases what lies under it.
bool CheckColor(const Source& src, char c) {
  return c == Clear || src.palette.count(c);
}

// Empty cells and spaces leave what is underneath. A flip mirrors about the widest row, so short
// rows stay aligned: at x = 10 with width 3, the first character lands on 12 and the third on 10.
void DrawRows(Grid& g, const std::vector<std::string>& rows, int x, int y, bool flip) {
  int width = 0;
  for (const std::string& r : rows) width = std::max(width, int(r.size()));
  for (size_t ry = 0; ry < rows.size(); ++ry) {
    for (size_t rx = 0; rx < rows[ry].size(); ++rx) {
      char c = rows[ry][rx];
      if (c == Clear || c == ' ') continue;
      int px = flip ? x + width - 1 - int(rx) : x + int(rx);
      g.Set(px, y + int(ry), c);
    }
  }
}

// Bresenham's integer line, with both end points drawn. From (0,0) to (3,1), err starts at 2 and
// the cells are (0,0), (1,0), (2,1) and (3,1).
void DrawLine(Grid& g, int x0, int y0, int x1, int y1, char c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    g.Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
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

// Callers pass pixel centres. With centre 8 and radius 2 in both directions, row 7 covers columns
// 6 to 9, since 6.5 lies within the curve and 5.5 does not. A radius of zero or less contains
// nothing, which also avoids dividing by zero.
bool InsideOval(float px, float py, float cx, float cy, float rx, float ry) {
  if (rx <= 0 || ry <= 0) return false;
  float dx = (px - cx) / rx, dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1.0f;
}

// Counts the edges crossed to the right of the point, and an odd count means inside. Areas that a
// self-crossing outline covers twice stay empty. Level edges fail the first test, so yj - yi is
// not zero in the division.
bool InsidePolygon(float px, float py, const std::vector<std::pair<float, float>>& pts) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    float xi = pts[i].first, yi = pts[i].second, xj = pts[j].first, yj = pts[j].second;
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Runs the commands in order, later ones painting over earlier ones. done holds the grids of the
// frames already drawn, for "base". On failure g is left half drawn.
bool DrawCommands(const Source& src, const FrameSource& fs,
                  const std::map<std::pair<int, int>, Grid>& done, Grid& g, std::string* error) {
  const std::vector<Line>& cmds = fs.commands;
  for (size_t i = 0; i < cmds.size(); ++i) {
    const Line& line = cmds[i];
    std::vector<std::string> w = Words(line.text);
    const std::string& cmd = w[0];
    auto color = [&](size_t k, char* c) {
      if (k >= w.size() || w[k].size() != 1 || !CheckColor(src, w[k][0])) return false;
      *c = w[k][0];
      return true;
    };
    // Coordinates far outside any canvas are mistakes; they would also make a line endless.
    constexpr int Reach = 4096;
    // The word count must match exactly, so a surplus argument is an error too.
    auto ints = [&](size_t from, size_t count, int* out) {
      if (w.size() != from + count) return false;
      for (size_t k = 0; k < count; ++k)
        if (!ParseInt(w[from + k], &out[k]) || std::abs(out[k]) > Reach) return false;
      return true;
    };
    // The range test is written as a negation so that NaN, which strtof accepts as "nan", fails it
    // as well.
    auto floats = [&](size_t from, size_t count, float* out) {
      if (w.size() != from + count) return false;
      for (size_t k = 0; k < count; ++k)
        if (!ParseFloat(w[from + k], &out[k]) || !(std::fabs(out[k]) <= Reach)) return false;
      return true;
    };
    char c = Clear;
    int v[6];
    float f[6];
    if (cmd == "draw") {
      if (w.size() < 4 || w.size() > 5 || !src.parts.count(w[1]) || !ParseInt(w[2], &v[0]) ||
          !ParseInt(w[3], &v[1]) || (w.size() == 5 && w[4] != "flip"))
        return Fail(line, "draw PART X Y [flip] (known part)", error);
      for (const std::string& row : src.parts.at(w[1]))
        for (char ch : row)
          if (ch != ' ' && !CheckColor(src, ch))
            return Fail(line, std::string("part uses unknown colour '") + ch + "'", error);
      DrawRows(g, src.parts.at(w[1]), v[0], v[1], w.size() == 5);
    } else if (cmd == "map") {
      if (!ints(1, 2, v)) return Fail(line, "map X Y", error);
      std::vector<std::string> rows;
      // Moves the outer index along to the stored "end", which Parse guarantees is there.
      for (++i; i < cmds.size() && cmds[i].text != "end"; ++i) {
        std::string row = cmds[i].text.substr(1);
        for (char ch : row)
          if (ch != ' ' && !CheckColor(src, ch))
            return Fail(cmds[i], std::string("unknown colour '") + ch + "'", error);
        rows.push_back(row);
      }
      DrawRows(g, rows, v[0], v[1], false);
    } else if (cmd == "rect") {
      if (!color(1, &c) || !ints(2, 4, v)) return Fail(line, "rect C X Y W H", error);
      // The far edges are exclusive: X 2 with W 3 fills columns 2, 3 and 4. A width or height of
      // zero or less draws nothing.
      for (int y = v[1]; y < v[1] + v[3]; ++y)
        for (int x = v[0]; x < v[0] + v[2]; ++x) g.Set(x, y, c);
    } else if (cmd == "oval") {
      if (!color(1, &c) || !floats(2, 4, f)) return Fail(line, "oval C CX CY RX RY", error);
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
          if (InsideOval(x + 0.5f, y + 0.5f, f[0], f[1], f[2], f[3])) g.Set(x, y, c);
    } else if (cmd == "ring") {
      if (!color(1, &c) || !floats(2, 5, f)) return Fail(line, "ring C CX CY RX RY T", error);
      // A cell is painted when it is inside the outer oval and outside the one smaller by T. If T
      // reaches a radius, the inner oval contains nothing and the ring comes out solid.
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
          if (InsideOval(x + 0.5f, y + 0.5f, f[0], f[1], f[2], f[3]) &&
              !InsideOval(x + 0.5f, y + 0.5f, f[0], f[1], f[2] - f[4], f[3] - f[4]))
            g.Set(x, y, c);
    } else if (cmd == "line") {
      if (!color(1, &c) || !ints(2, 4, v)) return Fail(line, "line C X0 Y0 X1 Y1", error);
      DrawLine(g, v[0], v[1], v[2], v[3], c);
    } else if (cmd == "dot") {
      if (!color(1, &c) || !ints(2, 2, v)) return Fail(line, "dot C X Y", error);
      g.Set(v[0], v[1], c);
    } else if (cmd == "poly") {
      // Five words are the command, the colour and the least three points that enclose an area.
      if (!color(1, &c) || w.size() < 5) return Fail(line, "poly C X,Y X,Y X,Y ...", error);
      std::vector<std::pair<float, float>> pts;
      for (size_t k = 2; k < w.size(); ++k) {
        size_t comma = w[k].find(',');
        float a, b;
        if (comma == std::string::npos || !ParseFloat(w[k].substr(0, comma), &a) ||
            !ParseFloat(w[k].substr(comma + 1), &b))
          return Fail(line, "bad point '" + w[k] + "'", error);
        pts.push_back({a, b});
      }
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
          if (InsidePolygon(x + 0.5f, y + 0.5f, pts)) g.Set(x, y, c);
    } else if (cmd == "mirror") {
      // Copies the left half onto the right, so at width 16 column 7 goes to 8. The middle column
      // of an odd width stays. Reads and writes touch different halves, so no copy of the grid is
      // needed.
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w / 2; ++x) g.Set(g.w - 1 - x, y, g.Get(x, y));
    } else if (cmd == "flip") {
      // Reading from a copy matters here, since cells in the second half of a row would otherwise
      // take values already overwritten.
      Grid copy = g;
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) g.Set(x, y, copy.Get(g.w - 1 - x, y));
    } else if (cmd == "shift") {
      if (!ints(1, 2, v)) return Fail(line, "shift DX DY", error);
      Grid copy = g;
      // Each cell takes the one DX and DY before it: with "shift 2 0", column 5 gets column 3.
      // Cells whose source is off the canvas become empty.
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) g.Set(x, y, copy.Get(x - v[0], y - v[1]));
    } else if (cmd == "swap") {
      if (w.size() != 3 || w[1].size() != 1 || w[2].size() != 1 || !CheckColor(src, w[2][0]))
        return Fail(line, "swap A B", error);
      // A may be '.', which fills the empty background, and B may be '.', which erases a colour. A
      // character that no cell holds changes nothing.
      for (char& cell : g.cells)
        if (cell == w[1][0]) cell = w[2][0];
    } else if (cmd == "base") {
      // Only frames drawn earlier can be named: lower animation numbers, wherever they stand in
      // the text, or earlier frames of the same animation.
      if (!ints(1, 2, v) || !done.count({v[0], v[1]}))
        return Fail(line, "base ANIM FRAME (drawn before)", error);
      const Grid& other = done.at({v[0], v[1]});
      if (other.w != g.w || other.h != g.h)
        return Fail(line, "base frame has another canvas size", error);
      // Replaces the whole grid, so anything this frame drew before the command is lost.
      g = other;
    } else {
      return Fail(line, "unknown command '" + cmd + "'", error);
    }
  }
  return true;
}

// Moves each colour channel the fraction t of the way to the target. A channel of 100 goes to 143
// towards white at 0.28, and to 76 towards black at 0.24.
std::uint32_t Toward(std::uint32_t c, std::uint32_t target, float t) {
  auto ch = [&](int shift) {
    float a = float((c >> shift) & 255), b = float((target >> shift) & 255);
    return std::uint32_t(std::lround(a + (b - a) * t)) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// The pure key colour must never appear inside a picture.
std::uint32_t NotKey(std::uint32_t c) {
  return (c | 0xFF000000u) == KeyGreen ? Rgb(8, 250, 8) : c;
}

// Resolves colours, lights the top edges and darkens the lower and right edges of the
// silhouette, draws the outline in a one-pixel margin and enlarges to screen pixels.
Image Finish(const Source& src, const Grid& g, int scale) {
  // The margin gives the outline room when the drawing touches the canvas border, so a 16 by 16
  // canvas becomes 18 by 18 before enlarging.
  Image out(g.w + 2, g.h + 2);
  auto opaque = [&](int x, int y) { return g.Get(x, y) != Clear; };
  for (int y = 0; y < g.h; ++y) {
    for (int x = 0; x < g.w; ++x) {
      char c = g.Get(x, y);
      if (c == Clear) continue;
      // at() finds an entry because DrawCommands checks characters against the palette before they
      // reach the grid.
      const Paint& p = src.palette.at(c);
      std::uint32_t color = p.color;
      if (src.shade && !p.flat) {
        // The top edge wins, so a corner open above and to the right is lightened. Left edges keep
        // their colour. Beyond the canvas counts as open, so a drawing cut off by the border is
        // shaded there too.
        if (!opaque(x, y - 1)) {
          color = Toward(color, Rgb(255, 255, 255), 0.28f);
        } else if (!opaque(x, y + 1) || !opaque(x + 1, y)) {
          color = Toward(color, Rgb(0, 0, 0), 0.24f);
        }
      }
      out.Set(x + 1, y + 1, NotKey(color));
    }
  }
  if (src.outline) {
    // Goes over the enlarged picture to reach the margin, but tests the grid, so outline pixels do
    // not spread further. Only the four direct neighbours count, which leaves diagonal corners
    // open, and holes inside the shape are lined as well.
    for (int y = 0; y < out.h; ++y) {
      for (int x = 0; x < out.w; ++x) {
        int gx = x - 1, gy = y - 1;
        if (opaque(gx, gy)) continue;
        if (opaque(gx - 1, gy) || opaque(gx + 1, gy) || opaque(gx, gy - 1) || opaque(gx, gy + 1))
          out.Set(x, y, src.outlineColor);
      }
    }
  }
  return ScaleUp(out, scale);
}

}  // namespace

// out is untouched if reading or parsing fails, but may hold some of the animations if a drawing
// fails.
bool LoadSprite(const std::string& path, Sprite* out, std::string* error) {
  std::vector<Line> lines;
  if (!ReadLines(path, &lines, error, 0)) return false;
  Source src;
  if (!Parse(lines, &src, error)) return false;

  *out = Sprite();
  out->kind = src.kind;
  out->subType = src.subType;
  out->name = src.name;
  out->picturePath = src.picturePath;
  // The text may list animations in any order. Sorting fixes what "base" can refer to and gives
  // callers rising numbers.
  std::sort(src.anims.begin(), src.anims.end(),
            [](const AnimSource& a, const AnimSource& b) { return a.number < b.number; });
  std::map<std::pair<int, int>, Grid> done;
  for (const AnimSource& as : src.anims) {
    if (as.frames.empty() || as.frames.size() > 16) {
      *error = path + ": animation " + std::to_string(as.number) + " needs 1 to 16 frames";
      return false;
    }
    Anim anim;
    anim.number = as.number;
    anim.title = as.title;
    for (size_t fi = 0; fi < as.frames.size(); ++fi) {
      const FrameSource& fs = as.frames[fi];
      const Settings& s = fs.settings;
      Grid g(s.canvasW, s.canvasH);
      if (!DrawCommands(src, fs, done, g, error)) return false;
      // Stored before Finish, so a frame built on this one starts from plain characters and gets
      // its shading and outline worked out afresh.
      done[{as.number, int(fi)}] = g;
      Frame frame;
      frame.image = Finish(src, g, s.scale);
      frame.row = s.row;
      if (!s.hasOffset) {
        // Centred across, and standing on, centred in or hanging from the box as anchored;
        // equal margins keep the box in place when the picture is mirrored.
        frame.row.offsetX = (frame.image.w - s.row.width) / 2;
        // Uses the finished size, margin and scale included. A 36 by 36 picture with a 20 by 30
        // box gets offsetX 8, and offsetY 6 for bottom, 3 for center and 0 for top.
        frame.row.offsetY = s.anchor == "bottom"   ? frame.image.h - s.row.height
                            : s.anchor == "center" ? (frame.image.h - s.row.height) / 2
                                                   : 0;
      }
      anim.frames.push_back(std::move(frame));
    }
    out->anims.push_back(std::move(anim));
  }
  if (out->anims.empty()) {
    *error = path + ": no frames";
    return false;
  }
  return true;
}

}  // namespace sprite
