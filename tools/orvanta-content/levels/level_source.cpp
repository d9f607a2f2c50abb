/*
 * Reads the text sources of the stages and turns each character map into placed blocks, enemies
 * and key holders, then into the text of the layout files. LoadBlockCatalogue and LoadLegend
 * supply the lookups: a map character leads to a recipe, and a recipe with the terrain set of its
 * column leads to a block type. CompileLevel parses one source into a grid, walks it column by
 * column and fills a Layout, stopping at the first error. The three FileText functions only format
 * a finished Layout and do not check it again.
 */
#include "level_source.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace levels {

namespace {

constexpr int TilePixels = 32;  // one map character
constexpr int CellPixels = 8;   // the unit of a block's size
constexpr int MapRows = 23;     // 720 screen pixels, the last row reaching below the edge
constexpr int BandRow = 21;     // from y 672 down the head-up display's black band covers the stage
constexpr int MaxBlocks = 8192;
constexpr int MaxEnemyRows = 1024;

// A '#' ends the line only at the start of a word, so "a#b" stays one word.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string w;
  while (in >> w) {
    if (w[0] == '#') break;  // the rest of the line is a comment
    words.push_back(w);
  }
  return words;
}

// Appends to `lines` and strips a carriage return, so sources with Windows line ends read the
// same.
bool ReadLines(const std::string& path, std::vector<std::string>* lines, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
  }
  return true;
}

// Accepts only a whole word: "12x" and "" fail. Numbers beyond a million either way are refused,
// which leaves room for the pixel sums made later. On failure `value` is left alone.
bool ParseInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < -1000000 || v > 1000000) return false;
  *value = static_cast<int>(v);
  return true;
}

// How one enemy marker of the map becomes a placement row.
struct EnemyKind {
  // The sub-type must be 1 to 63, so this 0 does not survive a successful ParseEnemy.
  int subType = 0;
  // 0 is left and 1 is right; an enemy faces left unless its line says otherwise.
  int facing = 0;
  int spheres = 0;
  bool grouped = false;
  bool respawns = false;
  // Pixels added to the top left corner of the marker's tile.
  int dx = 0;
  int dy = 0;
};

// The parsed source before it becomes blocks: the whole map as one grid of characters with
// the terrain set of every column.
struct Source {
  std::string path;
  // -1 here and 0 in `origin` mean "not given"; ParseSource refuses a source that leaves either
  // so.
  int area = -1;
  std::string name;
  int origin = 0;
  int spare = 16;
  std::vector<int> keys;
  std::map<char, EnemyKind> enemies;
  // There are always MapRows strings, and they stay equally long because each screen adds the same
  // width to all of them.
  std::vector<std::string> rows = std::vector<std::string>(MapRows);
  // Holds one entry per map column, as does `columnScreen`, so a column number indexes the rows
  // and both lists alike.
  std::vector<std::string> columnSet;
  std::vector<int> columnScreen;
};

// Returns false so that callers can set the message and leave in one statement.
bool Fail(const std::string& path, int line, const std::string& what, std::string* error) {
  *error = path + ":" + std::to_string(line) + ": " + what;
  return false;
}

bool ParseEnemy(const Source& s, int line, const std::vector<std::string>& w, EnemyKind* kind,
                std::string* error) {
  // enemy <letter> <sub-type> [left|right] [spheres=N] [group] [respawn] [dx=N] [dy=N]
  if (w.size() < 3 || !ParseInt(w[2], &kind->subType) || kind->subType <= 0 || kind->subType > 63) {
    return Fail(s.path, line, "enemy needs a letter and a sub-type 1..63", error);
  }
  for (size_t i = 3; i < w.size(); ++i) {
    const std::string& opt = w[i];
    int value = 0;
    if (opt == "left") {
      kind->facing = 0;
    } else if (opt == "right") {
      kind->facing = 1;
    } else if (opt == "group") {
      kind->grouped = true;
    } else if (opt == "respawn") {
      kind->respawns = true;
    } else if (opt.rfind("spheres=", 0) == 0 && ParseInt(opt.substr(8), &value) && value >= 0) {
      kind->spheres = value;
    } else if (opt.rfind("dx=", 0) == 0 && ParseInt(opt.substr(3), &value)) {
      kind->dx = value;
    } else if (opt.rfind("dy=", 0) == 0 && ParseInt(opt.substr(3), &value)) {
      kind->dy = value;
    } else {
      return Fail(s.path, line, "unknown enemy option '" + opt + "'", error);
    }
  }
  return true;
}

