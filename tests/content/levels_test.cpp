// The ten stage layouts of our content pack, compiled from content/levels and read back the
// way the stage set-up reads them: can each field be finished, from its start and from its
// restart points, without a trap to fall into; is every start and the gate on solid ground;
// are the keys, enemies and arenas what the game needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "data/anime_tables.h"
#include "state/stage_globals.h"
#include "support/test_support.h"
#include "world/actor_pool.h"
#include "world/placements.h"

// The level compiler is part of the content tool, not of the game library; the route model is
// shared with the end-to-end scripts. Both are built into this suite.
#include "../../tools/orvanta-content/levels/level_build.cpp"
#include "../../tools/orvanta-content/levels/level_source.cpp"
#include "e2e/levels/route_sim.cpp"

namespace {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 720;

// What each field's stage set-up and stage frame take as given.
struct Field {
  float startScroll[3];  // by restart point; 0 = none
  int scrollLeft, scrollRight, lightUpX, gateX, gateY, startY;
};
const Field Fields[5] = {
    {{767, 16383, 0}, 750, 24928, 8576, 26080, 192, 320},
    {{553, 15499, 0}, 552, 24990, 9024, 26080, 192, 512},
    {{767, 16159, 0}, 750, 26912, 9184, 27808, 128, 320},
    {{767, 16479, 0}, 750, 25728, 8832, 26560, 520, 320},
    {{767, 17311, 27647}, 750, 37824, 10080, 38816, 512, 64},
};
constexpr float PlayerEntryX = 562;  // screen x where the girl appears after the intro
constexpr int ArenaScroll = 767;
constexpr float ArenaPlayerX = 200, ArenaBossX = ScreenWidth - 240, ArenaY = 512;

// Sizes of our art that the layouts must fit: the gate and a key holder.
constexpr float GateW = 64, GateH = 120;
constexpr float HolderW = 28, HolderH = 24;

// Enemy sub-types that only other actors create; a layout never places them.
const std::set<int> NotPlaced = {9, 14, 18, 20, 26, 28, 46, 48, 52, 57};
constexpr int LastEnemySubType = 57;

std::string ContentDir() {
  return std::string(ORVANTA_SOURCE_DIR) + "/content";
}

struct Compiled {
  std::string error;
  std::vector<levels::Layout> layouts;
  levels::BlockCatalogue catalogue;
};

const Compiled& Levels() {
  static const Compiled compiled = [] {
    Compiled c;
    std::string error;
    if (!levels::LoadBlockCatalogue(ContentDir() + "/screens/blocks.txt", &c.catalogue, &error) ||
        !CompileLevels(ContentDir(), &c.layouts, &error)) {
      c.error = error;
    }
    return c;
  }();
  return compiled;
}

const levels::Layout* Area(int area) {
  for (const levels::Layout& l : Levels().layouts) {
    if (l.area == area) return &l;
  }
  return nullptr;
}

std::vector<route::SolidBlock> SolidBlocks(const levels::Layout& layout) {
  std::vector<route::SolidBlock> solid;
  for (const levels::PlacedBlock& b : layout.blocks) {
    const levels::BlockKind* kind = Levels().catalogue.ByType(b.type);
    if (!kind || !kind->solid) continue;
    route::Rect r{static_cast<float>(b.x), static_cast<float>(b.y),
                  static_cast<float>(b.x + 8 * b.cells), static_cast<float>(b.y + 8 * b.cellsY)};
    solid.push_back({r, kind->recipe == "slippery"});
  }
  return solid;
}

std::string Where(const route::Spot& s) {
  return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
}

std::string List(const std::vector<route::Spot>& spots) {
  std::string text;
  for (size_t i = 0; i < spots.size() && i < 8; ++i) text += " " + Where(spots[i]);
  if (spots.size() > 8) text += " ... (" + std::to_string(spots.size()) + ")";
  return text;
}

// The top of the first solid block below (x .. x + w, from y down), or a large number.
float GroundBelow(const levels::Layout& layout, float x, float w, float y) {
  float best = 1e9f;
  for (const route::SolidBlock& b : SolidBlocks(layout)) {
    if (b.box.right <= x || b.box.left >= x + w || b.box.top < y) continue;
    best = std::min(best, b.box.top);
  }
  return best;
}

route::Rect GateBox(int area) {
  const Field& f = Fields[area];
  return {static_cast<float>(f.gateX), static_cast<float>(f.gateY), f.gateX + GateW,
          f.gateY + GateH};
}

// Where a key holder comes to rest: it falls from its place onto the ground below.
route::Rect HolderBox(const levels::Layout& layout, const levels::PlacedItem& k) {
  float x = static_cast<float>(k.x);
  float ground = GroundBelow(layout, x, HolderW, static_cast<float>(k.y) + HolderH);
  return {x, ground - HolderH, x + HolderW, ground};
}

// The search from one start of a field, towards its gate and its key holders; searched once and
// shared by the tests.
const route::Reach& FieldReach(int area, int restart) {
  static std::map<std::pair<int, int>, route::Reach> done;
  auto it = done.find({area, restart});
  if (it != done.end()) return it->second;
  const levels::Layout& layout = *Area(area);
  std::vector<route::Rect> goals{GateBox(area)};
  for (const levels::PlacedItem& k : layout.keyHolders) goals.push_back(HolderBox(layout, k));
  route::Reach r = route::Explore(route::Terrain(SolidBlocks(layout)), route::Stats{},
                                  Fields[area].startScroll[restart] + PlayerEntryX,
                                  static_cast<float>(Fields[area].startY), goals);
  return done.emplace(std::make_pair(area, restart), std::move(r)).first->second;
}

class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Levels().error, ""); }
};

