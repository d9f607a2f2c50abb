#include "data/table_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/anime_tables.h"
#include "data/csv_reader.h"
#include "platform/kit.h"
#include "support/test_support.h"

namespace {

constexpr const char* Header = "header line one\nheader line two\n";

// One animation row: unused columns 0 and 1, then duration, offsets, box, speeds, life, hurts,
// vulnerable, gravity, terrain, and five unused columns.
std::string AnimeRow(int duration, int width, const char* gravity = "0.5", const char* end = "\n") {
  return "n,0," + std::to_string(duration) + ",1,2," + std::to_string(width) + ",40,3,-5,7,1,1," +
         gravity + ",1,0,0,0,0,0" + end;
}

class TableFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(AnimeTable, 0, sizeof AnimeTable);
    std::memset(AnimeTableAnimations, 0, sizeof AnimeTableAnimations);
    std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
    std::memset(SlotTable, 0, sizeof SlotTable);
    DebugClear();
  }
  ScratchDir dir_;
};

struct Token {
  CsvToken kind;
  std::string text;
  bool operator==(const Token& o) const { return kind == o.kind && text == o.text; }
};

std::vector<Token> ReadAll(const char* path, int headerLines) {
  std::vector<Token> tokens;
  CsvReader reader;
  if (!CsvOpen(reader, path, headerLines)) return tokens;
  // Bounded, so a reader that never ends fails the test instead of hanging it.
  for (int i = 0; i < 1000; ++i) {
    CsvToken kind = CsvNext(reader);
    tokens.push_back({kind, kind == CsvField ? reader.field : ""});
    if (kind == CsvEnd) break;
  }
  return tokens;
}

void PrintTo(const Token& t, std::ostream* os) {
  *os << (t.kind == CsvField ? "field '" + t.text + "'" : t.kind == CsvBreak ? "break" : "end");
}

TEST_F(TableFilesTest, ReaderSplitsFieldsAsTheTablesExpect) {
  const Token end{CsvEnd, ""};
  const Token brk{CsvBreak, ""};
  auto f = [](const std::string& s) { return Token{CsvField, s}; };
  std::string seventy(70, 'x');
  struct Case {
    const char* name;
    std::string body;  // after the two header lines
    std::vector<Token> tokens;
  } cases[] = {
      {"crlf keeps the carriage return", "1,2\r\n", {f("1"), f("2\r"), end}},
      {"no final line feed drops the field", "1,2", {f("1"), end}},
      {"slash line is dropped whole",
       "1,\n/ comment, with comma\n3\n",
       {f("1"), f(""), brk, f("3"), end}},
      {"slash mid-field drops the partial field", "ab/cd\nef\n", {brk, f("ef"), end}},
      {"slash on the last line without feed", "1\n/x", {f("1"), end}},
      {"70 characters split at 64", seventy + "\n", {f(std::string(64, 'x')), f("xxxxxx"), end}},
      {"byte 255 ends the file", "1,2\xff,3\n", {f("1"), end}},
      {"nothing after the header", "", {end}},
  };
  for (const Case& c : cases) {
    dir_.Write("t.csv", Header + c.body);
    EXPECT_EQ(ReadAll("t.csv", 2), c.tokens) << c.name;
  }
  // A header that never ends must not hang the reader.
  dir_.Write("short.csv", "only one header line");
  EXPECT_EQ(ReadAll("short.csv", 2), std::vector<Token>{end});
  dir_.Write("three.csv", "a\nb\nc\n9\n");
  EXPECT_EQ(ReadAll("three.csv", 3), (std::vector<Token>{f("9"), end}));
  CsvReader reader;
  EXPECT_FALSE(CsvOpen(reader, "missing.csv", 2));
}