// Reads the source line by line, with the key word first. A line whose values are wrong matches no
// branch and reaches the general failure at the end of the loop, so "area 12" is reported as
// unreadable. Missing lines are checked after the loop because the order of most lines is free.
bool ParseSource(const std::string& path, Source* s, std::string* error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, &lines, error)) return false;
  s->path = path;
  std::string set;
  int screens = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    int line = static_cast<int>(i) + 1;
    std::vector<std::string> w = Words(lines[i]);
    if (w.empty()) continue;
    const std::string& key = w[0];
    if (key == "area" && w.size() == 2 && ParseInt(w[1], &s->area) && s->area >= 0 &&
        s->area <= 9) {
      continue;
    }
    if (key == "name") {
      // The name is cut from the raw line, not from the words, so inner spaces and a '#' are kept.
      std::string rest = lines[i].substr(lines[i].find("name") + 4);
      rest.erase(0, rest.find_first_not_of(" \t"));
      s->name = rest;
      continue;
    }
    if (key == "origin" && w.size() == 2 && ParseInt(w[1], &s->origin) && s->origin > 0) continue;
    if (key == "spare" && w.size() == 2 && ParseInt(w[1], &s->spare) && s->spare >= 0) continue;
    if (key == "keys") {
      for (size_t k = 1; k < w.size(); ++k) {
        int key = 0;
        if (!ParseInt(w[k], &key) || key < 0 || key > 31) {
          return Fail(path, line, "key numbers are 0..31", error);
        }
        // Several `keys` lines add up; their order matters because CompileLevel hands the numbers
        // out to the K markers in turn.
        s->keys.push_back(key);
      }
      continue;
    }
    if (key == "enemy") {
      if (w.size() < 2 || w[1].size() != 1 || w[1][0] < 'a' || w[1][0] > 'z') {
        return Fail(path, line, "an enemy is marked by one lower-case letter", error);
      }
      EnemyKind kind;
      if (!ParseEnemy(*s, line, w, &kind, error)) return false;
      if (!s->enemies.emplace(w[1][0], kind).second) {
        return Fail(path, line, "enemy letter '" + w[1] + "' given twice", error);
      }
      continue;
    }
    if (key == "set" && w.size() == 2) {
      // The set stays in force for the screens below until another `set` line replaces it.
      set = w[1];
      continue;
    }
    if (key == "screen") {
      if (set.empty()) return Fail(path, line, "a screen needs a terrain set first", error);
      // The last map line is i + 23 and must exist: a `screen` at index 10 needs index 33, so at
      // least 34 lines.
      if (i + MapRows >= lines.size()) return Fail(path, line, "a screen has 23 rows", error);
      size_t width = 0;
      // The longest line sets the width of the screen. Shorter ones are filled with '.', so
      // trailing blanks can be left out of the source.
      for (int r = 0; r < MapRows; ++r) width = std::max(width, lines[i + 1 + r].size());
      for (int r = 0; r < MapRows; ++r) {
        std::string row = lines[i + 1 + r];
        row.resize(width, '.');
        std::replace(row.begin(), row.end(), ' ', '.');
        // Each screen is joined to the right of the ones before it, giving one wide map in which
        // pieces can be matched across screen borders.
        s->rows[r] += row;
      }
      s->columnSet.insert(s->columnSet.end(), width, set);
      s->columnScreen.insert(s->columnScreen.end(), width, screens);
      ++screens;
      // Skips the map lines, which must not be read as key words; the loop's own step then moves
      // to the line after them.
      i += MapRows;
      continue;
    }
    return Fail(path, line, "cannot read '" + lines[i] + "'", error);
  }
  if (s->area < 0) return Fail(path, 1, "no 'area N' line", error);
  if (s->origin <= 0) return Fail(path, 1, "no 'origin X' line", error);
  if (screens == 0) return Fail(path, 1, "no screen", error);
  return true;
}

// Kinds of neighbour that count as the same earth when a ground tile picks its piece.
bool IsEarth(const Legend& legend, char c) {
  auto it = legend.find(c);
  if (it == legend.end()) return false;
  const std::string& r = it->second.recipe;
  return r == "ground" || r == "wall" || r == "gem";
}

