/*
 * Fills a few entries of the global animation, block and slot tables by hand, dumps them to JSON
 * and compares the whole file text, so key order, spacing and line breaks all count. Entries left
 * at zero must not appear in the dump.
 */
#include "data/table_dump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "data/anime_tables.h"
#include "support/test_support.h"

namespace {

class TableDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are globals that outlive a test, so anything left in them would add entries to
    // the exact text expected below.
    std::memset(AnimeTable, 0, sizeof AnimeTable);
    std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
    std::memset(SlotTable, 0, sizeof SlotTable);
  }
  ScratchDir dir_;
};

TEST_F(TableDumpTest, ListsWhatTheGameReadInTheRunnersShape) {
  AnimeFrame* frames = AnimeTable[2][7][0];
  // Values go in by member order, which differs from the order of the JSON keys. The fifth value,
  // 2, is the animation's frame count, kept in its first frame.
  frames[0] = {0, 10, 1, 2, 2, 32, 48, 30, 40, 7, 3, -5, 1, 1, 1, 0.5f};
  frames[1].FrameDuration = 4;
  frames[1].FrameGravity = INFINITY;  // JSON has no infinity
  frames[2].FrameDuration = 99;       // past the frame count: not listed
  BlockAnimeTable[3][0] = {8, 0, -2, 1, 1, 16, 16};
  // Level 1 has a width but no name, level 0 a name but no width; both must be listed.
  SlotTable[0][0][1].CellWidth = 90;
  // The quote, the carriage return and the stray byte 0xff come out escaped, while the last three
  // bytes are valid UTF-8 and pass through unchanged.
  std::strcpy(SlotTable[0][0][0].Name, "SP\"EED\r\xff\xe3\x81\x82");
  SlotTable[0][0][0].Equipped = 1;
  ASSERT_TRUE(DumpTablesJson("tables.json"));
  EXPECT_EQ(dir_.Read("tables.json"),
            "{\"anime\": [\n"
            "  {\"kind\": 2, \"subType\": 7, \"anime\": 0, \"frameCount\": 2, \"frames\": ["
            "{\"FrameDuration\": 10, \"FrameOffsetX\": 1, \"FrameOffsetY\": 2, \"FrameWidth\": 30, "
            "\"FrameHeight\": 40, \"FrameSpeed\": 3, \"FrameSpeedY\": -5, \"FrameLife\": 7, "
            "\"FrameHurts\": 1, \"FrameVulnerable\": 1, \"FrameGravity\": 0.5, \"FrameTerrain\": "
            "1, \"FrameImageW\": 32, \"FrameImageH\": 48}, "
            "{\"FrameDuration\": 4, \"FrameOffsetX\": 0, \"FrameOffsetY\": 0, \"FrameWidth\": 0, "
            "\"FrameHeight\": 0, \"FrameSpeed\": 0, \"FrameSpeedY\": 0, \"FrameLife\": 0, "
            "\"FrameHurts\": 0, \"FrameVulnerable\": 0, \"FrameGravity\": null, \"FrameTerrain\": "
            "0, \"FrameImageW\": 0, \"FrameImageH\": 0}]}],\n"
            "\"blocks\": [\n"
            "  {\"type\": 3, \"frameCount\": 1, \"frames\": [{\"FrameDuration\": 8, "
            "\"FrameOffsetX\": 0, \"FrameOffsetY\": -2, \"Solid\": 1}]}],\n"
            "\"slots\": [\n"
            "  {\"group\": 0, \"slot\": 0, \"level\": 0, \"Name\": "
            "\"SP\\\"EED\\u000d\\u00ff\xe3\x81\x82\", \"CellWidth\": 0, \"Equipped\": 1, "
            "\"Usable\": 0},\n"
            "  {\"group\": 0, \"slot\": 0, \"level\": 1, \"Name\": \"\", \"CellWidth\": 90, "
            "\"Equipped\": 0, \"Usable\": 0}]}\n");
  // A path that can't be opened must be reported through the return value.
  EXPECT_FALSE(DumpTablesJson("no/such/folder/tables.json"));
}

}  // namespace