TEST_F(TableFilesTest, ConversionsFollowStrtolAndAtof) {
  EXPECT_EQ(CsvInt(""), 0);
  EXPECT_EQ(CsvInt("  42"), 42);
  EXPECT_EQ(CsvInt("12abc"), 12);
  EXPECT_EQ(CsvInt("-7\r"), -7);
  EXPECT_EQ(CsvInt("x12"), 0);
  EXPECT_EQ(CsvInt("99999999999"), 2147483647);  // a 32-bit long saturates
  EXPECT_EQ(CsvInt("-99999999999"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(CsvFloat(" 0.25x"), 0.25f);
  EXPECT_FLOAT_EQ(CsvFloat(""), 0.0f);
  EXPECT_TRUE(std::isinf(CsvFloat("1e300")));
}

TEST_F(TableFilesTest, AnimeRowsFillFramesAndSlashLinesStartAnimations) {
  dir_.Write("img/chara/enemy/Enemy07Anime.csv",
             std::string(Header) + AnimeRow(10, 30) + AnimeRow(11, 31) + "/ next\n" +
                 "/ and an empty one\n" + AnimeRow(12, 32, "-1.5") +
                 // A short row continues on the next line: columns run across line ends.
                 "n,0,13,1,2,33,40\r\n3,-5,7,1,1,0.5,1,0,0,0,0,0\r\n" +
                 // The last row has no line feed: its last field and its frame are lost.
                 AnimeRow(14, 34, "0.5", ""));
  LoadAnimeTable(2, 7, "img/chara/enemy/Enemy07Anime.csv");
  const auto& anim = AnimeTable[2][7];
  EXPECT_EQ(anim[0][0].FrameCount, 2);
  const AnimeFrame& f = anim[0][1];
  EXPECT_EQ(f.FrameDuration, 11);
  EXPECT_EQ(f.FrameOffsetX, 1);
  EXPECT_EQ(f.FrameOffsetY, 2);
  EXPECT_EQ(f.FrameWidth, 31);
  EXPECT_EQ(f.FrameHeight, 40);
  EXPECT_EQ(f.FrameSpeed, 3);
  EXPECT_EQ(f.FrameSpeedY, -5);
  EXPECT_EQ(f.FrameLife, 7);
  EXPECT_EQ(f.FrameHurts, 1);
  EXPECT_EQ(f.FrameVulnerable, 1);
  EXPECT_FLOAT_EQ(f.FrameGravity, 0.5f);
  EXPECT_EQ(f.FrameTerrain, 1);
  EXPECT_EQ(f.FrameImage, 0);           // images come later, from the catalogue
  EXPECT_EQ(anim[1][0].FrameCount, 0);  // two slash lines in a row
  EXPECT_EQ(anim[2][0].FrameCount, 2);
  EXPECT_FLOAT_EQ(anim[2][0].FrameGravity, -1.5f);
  EXPECT_EQ(anim[2][1].FrameWidth, 33);
  EXPECT_EQ(anim[2][1].FrameLife, 7);       // from the second physical line
  EXPECT_EQ(anim[2][2].FrameDuration, 14);  // stored, though its frame was not counted
  EXPECT_EQ(AnimeTableAnimations[2][7], 3) << "the loaders look no further than the file reached";
  // A missing file is skipped without a message.
  LoadAnimeTable(2, 8, "img/chara/enemy/Enemy08Anime.csv");
  EXPECT_EQ(AnimeTable[2][8][0][0].FrameCount, 0);
  EXPECT_EQ(AnimeTableAnimations[2][8], 0);
  EXPECT_EQ(KitDebugLineCount(), 0);
}

TEST_F(TableFilesTest, AnimeRowsPastTheTableAreIgnored) {
  std::string body = Header;
  for (int i = 0; i < 20; ++i) body += AnimeRow(i + 1, 5);
  for (int a = 0; a < 70; ++a) body += "/\n" + AnimeRow(a + 100, 6);
  dir_.Write("Boss63Anime.csv", body);
  LoadAnimeTable(3, 63, "Boss63Anime.csv");
  EXPECT_EQ(AnimeTable[3][63][0][0].FrameCount, AnimeFrames);
  EXPECT_EQ(AnimeTable[3][63][0][15].FrameDuration, 16);
  EXPECT_EQ(AnimeTable[3][63][63][0].FrameDuration, 162);
  EXPECT_EQ(AnimeTableAnimations[3][63], AnimeCount);
  EXPECT_EQ(AnimeTable[4][0][0][0].FrameCount, 0);  // nothing spilled into the next table

  // Kinds and sub-types out of range change nothing anywhere.
  const std::vector<char> before(reinterpret_cast<const char*>(AnimeTable),
                                 reinterpret_cast<const char*>(AnimeTable) + sizeof AnimeTable);
  LoadAnimeTable(7, 0, "Boss63Anime.csv");
  LoadAnimeTable(2, 64, "Boss63Anime.csv");
  LoadAnimeTable(-1, 0, "Boss63Anime.csv");
  EXPECT_EQ(std::memcmp(before.data(), AnimeTable, sizeof AnimeTable), 0);
}

TEST_F(TableFilesTest, LifeIsReadWithinAMillionPointsEitherWay) {
  // The boss life bar draws two pixels a point: a Life as large as an int overflowed it.
  const struct {
    const char* text;
    int life;
  } cases[] = {{"60", 60},
               {"1000000", 1000000},
               {"1000001", 1000000},
               {"2147483647", 1000000},
               {"99999999999", 1000000},
               {"-2147483648", -1000000},
               {"-5", -5}};
  std::string body = Header;
  for (const auto& c : cases)
    body += std::string("n,0,10,1,2,30,40,3,-5,") + c.text + ",1,1,0.5,1,0,0,0,0,0\n";
  dir_.Write("Boss04Anime.csv", body);
  LoadAnimeTable(3, 4, "Boss04Anime.csv");
  for (size_t n = 0; n < std::size(cases); ++n) {
    EXPECT_EQ(AnimeTable[3][4][0][n].FrameLife, cases[n].life) << cases[n].text;
  }
}

TEST_F(TableFilesTest, BlockTableTakesItsColumnsAndMissingFileSaysReadError) {
  LoadBlockAnimeTable();
  ASSERT_GE(KitDebugLineCount(), 1);
  EXPECT_STREQ(KitDebugLine(0), "read error");
  dir_.Write("img/block/blockanime.csv",  // the folder name differs in letter case
             std::string(Header) + "t,0,8,1,2,x,1\n" + "t,1,9,3,4,x,0\n/\n/\nt,0,5,0,0,x,1\n");
  LoadBlockAnimeTable();
  EXPECT_EQ(BlockAnimeTable[0][0].FrameCount, 2);
  EXPECT_EQ(BlockAnimeTable[0][0].FrameDuration, 8);
  EXPECT_EQ(BlockAnimeTable[0][1].FrameOffsetX, 3);
  EXPECT_EQ(BlockAnimeTable[0][1].FrameOffsetY, 4);
  EXPECT_EQ(BlockAnimeTable[0][0].Solid, 1);
  EXPECT_EQ(BlockAnimeTable[0][1].Solid, 0);
  EXPECT_EQ(BlockAnimeTable[1][0].FrameCount, 0);
  EXPECT_EQ(BlockAnimeTable[2][0].FrameCount, 1);
  EXPECT_EQ(BlockAnimeTable[2][0].FrameDuration, 5);
}

TEST_F(TableFilesTest, SlotRowsCopyTheirCostToTheNextLevel) {
  dir_.Write("img/slotsetting/Slot/Slot.csv",
             std::string(Header) + "0,0,0,70,SPEED,\n" + "/ a comment keeps the indices\n" +
                 "0,0,1,80,SPEED 2,\r\n" + "0,0,2,90,x,\n" + "0,0,3,95,q,\n" +  // level 3 ...
                 "0,0,3,99,again,\n" +  // ... rewritten by a later row
                 "0,1,15,40,last level,\n" + "5,15,15,60,end of table,\n" + "9,0,0,50,outside,\n");
  LoadSlotTable();
  EXPECT_EQ(KitDebugLineCount(), 0);
  EXPECT_STREQ(SlotTable[0][0][0].Name, "SPEED");
  EXPECT_EQ(SlotTable[0][0][0].CellWidth, 70);
  EXPECT_STREQ(SlotTable[0][0][1].Name, "SPEED 2");
  EXPECT_EQ(SlotTable[0][0][1].CellWidth, 80);  // copied first, then its own row
  EXPECT_EQ(SlotTable[0][0][3].CellWidth, 99);
  EXPECT_STREQ(SlotTable[0][0][3].Name, "again");
  EXPECT_EQ(SlotTable[0][0][4].CellWidth, 99);  // no row of its own: the level before's cost
  EXPECT_EQ(SlotTable[0][0][5].CellWidth, 0);
  EXPECT_EQ(SlotTable[0][2][0].CellWidth, 40);  // after level 15 comes the next slot
  EXPECT_EQ(SlotTable[5][15][15].CellWidth, 60);
  EXPECT_EQ(SlotTable[0][0][0].Equipped, 0);  // set by start-up, not by the file
}

TEST_F(TableFilesTest, SlotRowsOutOfRangeAndMissingFile) {
  LoadSlotTable();
  ASSERT_GE(KitDebugLineCount(), 1);
  EXPECT_STREQ(KitDebugLine(0), "read error");
  dir_.Write("img/slotsetting/Slot/Slot.csv",
             std::string(Header) + "-1,0,15,50,x,\n6,0,0,50,x,\n0,16,0,50,x,\n0,0,-1,50,x,\n");
  LoadSlotTable();
  const char* bytes = reinterpret_cast<const char*>(SlotTable);
  EXPECT_EQ(std::count(bytes, bytes + sizeof SlotTable, 0), std::ptrdiff_t(sizeof SlotTable));
}

}  // namespace