// The recipe a shaped tile takes from its neighbours.
std::string ShapedRecipe(const Source& s, const Legend& legend, int col, int row,
                         const std::string& recipe) {
  int width = static_cast<int>(s.rows[0].size());
  auto at = [&](int c, int r) -> char {
    // The zero character matches no ledge tile, so a ledge ends at the map's edge, while the earth
    // test below treats the outside as more earth.
    if (r < 0 || r >= MapRows || c < 0 || c >= width) return '\0';
    return s.rows[r][c];
  };
  // Beyond the map's edges the earth goes on, so no grass grows along them.
  auto earth = [&](int c, int r) {
    if (r < 0 || r >= MapRows || c < 0 || c >= width) return true;
    return IsEarth(legend, at(c, r));
  };
  if (recipe == "ledge") {
    char self = at(col, row);
    // Ledges are joined by their own character, so two different ledge characters side by side
    // each get their end pieces. A single tile has no neighbour on either side and stays "ledge".
    bool left = at(col - 1, row) == self, right = at(col + 1, row) == self;
    if (!left && right) return "ledgeleft";
    if (left && !right) return "ledgeright";
    return "ledge";
  }
  // Earth above is tested first, so the side neighbours matter only for tiles with open space over
  // them.
  if (earth(col, row - 1)) return earth(col, row + 1) ? "fill" : "under";
  bool left = earth(col - 1, row), right = earth(col + 1, row);
  if (!left && right) return "topleft";
  if (left && !right) return "topright";
  return "top";
}

// Marks which 8-pixel cells are taken by solid pieces; a map tile is 4 by 4 of them.
struct Occupancy {
  int width = 0;  // in 8-pixel cells
  std::vector<char> solid;
  // Tests and marks in one pass, so after a false result some cells are already marked. The caller
  // must give up the level then, as CompileLevel does.
  bool TakeSolid(int x, int y, int w, int h) {
    for (int cy = y; cy < y + h; ++cy) {
      for (int cx = x; cx < x + w; ++cx) {
        // Cells outside the map are passed over, which keeps the index below inside `solid`.
        if (cx < 0 || cx >= width || cy < 0 || cy >= MapRows * 4) continue;
        char& c = solid[static_cast<size_t>(cy) * width + cx];
        if (c) return false;
        c = 1;
      }
    }
    return true;
  }
};

}  // namespace

// Tries the exact set, then the set "stone", then a recipe that just one kind uses. The result
// points into `kinds`, so it is valid only as long as the catalogue is.
const BlockKind* BlockCatalogue::Find(const std::string& recipe, const std::string& set) const {
  auto find = [&](const std::string& r, const std::string& st) -> const BlockKind* {
    for (const BlockKind& k : kinds) {
      if (k.recipe == r && k.set == st) return &k;
    }
    return nullptr;
  };
  auto only = [&](const std::string& r) -> const BlockKind* {
    const BlockKind* found = nullptr;
    for (const BlockKind& k : kinds) {
      if (k.recipe != r) continue;
      // A second match makes the choice ambiguous, so nothing is returned rather than the first
      // one found.
      if (found) return nullptr;
      found = &k;
    }
    return found;
  };
  if (const BlockKind* k = find(recipe, set)) return k;
  if (const BlockKind* k = find(recipe, "stone")) return k;
  if (const BlockKind* k = only(recipe)) return k;
  // A set without end pieces for its ledges uses the middle piece throughout.
  if (recipe == "ledgeleft" || recipe == "ledgeright") return Find("ledge", set);
  return nullptr;
}

// Returns the first kind with that number, or null if there is none.
const BlockKind* BlockCatalogue::ByType(int type) const {
  for (const BlockKind& k : kinds) {
    if (k.type == type) return &k;
  }
  return nullptr;
}

