/*
 * Goes through a data folder and gathers one text line for each problem that would keep a picture,
 * table or behaviour from showing. CheckDataFolder makes the folder the current directory and sets
 * up archive reading before it runs the checks, because their paths are relative. The checks share
 * a Folder: CheckActorTables fills its tables, which the rule and layout checks look up later, so
 * it has to run before them. Later checks pass over absent actor tables that it has already
 * reported.
 */
#include "check/catalogue_check.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "common/catalogue.h"
#include "common/image.h"
#include "common/table_reader.h"
#include "platform/data_file.h"

namespace fs = std::filesystem;

namespace {

// The numbers are the kinds that AnimeTablePath and ActorKindName use as an index into their
// table, so they must keep step with it.
enum Kind { Player = 1, Enemy = 2, Boss = 3, Effect = 4, Item = 5, SystemEffect = 6 };

// An animation that some behaviour shows: it must have at least `frames` frames.
struct Need {
  int kind;
  int subType;
  int anime;
  int frames;
  const char* why;
};

// Taken from what the behaviours do: the animations they spawn with or switch to.
const Need Needs[] = {
    // The pose table maps every player action to one of animations 0..10; the title demo
    // steps through four frames of standing (0) and of walking (5).
    {Player, 0, 0, 4, "standing, four frames in the title demo"},
    {Player, 0, 1, 1, "shooting on the ground"},
    {Player, 0, 2, 1, "in the air"},
    {Player, 0, 3, 1, "shooting in the air"},
    {Player, 0, 4, 1, "pose of action 4"},
    {Player, 0, 5, 4, "walking, four frames in the title demo"},
    {Player, 0, 6, 1, "pose of action 4"},
    {Player, 0, 7, 1, "special attack in the air"},
    {Player, 0, 8, 1, "hurt"},
    {Player, 0, 9, 1, "special attack on the ground"},
    {Player, 0, 10, 1, "pose of action 9"},
    {Player, 1, 0, 1, "second player table"},
    {Enemy, 12, 1, 1, "shooter winding up"},
    {Enemy, 15, 1, 1, "charger dashing"},
    {Enemy, 22, 1, 1, "stream turret winding up"},
    {Enemy, 22, 2, 1, "stream turret firing"},
    {Enemy, 25, 1, 1, "ceiling dropper falling"},
    {Enemy, 29, 1, 1, "mood flier rising"},
    {Enemy, 29, 2, 1, "mood flier sinking"},
    {Enemy, 29, 3, 1, "mood flier dashing"},
    {Enemy, 37, 1, 1, "hatcher jumping"},
    {Enemy, 37, 2, 1, "hatcher hatching"},
    {Enemy, 39, 1, 1, "sleeper awake"},
    {Enemy, 40, 1, 1, "floater awake"},
    {Enemy, 45, 1, 1, "rear gunner turning"},
    {Enemy, 45, 2, 1, "rear gunner firing"},
    {Enemy, 49, 1, 1, "height tracker rising"},
    {Enemy, 49, 2, 1, "height tracker sinking"},
    {Enemy, 54, 1, 1, "turret watching right"},
    {Enemy, 54, 2, 1, "turret watching left"},
    {Enemy, 55, 1, 1, "turret watching right"},
    {Enemy, 55, 2, 1, "turret watching left"},
    {Boss, 1, 0, 1, "Black Opal"},
    {Boss, 1, 1, 1, "Black Opal crouching"},
    {Boss, 1, 2, 1, "Black Opal firing"},
    {Boss, 1, 3, 1, "Black Opal aiming the beam"},
    {Boss, 1, 4, 1, "Black Opal rising"},
    {Boss, 2, 0, 1, "Amethyst"},
    {Boss, 2, 1, 1, "Amethyst throwing"},
    {Boss, 2, 2, 1, "Amethyst rising"},
    {Boss, 2, 3, 1, "Amethyst spraying"},
    {Boss, 3, 0, 1, "Quartz"},
    {Boss, 4, 0, 1, "Bloodstone"},
    {Boss, 5, 0, 1, "boss of the fifth area"},
    {Boss, 6, 0, 1, "boss of the fifth area, second form"},
    // Shot forms 0..3: the shot-power group can be installed three times.
    {Effect, 0, 0, 1, "player shot"},
    {Effect, 0, 1, 1, "player shot, second form"},
    {Effect, 0, 2, 1, "player shot, third form"},
    {Effect, 0, 3, 1, "player shot, fourth form"},
    {Effect, 1, 0, 1, "enemy bullet"},
    {Effect, 2, 0, 2, "slash on the ground (frame 1 sizes the slash made in the air)"},
    {Effect, 2, 1, 1, "slash in the air"},
    {Effect, 10, 0, 1, "shot of enemy 3"},
    {Effect, 11, 0, 1, "homing sphere"},
    {Effect, 11, 1, 1, "scattered sphere"},
    {Effect, 12, 0, 1, "gate"},
    {Effect, 13, 0, 1, "shot of enemy 6"},
    {Effect, 14, 0, 1, "barrier"},
    {Effect, 16, 0, 1, "shot of enemy 10"},
    {Effect, 17, 0, 1, "shot of enemy 12"},
    {Effect, 18, 0, 1, "Black Opal's shot"},
    {Effect, 19, 0, 1, "debris"},
    {Effect, 19, 1, 1, "debris"},
    {Effect, 19, 2, 1, "debris"},
    {Effect, 20, 0, 1, "push cloud"},
    {Effect, 21, 0, 1, "stream shot"},
    {Effect, 22, 0, 1, "burster piece"},
    {Effect, 23, 0, 1, "dart"},
    {Effect, 23, 1, 1, "dart, second form"},
    {Effect, 24, 0, 1, "shard"},
    {Effect, 24, 1, 1, "shard of a bomb"},
    {Effect, 25, 0, 1, "bomb"},
    {Effect, 26, 0, 1, "wave"},
    {Effect, 27, 0, 1, "shove"},
    {Effect, 28, 0, 1, "small lob"},
    {Effect, 28, 1, 1, "middle lob"},
    {Effect, 28, 2, 1, "large lob"},
    {Effect, 29, 0, 1, "boomerang"},
    {Effect, 30, 0, 1, "fireball rising"},
    {Effect, 30, 1, 1, "fireball falling"},
    {Effect, 31, 0, 1, "spinner"},
    {Effect, 32, 0, 1, "trap"},
    {Effect, 33, 0, 1, "warp shot, lower left"},
    {Effect, 33, 1, 1, "warp shot, upper"},
    {Effect, 33, 2, 1, "warp shot, lower right"},
    {Effect, 34, 0, 1, "floater's shot"},
    {Effect, 35, 0, 1, "downdraft"},
    {Effect, 36, 0, 1, "burst"},
    {Effect, 37, 0, 1, "spark"},
    {Effect, 38, 0, 1, "rear gunner's shot"},
    {Effect, 39, 0, 1, "ring of fire"},
    {Effect, 39, 1, 1, "ring of fire"},
    {Effect, 39, 2, 1, "ring of fire"},
    {Effect, 39, 3, 1, "ring of fire"},
    {Effect, 39, 4, 1, "ring of fire"},
    {Effect, 40, 0, 1, "crawler resting"},
    {Effect, 41, 0, 1, "crawler moving"},
    {Effect, 42, 0, 1, "rain cloud"},
    {Effect, 43, 0, 1, "rain drop"},
    {Effect, 44, 0, 1, "shot of enemy 46"},
    {Effect, 45, 0, 1, "straight shot"},
    {Effect, 46, 0, 1, "aimed shot"},
    {Effect, 46, 1, 1, "aimed shot, turned"},
    {Effect, 47, 0, 1, "slider falling"},
    {Effect, 47, 1, 1, "slider sliding"},
    {Effect, 48, 0, 1, "intro collector"},
    {Effect, 49, 0, 1, "homing missile"},
    {Effect, 50, 0, 1, "reveal"},
    {Effect, 52, 0, 1, "walking-shot overlay"},
    {Effect, 53, 0, 1, "install flash"},
    {Item, 0, 0, 1, "key holder"},
    {Item, 1, 0, 1, "key"},
    {SystemEffect, 0, 0, 1, "key display appearing"},
    {SystemEffect, 0, 1, 1, "key display waiting"},
    {SystemEffect, 0, 2, 1, "key display flying to the gauge"},
    {SystemEffect, 1, 0, 1, "flash at the gauge"},
    {SystemEffect, 2, 0, 1, "empty-gauge sign"},
};

// Block types that are drawn whatever the layouts say: the area-select wallpaper, the
// player's installed block and the dark opening's block.
const int AlwaysDrawnBlocks[] = {0, 14, 55};

using Anims = std::vector<std::vector<AnimeRow>>;

// The state the checks hand on: problems grows in the order the checks run, and tables stays
// unchanged once CheckActorTables is done.
struct Folder {
  std::vector<std::string> problems;
  std::map<std::pair<int, int>, Anims> tables;  // (kind, sub-type) of every table found