TEST_F(LevelsTest, EveryAreaHasOneLayout) {
  std::vector<int> areas;
  for (const levels::Layout& l : Levels().layouts) areas.push_back(l.area);
  EXPECT_EQ(areas, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A broken level source is refused with its file and line, never half compiled.
TEST_F(LevelsTest, BrokenSourcesAreRefusedWithWhereAndWhy) {
  std::string ground(40, '#');
  auto screen = [&](const std::string& row19) {
    std::string map;
    for (int r = 0; r < 23; ++r) map += (r == 19 ? row19 : r > 19 ? ground : "") + "\n";
    return map;
  };
  std::string head = "area 3\norigin 736\nset stone\n";
  struct Case {
    const char* why;
    std::string source;
    const char* says;
  };
  const Case cases[] = {
      {"screen cut short", head + "screen\n....\n", "23 rows"},
      {"unknown character", head + "screen\n" + screen("..$..."), "not in the legend"},
      {"enemy letter without its line", head + "screen\n" + screen("..q..."), "has no line"},
      {"keys and holders disagree", "keys 1 2\n" + head + "screen\n" + screen("..K..."),
       "1 key holders (K) for 2 keys"},
      {"a big piece over another tile", head + "screen\n" + screen("..O#.."), "needs '.'"},
      {"no area", "origin 736\nset stone\nscreen\n" + screen(""), "no 'area N' line"},
      {"a screen before any set", "area 3\norigin 736\nscreen\n" + screen(""), "terrain set"},
      {"an unknown option", "enemy a 5 sideways\n" + head, "unknown enemy option"},
  };
  ScratchDir dir;
  levels::Legend legend;
  std::string error;
  ASSERT_TRUE(levels::LoadLegend(ContentDir() + "/levels/legend.txt", &legend, &error)) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    dir.Write("broken.level", c.source);
    levels::Layout layout;
    error.clear();
    EXPECT_FALSE(levels::CompileLevel(dir.Path() + "/broken.level", Levels().catalogue, legend,
                                      &layout, &error));
    EXPECT_NE(error.find("broken.level"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The files as the stage set-up reads them: the spare records come first and are empty, every
// block lands where the source put it, the enemy rows are all there, and each key sits in the
// item row of its own number, ended by a row of zeros.
TEST_F(LevelsTest, LayoutsReadBackAsTheStageSetUpReadsThem) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(BuildLevels(ContentDir(), dir.Path(), &error)) << error;
  std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
  for (const levels::BlockKind& k : Levels().catalogue.kinds) {
    BlockAnimeTable[k.type][0].Solid = k.solid ? 1 : 0;
  }
  for (const levels::Layout& layout : Levels().layouts) {
    SCOPED_TRACE("area " + std::to_string(layout.area));
    Erea = layout.area;
    ScrollX = layout.area < 5 ? Fields[layout.area].startScroll[0] : ArenaScroll;
    // What a longer item file of another area would have left behind.
    for (ItemRow& row : ItemPlacement) row = ItemRow{999, 99, 0, 0, 0, 0};
    std::memset(EnemyPlacement, 0, sizeof EnemyPlacement);
    for (int b = 0; b < MaxBlocks; ++b) BlockTable[b] = Block{};
    BlockCount = 0;
    LoadStageFile(0);
    LoadStageFile(1);
    LoadStageFile(2);

    ASSERT_EQ(BlockCount, layout.spareRecords + static_cast<int>(layout.blocks.size()));
    for (int b = 0; b < layout.spareRecords; ++b) {
      EXPECT_EQ(BlockTable[b].Visible + BlockTable[b].Solid, 0) << "record " << b;
    }
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
      const levels::PlacedBlock& want = layout.blocks[i];
      const Block& got = BlockTable[layout.spareRecords + i];
      const levels::BlockKind* kind = Levels().catalogue.ByType(want.type);
      ASSERT_NE(kind, nullptr);
      EXPECT_EQ(got.Left + ScrollX, static_cast<float>(want.x)) << "block " << i;
      EXPECT_EQ(got.Top, static_cast<float>(want.y));
      EXPECT_EQ(got.Right - got.Left, 8.0f * kind->cells);
      EXPECT_EQ(got.Bottom - got.Top, 8.0f * kind->cellsY);
      EXPECT_EQ(got.Type, want.type);
      EXPECT_EQ(got.Visible, 1);
      EXPECT_EQ(got.Solid, kind->solid ? 1 : 0);
      EXPECT_EQ(got.Installed, want.type == 14 ? 1 : 0);
      EXPECT_EQ(got.MoveSpeed, static_cast<float>(want.moveSpeed));
    }

    int rows = 0;
    while (rows < EnemyRows && EnemyPlacement[rows].SubType != 0) ++rows;
    EXPECT_EQ(rows, static_cast<int>(layout.enemies.size()));
    std::multiset<std::vector<int>> want, got;
    for (const levels::PlacedEnemy& e : layout.enemies) {
      want.insert({e.x, e.y, e.subType, e.facing, e.spheres, e.group, e.respawns});
    }
    for (int r = 0; r < rows; ++r) {
      const EnemyRow& e = EnemyPlacement[r];
      got.insert({e.X, e.Y, e.SubType, e.Facing, e.SphereCount, e.Group, e.Respawns});
    }
    EXPECT_EQ(got, want);

    int end = 0;
    for (const levels::PlacedItem& k : layout.keyHolders) end = std::max(end, k.key + 1);
    for (int r = 0; r < end; ++r) {
      const ItemRow& row = ItemPlacement[r];
      EXPECT_NE(row.X, 0) << "item row " << r;
      EXPECT_EQ(row.Key, r);
      auto own = std::find_if(layout.keyHolders.begin(), layout.keyHolders.end(),
                              [&](const levels::PlacedItem& k) { return k.key == r; });
      if (own != layout.keyHolders.end()) {
        EXPECT_EQ(row.SubType, 0);
        EXPECT_EQ(row.X, own->x);
        EXPECT_EQ(row.Y, own->y);
      } else {
        EXPECT_EQ(row.SubType, levels::StandInItem);
        EXPECT_EQ(row.Y, levels::StandInY);
      }
    }
    EXPECT_EQ(ItemPlacement[end].X, 0) << "the item pass must stop after row " << end - 1;
  }
}

// Until the light-up every block is drawn with the dark picture, one 32-pixel tile: a block of
// another size or one she walks through would look like what it is not.
TEST_F(LevelsTest, DarkOpeningsHoldOnlyWholeSolidTiles) {
  for (int area = 0; area < 5; ++area) {
    const levels::Layout* layout = Area(area);
    if (!layout) continue;
    // What is on the screen when she passes the light-up point is seen dark first.
    int seenDark = Fields[area].lightUpX + ScreenWidth - static_cast<int>(PlayerEntryX) + 32;
    for (const levels::PlacedBlock& b : layout->blocks) {
      if (b.x >= seenDark) continue;
      const levels::BlockKind* kind = Levels().catalogue.ByType(b.type);
      EXPECT_TRUE(kind && kind->solid && kind->cells == 4 && kind->cellsY == 4)
          << "area " << area << ": block of type " << b.type << " at (" << b.x << ", " << b.y
          << ")";
    }
  }
}

// Every field has the whole vocabulary of its terrain: ledges and walls, slippery crystal,
// blocks that carry her, the shy crystal that wakes as she comes near, installed blocks and
// empty records for more of them; and a floor under its gate.
TEST_F(LevelsTest, EveryFieldUsesEveryKindOfTerrain) {
  for (int area = 0; area < 5; ++area) {
    const levels::Layout* layout = Area(area);
    ASSERT_NE(layout, nullptr);
    SCOPED_TRACE("area " + std::to_string(area));
    std::set<std::string> recipes;
    bool carries = false;
    for (const levels::PlacedBlock& b : layout->blocks) {
      recipes.insert(Levels().catalogue.ByType(b.type)->recipe);
      carries = carries || b.moveSpeed != 0;
    }
    for (const char* recipe : {"ledge", "slippery", "shy", "installed", "top", "fill"}) {
      EXPECT_TRUE(recipes.count(recipe)) << "no " << recipe;
    }
    EXPECT_TRUE(carries) << "nothing carries her";
    EXPECT_GT(layout->spareRecords, 0);
    const Field& f = Fields[area];
    float floor =
        GroundBelow(*layout, static_cast<float>(f.gateX), GateW, static_cast<float>(f.gateY + 8));
    EXPECT_GE(floor, f.gateY + GateH) << "the floor cuts into the gate";
    EXPECT_LE(floor, f.gateY + GateH + 32) << "no floor under the gate";
  }
}

// Two keys in every field, numbered so that the ten of them unlock every gauge level, each on
// ground she can reach from the start; none in the arenas.
TEST_F(LevelsTest, EveryFieldHidesTwoKeysSheCanReach) {
  std::vector<int> all;
  for (const levels::Layout& layout : Levels().layouts) {
    SCOPED_TRACE("area " + std::to_string(layout.area));
    std::vector<int> keys;
    for (const levels::PlacedItem& k : layout.keyHolders) keys.push_back(k.key);
    if (layout.area >= 5) {
      EXPECT_TRUE(keys.empty());
      continue;
    }
    EXPECT_EQ(keys, (std::vector<int>{2 * layout.area, 2 * layout.area + 1}));
    all.insert(all.end(), keys.begin(), keys.end());
    for (const levels::PlacedItem& k : layout.keyHolders) {
      route::Rect box = HolderBox(layout, k);
      EXPECT_LT(box.bottom, k.y + HolderH + 64.0f)
          << "key " << k.key << " falls far from its place";
    }
    const route::Reach& r = FieldReach(layout.area, 0);
    for (size_t g = 1; g < r.touches.size(); ++g) {
      EXPECT_TRUE(r.touches[g]) << "key " << layout.keyHolders[g - 1].key << " out of reach";
    }
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Enemies: only sub-types a layout may place, all of them somewhere in the five fields, each
// field bringing new ones and more of them; a group close enough together that all its members come
// out on or near the screen; nobody on the start screen, where a row never comes out.
TEST_F(LevelsTest, EnemiesComeFromTheCatalogueOneIdeaAtATime) {
  std::set<int> seen;
  double previousDensity = 0;
  for (int area = 0; area < 10; ++area) {
    const levels::Layout* layout = Area(area);
    if (!layout) continue;
    SCOPED_TRACE("area " + std::to_string(area));
    std::set<int> here;
    std::map<int, std::pair<int, int>> groups;  // group -> lowest and highest x
    for (const levels::PlacedEnemy& e : layout->enemies) {
      EXPECT_TRUE(e.subType >= 1 && e.subType <= LastEnemySubType && !NotPlaced.count(e.subType))
          << "sub-type " << e.subType << " at x " << e.x;
      here.insert(e.subType);
      if (area < 5) {
        EXPECT_GT(e.x, Fields[area].startScroll[0] + ScreenWidth) << "on the start screen";
      }
      if (e.group == 0) continue;
      auto [it, fresh] = groups.emplace(e.group, std::make_pair(e.x, e.x));
      it->second.first = std::min(it->second.first, e.x);
      it->second.second = std::max(it->second.second, e.x);
    }
    for (const auto& [group, span] : groups) {
      EXPECT_LE(span.second - span.first, 400) << "group " << group << " spreads too far";
    }
    if (area >= 5) {
      EXPECT_TRUE(layout->enemies.empty()) << "an arena belongs to its boss";
      continue;
    }
    EXPECT_FALSE(groups.empty()) << "no group to earn the group bonus";
    // Busier from field to field: enemies per 1000 pixels of the way.
    const Field& f = Fields[area];
    double density =
        1000.0 * layout->enemies.size() / (f.scrollRight + ScreenWidth - f.startScroll[0]);
    EXPECT_GE(density, previousDensity);
    previousDensity = density;
    size_t before = seen.size();
    seen.insert(here.begin(), here.end());
    EXPECT_GT(seen.size(), before) << "nothing new to meet";
  }
  for (int sub = 1; sub <= LastEnemySubType; ++sub) {
    if (NotPlaced.count(sub)) continue;
    EXPECT_TRUE(seen.count(sub)) << "sub-type " << sub << " unused";
  }
}

// Each arena is one walled screen that never scrolls: both fighters land on its floor, the girl
// can reach the boss and cannot fall out; Quartz has something under each of its warp points,
// and the last arena's floor runs unbroken from wall to wall for the sliding shots.
TEST_F(LevelsTest, ArenasHoldTheGirlAndTheirBoss) {
  route::Stats girl;
  for (int area = 5; area < 10; ++area) {
    const levels::Layout* layout = Area(area);
    ASSERT_NE(layout, nullptr);
    SCOPED_TRACE("area " + std::to_string(area));
    auto world = [](float screenX) { return screenX + ArenaScroll; };
    float floor = GroundBelow(*layout, world(ArenaBossX), 96, ArenaY);
    EXPECT_LT(floor, static_cast<float>(ScreenHeight - 40)) << "no floor under the boss";
    for (float x : {0.0f, static_cast<float>(ScreenWidth - 8)}) {
      EXPECT_LE(GroundBelow(*layout, world(x), 8, 0), 0.0f) << "no wall at screen x " << x;
    }
    route::Rect boss{world(ArenaBossX), 0, world(ArenaBossX) + 96, floor};
    route::Reach r = route::Explore(route::Terrain(SolidBlocks(*layout)), girl, world(ArenaPlayerX),
                                    ArenaY, {boss});
    EXPECT_TRUE(r.startsClear);
    EXPECT_TRUE(r.landed);
    EXPECT_TRUE(r.touches[0]);
    EXPECT_TRUE(r.traps.empty()) << List(r.traps);
    EXPECT_TRUE(r.falls.empty()) << List(r.falls);
  }
  // Quartz (96 x 60) warps to (240, 200) and (1040, 200) and to the same x at y 612.
  const levels::Layout& quartz = *Area(7);
  for (float x : {240.0f, 1040.0f}) {
    float wx = x + ArenaScroll;
    EXPECT_NEAR(GroundBelow(quartz, wx, 96, 200 + 60 - 8), 260.0f, 8.0f) << "upper point " << x;
    EXPECT_EQ(GroundBelow(quartz, wx, 96, 612 + 60 - 8), 672.0f) << "lower point " << x;
  }
  // The sliding shots of the last boss land wherever they fall.
  const levels::Layout& last = *Area(9);
  float floor = GroundBelow(last, ArenaScroll + 600.0f, 8, ArenaY);
  for (float x = 48; x < ScreenWidth - 48; x += 8) {
    EXPECT_EQ(GroundBelow(last, ArenaScroll + x, 8, ArenaY + 60), floor) << "gap at x " << x;
  }
}

// Every field can be finished from its start and from each restart point: she lands on
// ground, can reach the gate, and nothing she can reach on the way is a pit she cannot leave
// or a drop below the screen.
TEST_F(LevelsTest, EveryFieldCanBeFinishedFromEveryStart) {
  for (int area = 0; area < 5; ++area) {
    for (int k = 0; k < 3; ++k) {
      if (Fields[area].startScroll[k] == 0) continue;
      SCOPED_TRACE("area " + std::to_string(area) + ", restart point " + std::to_string(k));
      const route::Reach& r = FieldReach(area, k);
      EXPECT_TRUE(r.startsClear);
      ASSERT_TRUE(r.landed);
      EXPECT_TRUE(r.touches[0]);
      EXPECT_TRUE(r.traps.empty()) << "no way on from" << List(r.traps);
      EXPECT_TRUE(r.falls.empty()) << "a drop below the screen from" << List(r.falls);
    }
  }
}

}  // namespace