// Follows two flags through the file: a [types] heading opens the section and a "rows:" line
// inside it starts the rows. Kinds are added to `out` without clearing it, so it should come in
// empty.
bool LoadBlockCatalogue(const std::string& path, BlockCatalogue* out, std::string* error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, &lines, error)) return false;
  bool inTypes = false, inRows = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    if (!text.empty() && text[0] == '[') {
      // Any other heading closes the section, and the match is exact, so "[types] " with a
      // trailing blank does not open it.
      inTypes = text == "[types]";
      inRows = false;
      continue;
    }
    if (!inTypes) continue;
    std::vector<std::string> w = Words(text);
    if (!inRows) {
      inRows = !w.empty() && w[0] == "rows:";
      continue;
    }
    // Only a truly empty line ends the rows; a line holding just a comment or blanks is skipped by
    // the next test.
    if (text.empty()) break;  // the rows end at the first blank line
    if (w.empty()) continue;
    BlockKind k;
    int solid = 0;
    // A row is type number, name, cells wide, cells high, solid flag and recipe, with the terrain
    // set as an optional seventh word.
    if (w.size() < 6 || !ParseInt(w[0], &k.type) || !ParseInt(w[2], &k.cells) ||
        !ParseInt(w[3], &k.cellsY) || !ParseInt(w[4], &solid)) {
      return Fail(path, static_cast<int>(i) + 1, "cannot read block type row", error);
    }
    k.name = w[1];
    k.solid = solid != 0;
    k.recipe = w[5];
    if (w.size() > 6) k.set = w[6];
    out->kinds.push_back(k);
  }
  if (out->kinds.empty()) return Fail(path, 1, "no [types] rows", error);
  return true;
}

// Each entry maps one character to a recipe and an optional speed. Entries are added to what `out`
// already holds, and a repeated character is an error.
bool LoadLegend(const std::string& path, Legend* out, std::string* error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, &lines, error)) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    int line = static_cast<int>(i) + 1;
    // tile <character> <recipe> [speed=N]   -- the character may itself be '#'
    std::istringstream in(lines[i]);
    std::string tile, ch;
    if (!(in >> tile) || tile[0] == '#') continue;
    std::string rest;
    // The character is read straight from the stream, and only the text after it goes through
    // Words, which would take a '#' tile for a comment.
    std::getline(in >> ch, rest);
    std::vector<std::string> w = Words(rest);
    if (tile != "tile" || ch.size() != 1 || w.empty()) {
      return Fail(path, line, "expected 'tile <character> <recipe> [speed=N]'", error);
    }
    char c = ch[0];
    // CompileLevel handles these characters before it looks in the legend, so an entry for one of
    // them would never be used.
    if (c == '.' || c == 'K' || (c >= 'a' && c <= 'z')) {
      return Fail(path, line, "'" + ch + "' is kept for empty space, key holders and enemies",
                  error);
    }
    LegendEntry e;
    e.recipe = w[0];
    for (size_t k = 1; k < w.size(); ++k) {
      int value = 0;
      if (w[k].rfind("speed=", 0) == 0 && ParseInt(w[k].substr(6), &value)) {
        e.moveSpeed = value;
      } else {
        return Fail(path, line, "unknown option '" + w[k] + "'", error);
      }
    }
    if (!out->emplace(c, e).second) return Fail(path, line, "character given twice", error);
  }
  return true;
}