  bool Read(const std::string& path, std::vector<unsigned char>* bytes) {
    return ReadDataFile(path.c_str(), *bytes);
  }
  bool Exists(const std::string& path) {
    std::vector<unsigned char> bytes;
    return Read(path, &bytes);
  }
  void Missing(const std::string& path, const std::string& why) {
    problems.push_back("missing: " + path + (why.empty() ? "" : " (" + why + ")"));
  }
  void Table(const std::string& what) { problems.push_back("table: " + what); }
};

std::string Actor(int kind, int sub) {
  return std::string(ActorKindName(kind)) + " " + std::to_string(sub);
}

std::string Extension(const std::string& path) {
  return fs::path(path).extension().string();
}

// Null stands both for a table too short for the animation and for an animation without frames.
// The pointer leads into the caller's table, so it must not outlive it. anime must not be
// negative.
const AnimeRow* FirstFrame(const Anims& anims, int anime) {
  return anime < int(anims.size()) && !anims[anime].empty() ? &anims[anime][0] : nullptr;
}

// Makes three passes: it loads every table it finds and checks the pictures, then compares frame
// counts with Needs, then checks animation 0 of each enemy. The last two need the tables stored by
// the first.
void CheckActorTables(Folder& f) {
  std::set<std::pair<int, int>> needed;
  for (const Need& n : Needs) needed.insert({n.kind, n.subType});
  // Enemies 0 to 57 are all required, while Needs names only those with extra animations.
  for (int sub = 0; sub <= 57; ++sub) needed.insert({Enemy, sub});

  for (int kind = FirstActorKind; kind <= LastActorKind; ++kind) {
    for (int sub = 0; sub < ActorSubTypes; ++sub) {
      std::vector<unsigned char> bytes;
      std::string path = AnimeTablePath(kind, sub);
      if (!f.Read(path, &bytes)) {
        // Tables beyond the needed ones are optional, so their absence is silent; those that exist
        // are still checked like the rest.
        if (needed.count({kind, sub})) f.Missing(path, Actor(kind, sub) + " is shown in play");
        continue;
      }
      Anims anims = ParseAnimeTable(bytes);
      for (size_t a = 0; a < anims.size(); ++a) {
        for (size_t fr = 0; fr < anims[a].size(); ++fr) {
          std::string picture = AnimeFramePath(kind, sub, int(a), int(fr));
          std::vector<unsigned char> image;
          if (!f.Read(picture, &image)) {
            f.Missing(picture, "frame of " + Actor(kind, sub) + " in its table");
            continue;
          }
          Image decoded = DecodeImage(image, Extension(picture));
          const AnimeRow& row = anims[a][fr];
          // A box is centred when the margins on both sides match, so the picture width minus
          // twice the offset minus the box width should be 0. A 32-wide picture with a 24-wide box
          // needs offset 4; offset 6 gives -4 and is reported. One pixel is allowed, as an odd
          // remainder cannot be halved.
          if (decoded.w == 0) {
            f.problems.push_back("unreadable: " + picture);
          } else if (row.width > 0 && std::abs(decoded.w - 2 * row.offsetX - row.width) > 1) {
            // Mirrored drawing flips the picture within its own width; an off-centre box
            // makes the actor jump sideways whenever it turns.
            f.Table(Actor(kind, sub) + " animation " + std::to_string(a) + " frame " +
                    std::to_string(fr) + ": picture " + std::to_string(decoded.w) +
                    " wide does not centre its box (offset " + std::to_string(row.offsetX) +
                    ", width " + std::to_string(row.width) + ")");
          }
          // A single frame may have duration 0, since there is no next frame to reach.
          if (anims[a].size() > 1 && row.duration <= 0)
            f.Table(Actor(kind, sub) + " animation " + std::to_string(a) + " frame " +
                    std::to_string(fr) + ": duration 0 never moves on");
        }
      }
      // A table that parsed to nothing is stored too, so that the next pass reports 0 frames for
      // it instead of taking it for a missing one.
      f.tables[{kind, sub}] = std::move(anims);
    }
  }

  for (const Need& n : Needs) {
    auto it = f.tables.find({n.kind, n.subType});
    if (it == f.tables.end()) continue;  // reported as a missing table
    // A table that ends before the animation counts as 0 frames. Walking with 3 frames, for
    // example, gives "player 0 animation 5 has 3 frames, needs 4".
    size_t have = n.anime < int(it->second.size()) ? it->second[n.anime].size() : 0;
    if (int(have) < n.frames)
      f.Table(Actor(n.kind, n.subType) + " animation " + std::to_string(n.anime) + " has " +
              std::to_string(have) + " frames, needs " + std::to_string(n.frames) + " (" + n.why +
              ")");
  }
  // Needs has no entry for animation 0 of the enemies, so it is covered here; a table that is
  // absent altogether was reported in the first pass.
  for (int sub = 0; sub <= 57; ++sub) {
    auto it = f.tables.find({Enemy, sub});
    if (it != f.tables.end() && !FirstFrame(it->second, 0))
      f.Table(Actor(Enemy, sub) + " animation 0 has no frames (every enemy spawns with it)");
  }
}

// Values the behaviours rely on, beyond frames being there.
void CheckTableRules(Folder& f) {
  // Uses find, not [], so that asking for an absent table does not add an empty one. Null makes
  // the caller skip its rule, because CheckActorTables has already reported the missing table or
  // frame.
  auto first = [&](int kind, int sub, int anime) -> const AnimeRow* {
    auto it = f.tables.find({kind, sub});
    return it == f.tables.end() ? nullptr : FirstFrame(it->second, anime);
  };
  // The rules are given values from an animation's first frame alone; later frames are not
  // compared.
  auto rule = [&](int kind, int sub, int anime, bool ok, const std::string& what) {
    if (!ok) f.Table(Actor(kind, sub) + " animation " + std::to_string(anime) + ": " + what);
  };

  for (int sub = 0; sub <= 1; ++sub) {
    const AnimeRow* stand = first(Player, sub, 0);
    if (!stand) continue;
    rule(Player, sub, 0, stand->width > 0 && stand->width <= 25,
         "width " + std::to_string(stand->width) +
             " (a wall pushes the player to 25 pixels left of it, so the box is at most 25)");
    rule(Player, sub, 0, stand->speed > 0, "walking speed must be above 0");
    const Anims& anims = f.tables[{Player, sub}];
    // Compares the first frame of each other animation with standing; animations without frames
    // are left out, as they have no row to read.
    for (size_t a = 1; a < anims.size(); ++a)
      if (!anims[a].empty())
        rule(Player, sub, int(a), anims[a][0].height == stand->height,
             "height differs from standing (a head bump resizes the box by it)");
  }
  for (int form = 0; form <= 3; ++form)
    if (const AnimeRow* shot = first(Effect, 0, form))
      rule(Effect, 0, form, shot->speed > 0 && shot->hurts == 0,
           "a player shot flies (speed above 0) and never hurts the player");
  // An exact float comparison works here because 1.0, like the 0 in the rules below, has an exact
  // binary form: a gravity of 1 matches and 0.99 does not.
  if (const AnimeRow* shard = first(Effect, 24, 1))
    rule(Effect, 24, 1, shard->gravity == 1.0f,
         "gravity must be exactly 1.0 (the shard of a bomb picks its direction then)");
  if (const AnimeRow* hanging = first(Enemy, 25, 0))
    rule(Enemy, 25, 0, hanging->gravity == 0.0f,
         "gravity must be exactly 0 (the ceiling dropper waits for the player only then)");
  if (const AnimeRow* falling = first(Enemy, 25, 1))
    rule(Enemy, 25, 1, falling->gravity != 0.0f, "gravity must not be 0 (it would drop again)");
  for (int boss = 1; boss <= 6; ++boss) {
    const AnimeRow* b = first(Boss, boss, 0);
    if (!b) continue;
    rule(Boss, boss, 0, b->life > 35 && b->life <= 90,
         "life " + std::to_string(b->life) +
             " (above 35 so every attack phase shows, at most 90 so the life bar fits)");
    // Bosses 5 and 6, the two forms of the fifth area's boss, are the ones that hover; 1 to 4 must
    // fall, so their gravity rule is the opposite.
    bool hovers = boss >= 5;
    rule(Boss, boss, 0, hovers ? b->gravity == 0.0f : b->gravity > 0.0f,
         hovers ? "gravity must be 0 (it hovers)" : "gravity must be above 0 (it lands)");
  }
  for (int sub : {48, 12})
    if (const AnimeRow* e = first(Effect, sub, 0))
      rule(Effect, sub, 0, e->gravity == 0.0f, "gravity must be 0 (nothing holds it up)");
  // Enemies that must land to act (hoppers, pouncers, leapers, sleepers, the hatcher).
  for (int sub : {5, 23, 30, 37, 39, 50})
    if (const AnimeRow* e = first(Enemy, sub, 0))
      rule(Enemy, sub, 0, e->terrain != 0 && e->gravity > 0.0f,
           "needs terrain and gravity (it acts on landing)");
  // Enemies destroyed on touching a block must not be pushed out of blocks.
  for (int sub : {9, 13, 18, 20, 25, 48})
    if (const AnimeRow* e = first(Enemy, sub, 0))
      rule(Enemy, sub, 0, e->terrain == 0, "terrain must be 0 (it breaks on touching a block)");
}

// Compares the block table with the pictures, then the layouts of areas 0 to 9 with the block
// types and the enemy tables, so it needs f.tables filled.
void CheckBlocksAndLayouts(Folder& f) {
  std::vector<unsigned char> bytes;
  if (!f.Read(BlockTablePath, &bytes)) return;  // reported with the fixed files
  std::vector<std::vector<BlockRow>> types = ParseBlockTable(bytes);
  // A type outside the table, including a negative one from a layout, counts as having no frames,
  // which keeps the lookups below in range.
  auto frames = [&](int type) {
    return type >= 0 && type < int(types.size()) ? types[type].size() : 0;
  };
  for (size_t t = 0; t < types.size(); ++t)
    for (size_t fr = 0; fr < types[t].size(); ++fr)
      if (!f.Exists(BlockFramePath(int(t), int(fr))))
        f.Missing(BlockFramePath(int(t), int(fr)), "frame of block type " + std::to_string(t));
  for (int type : AlwaysDrawnBlocks)
    if (frames(type) == 0) f.Table("block type " + std::to_string(type) + " has no frames");

  // Holds the block types already reported, not those in use. One set serves all the areas, so a
  // type without frames gives one line however often it is placed.
  std::set<int> used;
  for (int erea = 0; erea <= 9; ++erea) {
    std::vector<unsigned char> layout;
    if (f.Read(BlockLayoutPath(erea), &layout)) {
      for (const TableRow& row : ReadTableRows(layout, 3, 10, true)) {
        int type = FieldInt(row.fields[2]);
        float left = FieldFloat(row.fields[0]), top = FieldFloat(row.fields[1]);
        // A row with both coordinates 0 is passed over. The insert stands last so that && reaches
        // it only for a type without frames.
        if ((left != 0 || top != 0) && !frames(type) && used.insert(type).second)
          f.problems.push_back("layout: " + BlockLayoutPath(erea) + " uses block type " +
                               std::to_string(type) + ", which has no frames");
        // Type 74 need not occur in a layout, as it comes from 73 changing, so it gets its own
        // test; sharing the set keeps it from being reported twice.
        if (type == 73 && !frames(74) && used.insert(74).second)
          f.problems.push_back("layout: block type 73 switches to 74, which has no frames");
      }
    }
    // Every placed enemy is shown; items other than the key holder and the key (which are
    // required anyway) have no behaviour, so a layout may place invisible stand-ins.
    if (!f.Read(EnemyLayoutPath(erea), &layout)) continue;
    for (const TableRow& row : ReadTableRows(layout, 3, 7, true)) {
      int sub = FieldInt(row.fields[2]);
      if (sub == 0) continue;  // an empty row
      auto it = f.tables.find({Enemy, sub});
      // The end() test must stand before it->second is used. Unlike a block type, an enemy without
      // frames is reported for every row that places it.
      if (sub < 0 || sub >= ActorSubTypes || it == f.tables.end() || !FirstFrame(it->second, 0))
        f.problems.push_back("layout: " + EnemyLayoutPath(erea) + " places " + Actor(Enemy, sub) +
                             ", which has no frames");
    }
  }
}

// The key display flies to the centres of 70-pixel cells (35, 105, ...) and the sphere bar's
// background is 280 or 350 wide: the first five groups' default slots start 70 wide.
void CheckSlotTable(Folder& f) {
  std::vector<unsigned char> bytes;
  if (!f.Read(SlotTablePath, &bytes)) return;  // reported with the fixed files
  // Maps a group number to the width of its slot 0 at level 0; if several rows match, the last one
  // counts.
  std::map<int, int> width;
  for (const TableRow& row : ReadTableRows(bytes, 2, 6, false))
    if (FieldInt(row.fields[1]) == 0 && FieldInt(row.fields[2]) == 0)
      width[FieldInt(row.fields[0])] = FieldInt(row.fields[3]);
  // [] gives 0 for a group with no such row, so an absent row is reported as 0 wide. Five cells of
  // 70 fill the 350-wide background and four the 280-wide one.
  for (int group = 0; group <= 4; ++group)
    if (width[group] != 70)
      f.Table("slot group " + std::to_string(group) + " slot 0 level 0 is " +
              std::to_string(width[group]) + " wide; the gauge cells are 70");
}

// Two spellings of one folder would split the files between two folders on this machine
// and collide in an archive; the game expects one folder whatever the case.
void CheckLetterCase(Folder& f, const fs::path& root) {
  std::error_code ec;
  // Keyed by the upper-case relative path, with the spellings found for it. "img/chara/Boss" and
  // "img/chara/boss" share one key, so its set has two members and is reported.
  std::map<std::string, std::set<std::string>> byFolder;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); ++it) {
    std::string rel = fs::relative(it->path(), root, ec).string();
    std::string upper = rel;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    byFolder[upper].insert(rel);
  }
  for (const auto& [upper, spellings] : byFolder) {
    if (spellings.size() < 2) continue;
    std::string list;
    for (const std::string& s : spellings) list += (list.empty() ? "" : ", ") + s;
    f.problems.push_back("folder: names differ only in letter case: " + list);
  }
}

}  // namespace

