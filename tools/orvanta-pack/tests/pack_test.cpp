/*
 * Checks the packer against the game's own reading code: packed bytes and whole archives are
 * decoded by the archive layer, the data file reader and the table loaders, and the command-line
 * tool is run as a separate process. The tests that need files build them in a ScratchDir and then
 * use relative paths such as "img", which works only while the scratch folder is the current
 * directory. Several rename the source folder away after packing, so that a later read under img/
 * has to be answered by img.zqa.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "data/anime_tables.h"
#include "data/table_dump.h"
#include "data/table_files.h"
#include "platform/archive.h"
#include "platform/data_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The decoder is told the original length by the caller. A failed decode is recorded without
// stopping the test, so the comparison that follows still runs and reports its input.
Bytes Unpacked(const Bytes& packed, std::size_t size) {
  Bytes out;
  EXPECT_TRUE(ArchiveUnpack(packed.data(), packed.size(), size, out));
  return out;
}

TEST(PackTest, PackedBytesDecodeToTheInput) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<Bytes> inputs;
  inputs.push_back({});
  inputs.push_back({42});
  inputs.push_back(Bytes(20000, 'a'));  // runs longer than one token can carry
  Bytes noise(70000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  inputs.push_back(noise);
  // The same noise twice, 70000 bytes apart: distances of three bytes.
  Bytes twice = noise;
  twice.insert(twice.end(), noise.begin(), noise.end());
  inputs.push_back(twice);
  // Every byte value, many times: the marker itself must be escaped.
  Bytes all;
  for (int r = 0; r < 50; ++r) {
    // The cast wraps at 256, so each round steps through the values differently: r = 0 gives 0, 1,
    // 2 up to 255, and r = 1 gives 0, 2, 4 up to 254, twice over.
    for (int v = 0; v < 256; ++v) all.push_back(static_cast<std::uint8_t>(v * (r + 1)));
  }
  inputs.push_back(all);
  for (const Bytes& in : inputs) {
    // The empty vector may hand over a null pointer here, together with a size of 0.
    Bytes packed = PackBytes(in.data(), in.size());
    EXPECT_EQ(Unpacked(packed, in.size()), in) << in.size();
  }
  // inputs[2] is the run of 20000 equal bytes, so the order of the push_back calls above matters.
  // At most 39 bytes less the 9-byte header leaves 30 for tokens, which only very long matches can
  // reach.
  EXPECT_LT(PackBytes(inputs[2].data(), inputs[2].size()).size(), 40u);
}

// Two header lines, then one line per row, with a "/" line before rows 4, 9, 14 and so on. Row 4
// reads "f,0,8,1,0,32,48,0,-4,3,..." because its columns repeat with periods 7, 3, 4 and 9. Rows
// end in \r\n and the other lines in \n, so both endings occur.
std::string TableText(int rows) {
  std::string text =
      "kind,sub,duration,x,y,w,h,speed,speedY,life,hurts,vuln,gravity,terrain\n"
      "animation table\n";
  for (int i = 0; i < rows; ++i) {
    if (i % 5 == 4) text += "/\n";
    text += "f,0," + std::to_string(4 + i % 7) + "," + std::to_string(i % 3) + ",0,32,48," +
            std::to_string(i % 4) + ",-" + std::to_string(i % 9) + ",3,1,1,0.5,1,0,0,0,0,0\r\n";
  }
  return text;
}

TEST(PackTest, TextTablesShrinkWellUnderHalf) {
  std::string text = TableText(120);
  Bytes packed = PackBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  EXPECT_LT(packed.size() * 2, text.size()) << packed.size() << " of " << text.size();
}

// The folder a round trip starts from: mixed-case names, nested folders, an empty folder, an
// empty file, a name whose length is a multiple of four, and data that does not compress.
void MakeFolder(const ScratchDir& dir) {
  dir.Write("img/chara/Boss/Boss00Anime.csv", TableText(40));
  dir.Write("img/chara/Boss/boss00_00_00.bmp", std::string(3000, '\x11') + "BM");
  dir.Write("img/Block/BlockAnime.csv", TableText(8));
  dir.Write("img/Tile", "four");
  dir.Write("img/empty.txt", "");
  std::mt19937 random(3);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  dir.Write("img/sound/se00.mp3", noise);
  // Writing a file cannot leave an empty folder behind, so this one is made directly. Only Listing
  // shows whether it survived the round trip.
  fs::create_directories(fs::path(dir.Path()) / "img/nothing/here");
}

// Folders get a trailing "/" so that a folder never equals a file of the same name. The sort is
// needed because directory iteration has no fixed order.
std::vector<std::string> Listing(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    names.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PackTest, FoldersRoundTripByteForByteThroughTheToolAndTheGameReader) {
  ScratchDir dir;
  MakeFolder(dir);
  for (bool compress : {true, false}) {
    std::string error;
    ASSERT_TRUE(WriteArchive("img", "img.zqa", compress, &error)) << error;
    fs::rename("img", "loose");  // from here on only the archive stands for img/
    std::string tool = ORVANTA_PACK_TOOL;
    ASSERT_EQ(std::system((tool + " --extract img.zqa out").c_str()), 0);
    // Catches files that are extra in the output, which the loop over the loose folder below would
    // not notice.
    EXPECT_EQ(Listing("out"), Listing("loose"));
    for (const auto& e : fs::recursive_directory_iterator("loose")) {
      if (e.is_directory()) continue;
      std::string relative = fs::relative(e.path(), "loose").string();
      EXPECT_EQ(dir.Read("out/" + relative), dir.Read("loose/" + relative)) << relative;
      // The game reads the same bytes through its data files, in any letter case.
      std::vector<unsigned char> bytes;
      std::string upper = "IMG/" + relative;
      // The folder name is raised too, so the read of IMG/... must still find img.zqa. The cast
      // matters because toupper is undefined for negative char values.
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ASSERT_TRUE(ReadDataFile(upper.c_str(), bytes)) << upper;
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), dir.Read("loose/" + relative));
    }
    // Leftovers in out could hide a file that the second pass fails to extract, and that pass
    // needs img back in place to pack it.
    fs::remove_all("out");
    fs::rename("loose", "img");
  }
}

TEST(PackTest, CompressionIsUsedOnlyWhereItHelps) {
  ScratchDir dir;
  MakeFolder(dir);
  std::string error;
  std::mt19937 random(5);
  std::string bigNoise(300000, '\0');
  for (char& c : bigNoise) c = static_cast<char>(random());
  dir.Write("img/sound/bgm00.mp3", bigNoise);  // large enough to be judged by a probe
  ASSERT_TRUE(WriteArchive("img", "img.zqa", true, &error)) << error;
  ASSERT_TRUE(WriteArchive("img", "stored.zqa", false, &error)) << error;
  EXPECT_LT(fs::file_size("img.zqa"), fs::file_size("stored.zqa"));
  Archive archive;
  ASSERT_TRUE(ArchiveOpenFile("img.zqa", ArchiveKeyFromText(ArchiveGameKey), archive));
  ArchiveEntry table, noise, empty;
  // Names inside the archive start below the packed folder, so there is no "img/" in front.
  ASSERT_TRUE(ArchiveFind(archive, "chara/Boss/Boss00Anime.csv", &table));
  ASSERT_TRUE(ArchiveFind(archive, "sound/se00.mp3", &noise));
  ASSERT_TRUE(ArchiveFind(archive, "empty.txt", &empty));
  ArchiveEntry big;
  ASSERT_TRUE(ArchiveFind(archive, "sound/bgm00.mp3", &big));
  EXPECT_EQ(big.packedSize, ArchiveStoredFlag);
  EXPECT_LT(table.packedSize * 2, table.dataSize);
  EXPECT_EQ(noise.packedSize, ArchiveStoredFlag);
  // An empty file cannot get smaller, since its packed form would still carry the 9-byte header.
  EXPECT_EQ(empty.packedSize, ArchiveStoredFlag);
  // Packing is deterministic: the same folder gives the same bytes.
  ASSERT_TRUE(WriteArchive("img", "again.zqa", true, &error));
  EXPECT_EQ(dir.Read("again.zqa"), dir.Read("img.zqa"));
}

TEST(PackTest, FoldersThatDifferOnlyInLetterCaseBecomeOne) {
  ScratchDir dir;
  dir.Write("img/chara/Boss/Boss00Anime.csv", "table");
  dir.Write("img/chara/boss/boss00_00_00.bmp", "picture");
  std::string error;
  ASSERT_TRUE(WriteArchive("img", "img.zqa", true, &error)) << error;
  fs::rename("img", "gone");
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(ReadDataFile("img/chara/Boss/Boss00Anime.csv", bytes));
  EXPECT_TRUE(ReadDataFile("img/chara/boss/boss00_00_00.bmp", bytes));
  // The vector is used for both reads, so this also checks that the second one replaces what the
  // first left there.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "picture");
  // Two files the game could not tell apart are refused.
  dir.Write("two/a.txt", "1");
  dir.Write("two/A.TXT", "2");
  EXPECT_FALSE(WriteArchive("two", "two.zqa", true, &error));
  // Other failures return false as well, so the message is checked for the cause.
  EXPECT_NE(error.find("letter case"), std::string::npos) << error;
}

TEST(PackTest, ListShowsTheTreeWithSizes) {
  ScratchDir dir;
  dir.Write("img/chara/Boss/Boss00Anime.csv", TableText(40));
  dir.Write("img/Tile", "four");
  std::string tool = ORVANTA_PACK_TOOL;
  ASSERT_EQ(std::system((tool + " img").c_str()), 0);  // writes img.zqa by default
  ASSERT_EQ(std::system((tool + " --list img.zqa > list.txt").c_str()), 0);
  std::string list = dir.Read("list.txt");
  // The line break right after the size shows that the file is stored: four bytes cannot shrink
  // below the header, so no "(packed" part follows.
  EXPECT_NE(list.find("Tile  4\n"), std::string::npos) << list;
  EXPECT_NE(list.find("chara/\nchara/Boss/\nchara/Boss/Boss00Anime.csv  "), std::string::npos)
      << list;
  EXPECT_NE(list.find("(packed "), std::string::npos) << list;
  // The signature, scrambled as an archive's, and nothing of an archive after it.
  std::string bad = {static_cast<char>(ArchiveMagic & 255), static_cast<char>(ArchiveMagic >> 8)};
  bad += " but not really an archive";
  // Uses the same key as the tool, so the signature is accepted and the archive has to be refused
  // for what follows it.
  ArchiveScramble(reinterpret_cast<std::uint8_t*>(bad.data()), bad.size(), 0,
                  ArchiveKeyFromText(ArchiveGameKey));
  dir.Write("bad.zqa", bad);
  EXPECT_NE(std::system((tool + " --list bad.zqa 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((tool + " missing-folder 2>/dev/null").c_str()), 0);
}

// Without this, a load that read nothing would leave the values of the load before it, and the two
// dumps would match anyway.
void ClearTables() {
  std::memset(AnimeTable, 0, sizeof AnimeTable);
  std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
  std::memset(SlotTable, 0, sizeof SlotTable);
}

std::string LoadAndDump(const ScratchDir& dir) {
  ClearTables();
  LoadBlockAnimeTable();
  LoadSlotTable();
  LoadAnimeTable(1, 0, "img/chara/player/Player0Anime.csv");
  LoadAnimeTable(3, 0, "img/chara/Boss/Boss00Anime.csv");
  EXPECT_TRUE(DumpTablesJson("tables.json"));
  return dir.Read("tables.json");
}

TEST(PackTest, TheGameReadsTheSameTablesFromTheArchiveAsFromTheFolder) {
  ScratchDir dir;
  dir.Write("img/chara/player/Player0Anime.csv", TableText(30));
  // Written under boss but loaded as Boss, so the loose folder must be read without regard to
  // letter case as well.
  dir.Write("img/chara/boss/Boss00Anime.csv", TableText(12));
  dir.Write("img/block/BlockAnime.csv", "h\nh\nb,0,8,0,0,x,1\n/\nb,0,6,1,1,x,0\n");
  dir.Write("img/slotsetting/Slot/Slot.csv", "h\nh\n0,0,0,70,SPEED,\n0,0,1,90,SPEED 2,\n");
  std::string loose = LoadAndDump(dir);
  // These two checks make sure the loose dump holds real data, since two unfilled dumps would also
  // be equal.
  EXPECT_NE(loose.find("\"Name\": \"SPEED 2\""), std::string::npos);
  // TableText(12) has "/" lines before rows 4 and 9, which split its rows into animations 0, 1 and
  // 2.
  EXPECT_NE(loose.find("\"kind\": 3, \"subType\": 0, \"anime\": 2"), std::string::npos);
  std::string error;
  ASSERT_TRUE(WriteArchive("img", "img.zqa", true, &error)) << error;
  fs::rename("img", "gone");
  EXPECT_EQ(LoadAndDump(dir), loose);
}

}  // namespace
