// The level sources of content/levels: a map of 32-pixel tiles per area, drawn in text with a
// legend, enemies and key holders marked in the map, compiled to the rows of the three layout
// files the game reads at stage set-up.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace levels {

// One block type of the terrain art (content/screens/blocks.txt): its size in 8-pixel cells,
// whether it stops actors, and the recipe and terrain set that describe what it is.
struct BlockKind {
  int type = 0;
  std::string name;
  int cells = 0;
  int cellsY = 0;
  bool solid = false;
  std::string recipe;
  std::string set;
};

struct BlockCatalogue {
  std::vector<BlockKind> kinds;
  // The type of `recipe` in `set`; falls back to the one type of that recipe when the set has
  // none of its own. Null when there is none or the choice is ambiguous.
  const BlockKind* Find(const std::string& recipe, const std::string& set) const;
  const BlockKind* ByType(int type) const;
};

bool LoadBlockCatalogue(const std::string& path, BlockCatalogue* out, std::string* error);

// What one map character stands for (content/levels/legend.txt).
struct LegendEntry {
  std::string recipe;  // "ground" and "ledge" are shaped from their neighbours
  int moveSpeed = 0;   // carries a player standing on it (conveyors, slippery crystal)
};
using Legend = std::map<char, LegendEntry>;

bool LoadLegend(const std::string& path, Legend* out, std::string* error);

// Rows of the three layout files, in world coordinates as the files hold them.
struct PlacedBlock {
  int x = 0;
  int y = 0;
  int type = 0;
  int cells = 0;
  int cellsY = 0;
  int moveSpeed = 0;
};

struct PlacedEnemy {
  int x = 0;
  int y = 0;
  int subType = 0;
  int facing = 0;
  int spheres = 0;
  int group = 0;
  int respawns = 0;
};

struct PlacedItem {
  int x = 0;
  int y = 0;
  int subType = 0;
  int param = 0;
  int key = 0;
};

struct Layout {
  int area = -1;
  std::string name;
  int spareRecords = 0;  // empty block records ahead of the terrain, free for installed blocks
  std::vector<PlacedBlock> blocks;
  std::vector<PlacedEnemy> enemies;
  std::vector<PlacedItem> keyHolders;  // one per key of the area, in key order
};

// Compiles one level source. Errors name the file and line.
bool CompileLevel(const std::string& path, const BlockCatalogue& catalogue, const Legend& legend,
                  Layout* out, std::string* error);

// The three files, exactly as the stage set-up reads them: three header lines, then one row
// per record. Item rows are numbered by key, so a key's "taken" mark, which the game keeps per
// row number across areas, never hides the key of another area.
std::string BlockFileText(const Layout& layout);
std::string EnemyFileText(const Layout& layout);
std::string ItemFileText(const Layout& layout);

// Item sub-type of the stand-ins that fill the item rows of other areas' keys: no picture, no
// size, never touched.
constexpr int StandInItem = 2;
// Where the stand-ins wait: far above the screen, where nothing reaches them.
constexpr int StandInY = -4096;

}  // namespace levels