// Walks the parsed map column by column and from top to bottom within a column. That order numbers
// the enemy groups, matches keys to holders and sets the order of the blocks in the file. On an
// error found during the walk `out` stays partly filled, so use it only after a true result.
bool CompileLevel(const std::string& path, const BlockCatalogue& catalogue, const Legend& legend,
                  Layout* out, std::string* error) {
  Source s;
  if (!ParseSource(path, &s, error)) return false;
  *out = Layout{};
  out->area = s.area;
  out->name = s.name;
  out->spareRecords = s.spare;

  int width = static_cast<int>(s.rows[0].size());
  Occupancy occupied;
  occupied.width = width * 4;
  occupied.solid.assign(static_cast<size_t>(occupied.width) * MapRows * 4, 0);
  // Cells a big piece covers must be left empty in the map, so what one sees is what one gets.
  std::vector<std::vector<char>> covered(MapRows, std::vector<char>(width, 0));

  std::vector<PlacedItem> holders;
  std::map<std::pair<int, char>, int> groups;  // (screen, letter) -> group number
  for (int col = 0; col < width; ++col) {
    for (int row = 0; row < MapRows; ++row) {
      char c = s.rows[row][col];
      // A tile's place in the world: with an origin of 320, column 5 and row 2 give x 480 and y
      // 64.
      int x = s.origin + col * TilePixels, y = row * TilePixels;
      auto where = [&]() {
        return "column " + std::to_string(col) + " (world x " + std::to_string(x) + "), row " +
               std::to_string(row);
      };
      if (c == '.') continue;
      if (covered[row][col]) {
        *error = path + ": " + where() + " lies under a bigger piece and must be '.'";
        return false;
      }
      if (c == 'K') {
        // The key number is still 0 here; it is filled in after the walk, when the number of
        // holders is known.
        holders.push_back({x, y, 0, 0, 0});
        continue;
      }
      if (c >= 'a' && c <= 'z') {
        auto it = s.enemies.find(c);
        if (it == s.enemies.end()) {
          *error = path + ": " + where() + ": enemy letter '" + std::string(1, c) + "' has no line";
          return false;
        }
        const EnemyKind& k = it->second;
        PlacedEnemy e{x + k.dx, y + k.dy, k.subType, k.facing, k.spheres, 0, k.respawns ? 1 : 0};
        if (k.grouped) {
          // The same letter forms a separate group on each screen, so the key holds both.
          auto key = std::make_pair(s.columnScreen[col], c);
          auto g = groups.find(key);
          // Groups are numbered from 1 as they are first met, because 0 in a row means the enemy
          // belongs to none.
          if (g == groups.end()) g = groups.emplace(key, static_cast<int>(groups.size()) + 1).first;
          e.group = g->second;
        }
        out->enemies.push_back(e);
        continue;
      }
      auto entry = legend.find(c);
      if (entry == legend.end()) {
        *error = path + ": " + where() + ": '" + std::string(1, c) + "' is not in the legend";
        return false;
      }
      std::string recipe = entry->second.recipe;
      // Earth under earth behind the display band is neither seen nor reached: it would only
      // lengthen every terrain probe's scan.
      if (recipe == "ground" && row >= BandRow && IsEarth(legend, s.rows[row - 1][col])) continue;
      if (recipe == "ground" || recipe == "ledge") {
        // Other recipes are used as the legend gives them; only ground and ledges depend on their
        // neighbours.
        recipe = ShapedRecipe(s, legend, col, row, recipe);
      }
      // The set comes from the tile's column, so two screens can draw the same character with
      // different terrain.
      const BlockKind* kind = catalogue.Find(recipe, s.columnSet[col]);
      if (!kind) {
        *error = path + ": " + where() + ": no block type for '" + recipe + "' in set " +
                 s.columnSet[col];
        return false;
      }
      int w = kind->cells * CellPixels, h = kind->cellsY * CellPixels;
      // Tall pieces stand on the bottom of their tile; the others hang from its top.
      if (h > TilePixels) y += TilePixels - h;
      // Rounded up to whole tiles: 5 cells are 40 pixels and take 2 tiles in width.
      int tilesW = (w + TilePixels - 1) / TilePixels, tilesH = (h + TilePixels - 1) / TilePixels;
      int topRow = y / TilePixels;
      // Must come before the loop below, which indexes the map without checks. A 48-pixel piece in
      // row 0 would start at y -16 and is refused here.
      if (y < 0 || col + tilesW > width) {
        *error = path + ": " + where() + ": the piece reaches past the map";
        return false;
      }
      for (int r = topRow; r < topRow + tilesH; ++r) {
        for (int cc = col; cc < col + tilesW; ++cc) {
          if (r == row && cc == col) continue;
          // The piece's own marker is the only tile it touches that may be filled. This covers
          // tiles above a tall piece too, which the walk has already passed.
          if (s.rows[r][cc] != '.') {
            *error = path + ": " + where() + ": the piece needs '.' at column " +
                     std::to_string(cc) + ", row " + std::to_string(r);
            return false;
          }
          covered[r][cc] = 1;
        }
      }
      // Pieces that are not solid claim no cells. Both y and the sizes are multiples of 8 pixels,
      // so the division is exact: y 144 is cell row 18.
      if (kind->solid && !occupied.TakeSolid(col * 4, y / CellPixels, kind->cells, kind->cellsY)) {
        *error = path + ": " + where() + ": overlaps another solid piece";
        return false;
      }
      out->blocks.push_back({x, y, kind->type, kind->cells, kind->cellsY, entry->second.moveSpeed});
    }
  }

  // Checked before the pairing below, which uses one index for both lists.
  if (holders.size() != s.keys.size()) {
    *error = path + ": " + std::to_string(holders.size()) + " key holders (K) for " +
             std::to_string(s.keys.size()) + " keys";
    return false;
  }
  for (size_t i = 0; i < holders.size(); ++i) {
    // Holders are in walk order, from left to right and top to bottom within a column: with "keys
    // 3 1" the leftmost K gets key 3 and the next one key 1.
    holders[i].key = s.keys[i];
    out->keyHolders.push_back(holders[i]);
  }
  // Sorted by key only after the pairing; sorting earlier would change which holder gets which
  // number.
  std::sort(out->keyHolders.begin(), out->keyHolders.end(),
            [](const PlacedItem& a, const PlacedItem& b) { return a.key < b.key; });

  // Spare records count towards the limit: with 16 of them a level can have 8176 blocks.
  if (out->spareRecords + static_cast<int>(out->blocks.size()) > MaxBlocks) {
    *error = path + ": " + std::to_string(out->blocks.size()) + " blocks and " +
             std::to_string(out->spareRecords) + " spare records exceed " +
             std::to_string(MaxBlocks);
    return false;
  }
  if (static_cast<int>(out->enemies.size()) > MaxEnemyRows) {
    *error = path + ": more than " + std::to_string(MaxEnemyRows) + " enemies";
    return false;
  }
  return true;
}

