// The content pack as the game sees it: built by orvanta-content from content/, read back
// through the game's own table loader, and checked by the tool's catalogue check.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/anime_tables.h"
#include "data/table_files.h"
#include "support/bmp_bytes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string Tool = ORVANTA_BINARY_DIR "/tools/orvanta-content/orvanta-content";

struct ToolRun {
  int status = -1;
  std::string output;
};

ToolRun RunTool(const std::string& args) {
  ToolRun run;
  FILE* pipe = popen((Tool + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

TEST(ContentPack, BuildsTheSameBytesTwiceAndChecksClean) {
  ScratchDir scratch;
  fs::path a = fs::path(scratch.Path()) / "a", b = fs::path(scratch.Path()) / "b";
  ToolRun first = RunTool("--out " + a.string() + " --pack");
  ASSERT_EQ(first.status, 0) << first.output;
  ToolRun second = RunTool("--out " + b.string() + " --pack");
  ASSERT_EQ(second.status, 0) << second.output;

  std::map<std::string, std::string> filesA = Snapshot(a), filesB = Snapshot(b);
  ASSERT_TRUE(filesA.count("img.zqa") && filesA.count("contact-sheet.png"));
  ASSERT_EQ(filesA.size(), filesB.size());
  for (const auto& [path, bytes] : filesA) {
    ASSERT_TRUE(filesB.count(path)) << path;
    EXPECT_TRUE(filesB[path] == bytes) << path << " differs between two builds";
  }

  // The check reads the folder as the game does, archives first: nothing may be missing.
  ToolRun check = RunTool("--check " + a.string());
  EXPECT_EQ(check.status, 0);
  for (const std::string& line : Lines(check.output)) ADD_FAILURE() << line;
}

// Rules the behaviours rely on, read back through the game's own loader.
const AnimeFrame& First(int kind, int sub, int anime) {
  return AnimeTable[kind][sub][anime][0];
}

// Every actor table of the folder in the working directory, through the game's loader.
void LoadActorTables() {
  const char* families[] = {nullptr,
                            "img/chara/player/Player%dAnime.csv",
                            "img/chara/enemy/Enemy%02dAnime.csv",
                            "img/chara/Boss/Boss%02dAnime.csv",
                            "img/effect/Effect%02dAnime.csv",
                            "img/item/Item%02dAnime.csv",
                            "img/systemeffect/systemeffect%02dAnime.csv"};
  for (int kind = 1; kind <= 6; ++kind) {
    for (int sub = 0; sub < AnimeSubTypes; ++sub) {
      char path[256];
      std::snprintf(path, sizeof path, families[kind], sub);
      LoadAnimeTable(kind, sub, path);
    }
  }
}

void ExpectHeroineFitsTheWallPushAndKeepsOneHeight() {
  for (int sub = 0; sub <= 1; ++sub) {
    const AnimeFrame& stand = First(1, sub, 0);
    EXPECT_GT(stand.FrameWidth, 0);
    EXPECT_LE(stand.FrameWidth, 25) << "a wall leaves her 25 pixels";
    EXPECT_GT(stand.FrameSpeed, 0);
    for (int anime = 0; anime <= 10; ++anime) {
      ASSERT_GT(First(1, sub, anime).FrameCount, 0) << "player " << sub << " anime " << anime;
      EXPECT_EQ(First(1, sub, anime).FrameHeight, stand.FrameHeight) << "anime " << anime;
    }
  }
  // The title demo steps through four frames of standing and of walking.
  EXPECT_GE(First(1, 0, 0).FrameCount, 4);
  EXPECT_GE(First(1, 0, 5).FrameCount, 4);
}

void ExpectBossLifeAndGravity() {
  for (int boss = 1; boss <= 6; ++boss) {
    const AnimeFrame& f = First(3, boss, 0);
    EXPECT_GT(f.FrameLife, 35) << "boss " << boss;
    EXPECT_LE(f.FrameLife, 90) << "boss " << boss << ": the life bar grows 2 pixels a point";
    EXPECT_EQ(f.FrameVulnerable, 1) << "boss " << boss;
    EXPECT_EQ(f.FrameHurts, 1) << "boss " << boss;
    if (boss >= 5)
      EXPECT_EQ(f.FrameGravity, 0.0f) << "boss " << boss << " hovers";
    else
      EXPECT_GT(f.FrameGravity, 0.0f) << "boss " << boss << " lands after its jumps";
  }
  // Spawned at y 512, a standing boss must reach the arena floor below: not taller than 128.
  for (int boss = 1; boss <= 4; ++boss) EXPECT_LE(First(3, boss, 0).FrameHeight, 128);
  // The warp barrage puts Quartz's top at 612: its box must end by the bottom band at 672.
  EXPECT_LE(612 + First(3, 3, 0).FrameHeight, 672);
}

void ExpectTestedGravityFactors() {
  EXPECT_EQ(First(4, 24, 1).FrameGravity, 1.0f) << "a bomb's shard picks its way only at 1.0";
  EXPECT_EQ(First(2, 25, 0).FrameGravity, 0.0f) << "the ceiling dropper waits only at 0";
  EXPECT_NE(First(2, 25, 1).FrameGravity, 0.0f) << "once dropping it must not wait again";
  EXPECT_EQ(First(4, 48, 0).FrameGravity, 0.0f) << "the intro collector floats";
  EXPECT_EQ(First(4, 12, 0).FrameGravity, 0.0f) << "the gate stays where it is placed";
  EXPECT_EQ(First(4, 25, 0).FrameGravity, 0.0f) << "the bomb stops in the air";
}

void ExpectTerrainWhereEnemiesNeedIt() {
  for (int sub : {5, 23, 30, 37, 39, 50}) {
    EXPECT_NE(First(2, sub, 0).FrameTerrain, 0) << "enemy " << sub;
    EXPECT_GT(First(2, sub, 0).FrameGravity, 0.0f) << "enemy " << sub;
  }
  for (int sub : {9, 13, 18, 20, 25, 48}) EXPECT_EQ(First(2, sub, 0).FrameTerrain, 0) << sub;
  EXPECT_LT(First(2, 39, 1).FrameSpeedY, 0) << "the awake sleeper's hop is upward";
  EXPECT_LT(First(2, 29, 1).FrameSpeedY, 0) << "the glad mood rises";
  EXPECT_GT(First(2, 29, 2).FrameSpeedY, 0) << "the glum mood sinks";
  EXPECT_EQ(First(2, 29, 0).FrameSpeedY, 0) << "the calm mood hovers";
}

void ExpectHurtingWhereItBelongs() {
  for (int form = 0; form <= 3; ++form) {
    EXPECT_GT(First(4, 0, form).FrameSpeed, 0) << "shot form " << form;
    EXPECT_EQ(First(4, 0, form).FrameHurts, 0) << "shot form " << form;
  }
  // The heroine's own effects, pickups and markers never hurt her.
  for (int sub : {2, 9, 11, 12, 14, 20, 27, 32, 35, 48, 49, 50, 52, 53})
    EXPECT_EQ(First(4, sub, 0).FrameHurts, 0) << "effect " << sub;
  for (int sub : {1, 10, 13, 16, 17, 18, 21, 22, 24, 26, 33, 39, 45, 46, 47})
    EXPECT_EQ(First(4, sub, 0).FrameHurts, 1) << "effect " << sub;
  for (int sub = 0; sub <= 57; ++sub) {
    ASSERT_GT(First(2, sub, 0).FrameCount, 0) << "enemy " << sub;
    EXPECT_EQ(First(2, sub, 0).FrameHurts, 1) << "enemy " << sub;
  }
  // The slash made in the air is sized by frame 1 of the ground slash.
  EXPECT_GE(First(4, 2, 0).FrameCount, 2);
  EXPECT_GT(AnimeTable[4][2][0][1].FrameWidth, 0);
}

TEST(ContentPack, TablesGiveEveryBehaviourWhatItNeeds) {
  ScratchDir scratch;
  ToolRun build = RunTool("--out " + scratch.Path());
  ASSERT_EQ(build.status, 0) << build.output;
  LoadActorTables();
  ExpectHeroineFitsTheWallPushAndKeepsOneHeight();
  ExpectBossLifeAndGravity();
  ExpectTestedGravityFactors();
  ExpectTerrainWhereEnemiesNeedIt();
  ExpectHurtingWhereItBelongs();
}

// A tiny data folder with one fault of each kind the check knows.
void WriteBmp(const ScratchDir& dir, const std::string& path, int w, int h) {
  int stride = (w * 3 + 3) & ~3;
  std::string bytes = Bmp24Header(w, h);
  bytes.append(size_t(stride) * h, '\x40');
  dir.Write(path, bytes);
}

std::string Row(int duration, int offX, int offY, int w, int h, int life, const char* gravity) {
  std::ostringstream row;
  row << "0,0," << duration << ',' << offX << ',' << offY << ',' << w << ',' << h << ",1,0," << life
      << ",1,1," << gravity << ",0,0,0,0,0,0\n";
  return row.str();
}

TEST(ContentCheck, ReportsEachKindOfFault) {
  ScratchDir dir;
  const std::string head = "header\nheader\n";
  // Stream turret: animation 1's picture is missing and animation 2 is not there at all.
  dir.Write("img/chara/enemy/Enemy22Anime.csv",
            head + Row(8, 5, 5, 10, 10, 3, "1.0") + "/\n" + Row(8, 5, 5, 10, 10, 3, "1.0") + "/\n");
  WriteBmp(dir, "img/chara/enemy/enemy22_00_00.bmp", 20, 20);
  // Hopper: a box that is not centred in its picture.
  dir.Write("img/chara/enemy/Enemy05Anime.csv", head + Row(8, 0, 5, 10, 10, 1, "1.0") + "/\n");
  WriteBmp(dir, "img/chara/enemy/enemy05_00_00.bmp", 20, 20);
  // A bomb's shard with the wrong gravity; a boss too weak for its attack phases; a player
  // too wide for the wall push.
  dir.Write("img/effect/Effect24Anime.csv",
            head + Row(8, 5, 5, 10, 10, 1, "1.0") + "/\n" + Row(8, 5, 5, 10, 10, 1, "0.5") + "/\n");
  WriteBmp(dir, "img/effect/effect24_00_00.bmp", 20, 20);
  WriteBmp(dir, "img/effect/effect24_01_00.bmp", 20, 20);
  dir.Write("img/chara/boss/Boss04Anime.csv", head + Row(8, 5, 5, 10, 10, 20, "1.0") + "/\n");
  WriteBmp(dir, "img/chara/boss/boss04_00_00.bmp", 20, 20);
  dir.Write("img/chara/player/Player0Anime.csv", head + Row(8, 5, 5, 30, 10, 3, "1.0") + "/\n");
  WriteBmp(dir, "img/chara/player/player00_00_00.bmp", 40, 20);
  // A layout using a block type the block table has no frames for.
  dir.Write("img/Block/BlockAnime.csv", head + "0,0,8,0,0,0,1\n/\n");
  WriteBmp(dir, "img/block/Block00_00.bmp", 32, 32);
  dir.Write("img/block/BlockPosition00.csv", "h\nh\nh\n96,320,99,4,4,0,0,0,0,0\n");
  // An enemy row of a sub-type without a table; an invisible stand-in item is allowed.
  dir.Write("img/chara/enemy/EnemyPosition00.csv", "h\nh\nh\n900,320,60,0,1,0,0\n");
  dir.Write("img/item/ItemPosition00.csv", "h\nh\nh\n900,-4096,2,0,5,0,0\n");
  // A gauge cell narrower than the 70 pixels the key display aims at.
  dir.Write("img/slotsetting/Slot/Slot.csv", head + "0,0,0,60,SPEED,0\n");
  // Two spellings of one folder.
  dir.Write("img/Chara/stray.txt", "x");
  // Bytes that are neither a table nor a picture are reported, never a crash.
  std::string noise;
  for (int i = 0; i < 3000; ++i) noise.push_back(char((i * 7919 + 13) % 251));
  dir.Write("img/chara/enemy/Enemy40Anime.csv", noise);
  dir.Write("img/chara/enemy/Enemy41Anime.csv", head + Row(8, 5, 5, 10, 10, 1, "1.0") + "/\n");
  dir.Write("img/chara/enemy/enemy41_00_00.bmp", "BM" + noise);

  ToolRun check = RunTool("--check " + dir.Path());
  EXPECT_EQ(check.status, 1);
  const char* expected[] = {
      "missing: img/chara/enemy/enemy22_01_00.bmp",
      "table: enemy 22 animation 2 has 0 frames, needs 1",
      "table: enemy 5 animation 0 frame 0: picture 20 wide does not centre its box",
      "table: effect 24 animation 1: gravity must be exactly 1.0",
      "table: boss 4 animation 0: life 20",
      "table: player 0 animation 0: width 30",
      "layout: img/block/BlockPosition00.csv uses block type 99, which has no frames",
      "table: block type 14 has no frames",
      "table: slot group 0 slot 0 level 0 is 60 wide; the gauge cells are 70",
      "folder: names differ only in letter case: img/Chara, img/chara",
      "missing: img/chara/enemy/Enemy30Anime.csv",
      "missing: img/title/player00_02_00.bmp",
      "unreadable: img/chara/enemy/enemy41_00_00.bmp",
      "layout: img/chara/enemy/EnemyPosition00.csv places enemy 60, which has no frames",
  };
  for (const char* want : expected)
    EXPECT_NE(check.output.find(want), std::string::npos) << "expected: " << want;
  EXPECT_EQ(check.output.find("ItemPosition"), std::string::npos) << check.output;
}

// A broken source stops the build with the file and line at fault.
TEST(ContentBuild, StopsAtABrokenActorSourceWithItsLine) {
  struct Case {
    const char* source;
    const char* expected;
  } cases[] = {
      {"sprite enemy 3 x\ncolor a ff0000\nanim 0\nframe\n  rect b 0 0 2 2\n", "bad.spr:5"},
      {"sprite enemy 3 x\nanim 0\nframe canvas=9999,9\n", "bad.spr:3"},
      {"sprite monster 3 x\n", "bad.spr:1"},
      {"sprite enemy 3 x\nanim 0\nframe\n  map 0 0\n  ..\n", "map without end"},
      {"sprite enemy 3 x\nanim 0\nframe\n  draw nothing 0 0\n", "bad.spr:4"},
      {"sprite enemy 3 x\nanim 0\n", "needs 1 to 16 frames"},
      {"sprite enemy 99 x\nanim 0\nframe\n", "sub-type out of range"},
      {"inherit bad.spr\n", "nested too deeply"},
      {"sprite enemy 3 x\ncolor a ff0000\nanim 0\nframe\n  line a 0 0 2000000000 0\n", "bad.spr:5"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("content/actors/bad.spr", c.source);
    ToolRun build = RunTool("--content " + dir.Path() + "/content --out " + dir.Path() + "/out");
    EXPECT_EQ(build.status, 1) << c.source;
    EXPECT_NE(build.output.find(c.expected), std::string::npos) << c.source << build.output;
  }
}

}  // namespace