// Changes the current directory of the whole process until the checks are done, so no other thread
// should use relative paths meanwhile. The archive settings are not reset at the end. dir may be
// relative; it is resolved against the caller's directory.
std::vector<std::string> CheckDataFolder(const std::string& dir) {
  Folder f;
  std::error_code ec;
  fs::path previous = fs::current_path(ec);
  fs::current_path(dir, ec);
  if (ec) return {"missing: " + dir + " (not a folder)"};
  // The game's own start-up settings for its data archives.
  DataFileSetArchiveExtension("zqa");
  DataFileSetArchiveKey("KRAB");

  for (const std::string& path : FixedCatalogueFiles()) {
    std::vector<unsigned char> bytes;
    if (!f.Read(path, &bytes)) {
      f.Missing(path, "");
      continue;
    }
    std::string ext = Extension(path);
    // Sounds and tables only have to be readable; the three picture types are also decoded, and a
    // width of 0 counts as unreadable. The comparison is case-sensitive, which fits the lower-case
    // extensions in the list.
    if ((ext == ".png" || ext == ".bmp" || ext == ".tga") && DecodeImage(bytes, ext).w == 0)
      f.problems.push_back("unreadable: " + path);
  }
  // Pictures whose screen positions assume their widths.
  struct Width {
    const char* path;
    int width;
  } widths[] = {{"img/end/EndText0.bmp", 629}, {"img/end/EndText1.bmp", 541}};
  // Both files are in the fixed list, so a missing or unreadable one has been reported by the loop
  // above and is skipped here.
  for (const Width& w : widths) {
    std::vector<unsigned char> bytes;
    if (!f.Read(w.path, &bytes)) continue;
    Image image = DecodeImage(bytes, ".bmp");
    if (image.w != 0 && image.w != w.width)
      f.problems.push_back(std::string("size: ") + w.path + " is " + std::to_string(image.w) +
                           " wide; its position assumes " + std::to_string(w.width));
  }
  CheckActorTables(f);
  CheckTableRules(f);
  CheckBlocksAndLayouts(f);
  CheckSlotTable(f);
  // The root is asked for again, because the data folder is now the current directory and a
  // relative dir would be resolved inside itself.
  CheckLetterCase(f, fs::current_path(ec));
  fs::current_path(previous, ec);
  return f.problems;
}