// Starts with three heading lines, which a reader has to skip. Each block row has ten columns, and
// the unused ones are written as 0 to keep the count right.
std::string BlockFileText(const Layout& layout) {
  std::ostringstream out;
  out << "Block positions of area " << layout.area << ": " << layout.name << "\n";
  out << "world x,y,type,cells wide,cells high,,,,carry speed,\n";
  out << "compiled from content/levels; edit the level source, not this file\n";
  // The "/" lines come before the blocks and take the first row numbers in layout mode, so with 16
  // of them the first block is record 16.
  for (int i = 0; i < layout.spareRecords; ++i) out << "/ free record for an installed block\n";
  for (const PlacedBlock& b : layout.blocks) {
    out << b.x << ',' << b.y << ',' << b.type << ',' << b.cells << ',' << b.cellsY << ",0,0,0,"
        << b.moveSpeed << ",0\n";
  }
  return out.str();
}

std::string EnemyFileText(const Layout& layout) {
  std::ostringstream out;
  out << "Enemy placements of area " << layout.area << ": " << layout.name << "\n";
  out << "world x,y,sub-type,facing,spheres,group,respawns\n";
  out << "compiled from content/levels; edit the level source, not this file\n";
  // Sorts a copy, since the layout is const. A `dx` can move an enemy out of column order: with an
  // origin of 320 a marker in column 3 and dx=-64 lands at 352, left of column 2 at 384.
  std::vector<PlacedEnemy> rows = layout.enemies;
  // The stable sort keeps enemies with equal x in their map order, so the file does not change
  // from build to build.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const PlacedEnemy& a, const PlacedEnemy& b) { return a.x < b.x; });
  for (const PlacedEnemy& e : rows) {
    out << e.x << ',' << e.y << ',' << e.subType << ',' << e.facing << ',' << e.spheres << ','
        << e.group << ',' << e.respawns << '\n';
  }
  return out.str();
}

// The row number has to equal the key number, so gaps between keys are filled: keys 1 and 3 give
// rows 0 to 3, with filler in rows 0 and 2.
std::string ItemFileText(const Layout& layout) {
  std::ostringstream out;
  out << "Item placements of area " << layout.area << ": " << layout.name << "\n";
  out << "world x,y,sub-type,facing,key,,\n";
  out << "compiled from content/levels; edit the level source, not this file\n";
  // Without holders this stays -1, the loop does not run, and only the closing row is written.
  int lastKey = -1;
  for (const PlacedItem& k : layout.keyHolders) lastKey = std::max(lastKey, k.key);
  for (int row = 0; row <= lastKey; ++row) {
    auto own = std::find_if(layout.keyHolders.begin(), layout.keyHolders.end(),
                            [&](const PlacedItem& k) { return k.key == row; });
    // Filler rows take the x of the first block. In a compiled layout that is at least the origin,
    // which is above 0, so a filler row cannot look like the closing row of zeros.
    PlacedItem item = own != layout.keyHolders.end()
                          ? *own
                          : PlacedItem{layout.blocks.empty() ? 1 : layout.blocks.front().x,
                                       StandInY, StandInItem, 0, row};
    out << item.x << ',' << item.y << ',' << item.subType << ',' << item.param << ',' << item.key
        << ",0,0\n";
  }
  // A row of zeros ends the item pass, so rows a longer file of another area left behind are
  // never placed here.
  out << "0,0,0,0,0,0,0\n";
  return out.str();
}

}  // namespace levels
