#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A tree to pack by hand, independently of the packer, so the reader is checked against the
// format itself.
struct Node {
  std::string name;
  // Decides which fields count: children for a directory, data and packed for a file.
  bool dir = false;
  std::string data;
  std::vector<Node> children;
  Bytes packed;  // non-empty: stored compressed as these bytes
};

Node Dir(std::string name, std::vector<Node> children) {
  return {std::move(name), true, "", std::move(children), {}};
}
Node File(std::string name, std::string data) {
  return {std::move(name), false, std::move(data), {}, {}};
}

// The unscrambled bytes of an archive and where its parts sit.
struct Built {
  Bytes bytes;
  std::size_t dataStart = 0;
  std::size_t headStart = 0;
  std::size_t dirTable = 0;                   // absolute
  std::map<std::string, std::size_t> record;  // absolute offset of each file record, by path
};

// Writes the low `width` bytes of v, lowest first, growing the buffer with zeros if they end
// beyond it. Inside the buffer it overwrites, which is how the tests spoil a field. Put(b, 0,
// 0x0102, 2) stores 02 01.
void Put(Bytes& b, std::size_t at, std::uint32_t v, int width = 4) {
  if (b.size() < at + width) b.resize(at + width);
  for (int i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Append(Bytes& b, std::uint32_t v, int width = 4) {
  Put(b, b.size(), v, width);
}

// The layout is header, data, names, file records, directory records. Versions below 2 have no
// packed field (40-byte records instead of 44) and versions below 4 no code page (24-byte header
// instead of 28). `dataPad` puts zeros ahead of the first file's data to shift its offset.
Built Build(Node root, int version = 4, std::size_t dataPad = 0) {
  int recordBytes = version >= 2 ? 44 : 40;
  std::size_t headerBytes = version >= 4 ? 28 : 24;
  Bytes data(dataPad, 0), names, files, dirs;
  // A directory whose children still need records. `self` is the offset of its own file record and
  // `parent` that of its parent's directory record, each counted from the start of its table.
  struct Pending {
    Node* node;
    std::string path;
    std::uint32_t self, parent;
  };
  std::map<std::string, std::size_t> relRecord;
  auto record = [&](const Node& n, std::uint32_t attr, std::uint32_t offset, std::uint32_t size,
                    std::uint32_t packed) {
    std::uint32_t nameAt = static_cast<std::uint32_t>(names.size());
    Bytes name = ArchiveNameRecord(n.name, ArchiveUtf8CodePage);
    names.insert(names.end(), name.begin(), name.end());
    Append(files, nameAt);
    Append(files, attr);
    // These 24 bytes stay zero and put the data offset at 32, the size at 36 and the packed size
    // at 40 within the record. The damage cases below rely on those positions.
    files.resize(files.size() + 24, 0);
    Append(files, offset);
    Append(files, size);
    if (recordBytes == 44) Append(files, packed);
  };
  // The root's record must come first: its queue entry names file record offset 0 as `self`.
  record(root, 16, 0, 0, ArchiveStoredFlag);
  std::vector<Pending> queue = {{&root, "", 0, ArchiveNoParent}};
  for (std::size_t q = 0; q < queue.size(); ++q) {
    // A copy, because push_back below may move the queue's elements while p is still in use.
    Pending p = queue[q];
    // Subdirectories are queued rather than entered at once, so the records of one directory's
    // children stand together, and this offset with a count describes them all.
    std::uint32_t first = static_cast<std::uint32_t>(files.size());
    for (Node& c : p.node->children) {
      std::string path = p.path + c.name;
      relRecord[path] = files.size();
      std::uint32_t self = static_cast<std::uint32_t>(files.size());
      if (c.dir) {
        // A directory's offset field points to its 16-byte directory record, whose index is the
        // queue's length before the push. In SampleTree, chara gets index 1 and offset 16, and
        // Boss index 2 and offset 32.
        record(c, 16, static_cast<std::uint32_t>(16 * queue.size()), 0, ArchiveStoredFlag);
        queue.push_back({&c, path + "/", self, static_cast<std::uint32_t>(16 * q)});
      } else {
        std::uint32_t offset = static_cast<std::uint32_t>(data.size());
        const std::string& raw = c.data;
        if (c.packed.empty()) {
          data.insert(data.end(), raw.begin(), raw.end());
          record(c, 32, offset, static_cast<std::uint32_t>(raw.size()), ArchiveStoredFlag);
        } else {
          data.insert(data.end(), c.packed.begin(), c.packed.end());
          // The size field keeps the unpacked length; the packed field holds the number of bytes
          // stored.
          record(c, 32, offset, static_cast<std::uint32_t>(raw.size()),
                 static_cast<std::uint32_t>(c.packed.size()));
        }
      }
    }
    // One record is written per queue entry, in queue order, which is what makes 16 times the
    // index a valid offset.
    Append(dirs, p.self);
    Append(dirs, p.parent);
    Append(dirs, static_cast<std::uint32_t>(p.node->children.size()));
    Append(dirs, first);
  }
  Built out;
  out.dataStart = headerBytes;
  out.headStart = headerBytes + data.size();
  std::size_t fileTable = out.headStart + names.size();
  out.dirTable = fileTable + files.size();
  // File records were noted relative to their table, whose place depends on the finished data and
  // names.
  for (auto& [path, at] : relRecord) out.record[path] = fileTable + at;
  Bytes& b = out.bytes;
  Append(b, ArchiveMagic, 2);
  Append(b, static_cast<std::uint32_t>(version), 2);
  Append(b, static_cast<std::uint32_t>(names.size() + files.size() + dirs.size()));
  Append(b, static_cast<std::uint32_t>(out.dataStart));
  Append(b, static_cast<std::uint32_t>(out.headStart));
  // This and the next field give the starts of the file and directory tables, counted from
  // headStart and not from the start of the archive.
  Append(b, static_cast<std::uint32_t>(names.size()));
  Append(b, static_cast<std::uint32_t>(names.size() + files.size()));
  if (version >= 4) Append(b, ArchiveUtf8CodePage);
  for (const Bytes* part : {&data, &names, &files, &dirs})
    b.insert(b.end(), part->begin(), part->end());
  return out;
}

// Takes the bytes by value, so the caller's plain copy can be spoiled and scrambled again. The
// header is scrambled too, as the range starts at offset 0.
Bytes Scrambled(Bytes bytes, const ArchiveKey& key = ArchiveKeyFromText(ArchiveGameKey)) {
  ArchiveScramble(bytes.data(), bytes.size(), 0, key);
  return bytes;
}

std::string ToText(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// Looks up and reads `path`; "<missing>" or "<damaged>" when that fails.
std::string ReadInside(const Bytes& archiveBytes, const std::string& path) {
  Archive a;
  // A third marker stands for an archive that does not open at all, which keeps a bad header apart
  // from a bad lookup or bad data.
  if (!ArchiveOpenMemory(archiveBytes, ArchiveKeyFromText(ArchiveGameKey), a)) return "<refused>";
  ArchiveEntry e;
  if (!ArchiveFind(a, path, &e)) return "<missing>";
  Bytes out;
  if (!ArchiveRead(a, e, out)) return "<damaged>";
  return ToText(out);
}

Node SampleTree() {
  return Dir("", {Dir("chara",
                      {Dir("Boss", {File("Boss00Anime.csv", "boss table")}), File("Tile", "four")}),
                  File("top.txt", "top")});
}

// A compressed block has a 9-byte head: the unpacked size, the size of the whole block with this
// head, and the marker byte that introduces a back-reference.
Bytes Packed(std::uint32_t size, std::uint8_t marker, Bytes tokens) {
  Bytes b;
  Append(b, size);
  Append(b, static_cast<std::uint32_t>(9 + tokens.size()));
  b.push_back(marker);
  b.insert(b.end(), tokens.begin(), tokens.end());
  return b;
}

TEST(ArchiveTest, PathsMatchWithoutLetterCaseAndWalkDotsAndRoot) {
  Bytes bytes = Scrambled(Build(SampleTree()).bytes);
  struct {
    const char* path;
    const char* expect;
  } cases[] = {
      {"chara/Boss/Boss00Anime.csv", "boss table"},
      {"CHARA/boss/boss00anime.CSV", "boss table"},
      {"chara\\BOSS\\Boss00Anime.csv", "boss table"},
      {"./chara/./boss/../Boss/Boss00Anime.csv", "boss table"},
      {"chara/boss/../../top.txt", "top"},
      {"chara/boss//top.txt", "top"},  // an empty part goes back to the root
      {"chara/tile", "four"},          // four letters still end with a zero unit
      {"../top.txt", "<missing>"},     // the root has no parent
      {"chara", "<missing>"},          // a directory is not a file
      {"top.txt/x", "<missing>"},      // nor is a file a directory
      {"chara/Boss/", "<missing>"},
      {"chara/Boss/Boss01Anime.csv", "<missing>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadInside(bytes, c.path), c.expect) << c.path;
}

TEST(ArchiveTest, NameRecordsHaveUnitsSumAndTwoCopies) {
  // A record is a four-byte head, with the unit count and the sum of the upper-cased bytes, then
  // two zero-padded copies of the name: upper-cased first, as given second. A unit is four bytes,
  // so "Tile" and its zero need 5 bytes and take 8.
  Bytes r = ArchiveNameRecord("Tile", ArchiveUtf8CodePage);
  ASSERT_EQ(r.size(), 4u + 16u);  // length 4: two units, so a zero byte still ends it
  EXPECT_EQ(r[0] | (r[1] << 8), 2);
  EXPECT_EQ(r[2] | (r[3] << 8), 'T' + 'I' + 'L' + 'E');
  EXPECT_EQ(std::string(r.begin() + 4, r.begin() + 12), std::string("TILE\0\0\0\0", 8));
  EXPECT_EQ(std::string(r.begin() + 12, r.end()), std::string("Tile\0\0\0\0", 8));
  // Three letters and their zero fill exactly one unit, so each copy takes 4 bytes.
  EXPECT_EQ(ArchiveNameRecord("abc", 932).size(), 4u + 8u);
  // In Shift-JIS the second byte of a double-byte character stays as it is.
  Bytes sjis = ArchiveNameRecord(
      "\x83\x61"
      "a",
      932);
  // 0x61 is also ASCII 'a', so upper-casing byte by byte would corrupt the character; the separate
  // 'a' after it does change.
  EXPECT_EQ(sjis[4 + 1], 0x61);
  EXPECT_EQ(sjis[4 + 2], 'A');
  // With the UTF-8 code page 0x83 does not open a pair, so the same 0x61 counts as a letter.
  EXPECT_EQ(ArchiveNameRecord("\x83\x61", ArchiveUtf8CodePage)[4 + 1], 'A');
}

TEST(ArchiveTest, ScrambleFollowsTheFileOffset) {
  ArchiveKey key = ArchiveKeyFromText("KRAB");
  std::uint8_t b[3] = {0, 0, 0};
  ArchiveScramble(b, 3, 13, key);  // offset 13 takes key byte 1
  // Zero bytes come out as the key itself, which shows the byte used at each place: b[2] lies at
  // offset 15, and 15 mod 12 = 3.
  EXPECT_EQ(b[0], key.bytes[1]);
  EXPECT_EQ(b[2], key.bytes[3]);
  // The string repeats to twelve bytes before the mixing, and is cut at twelve.
  ArchiveKey repeated = ArchiveKeyFromText("KRABKRABKRAB");
  ArchiveKey cut = ArchiveKeyFromText("KRABKRABKRABxyz");
  EXPECT_EQ(std::memcmp(key.bytes, repeated.bytes, 12), 0);
  EXPECT_EQ(std::memcmp(key.bytes, cut.bytes, 12), 0);
  EXPECT_NE(std::memcmp(key.bytes, ArchiveKeyFromText("KRAC").bytes, 12), 0);
  // A file whose data starts at offset 37 (37 mod 12 = 1) reads back through key byte 1.
  Built built = Build(Dir("", {File("a", "hello")}), 4, 9);
  // The 28-byte header of version 4 and 9 bytes of padding make 37. If the header size changed,
  // the read below would no longer start inside the key, so this is asserted first.
  ASSERT_EQ(built.dataStart + 9, 37u);
  EXPECT_EQ(ReadInside(Scrambled(built.bytes), "a"), "hello");
}

TEST(ArchiveTest, TheFallbackKeyOpensAndOtherKeysDoNot) {
  Bytes plain = Build(SampleTree()).bytes;
  // ReadInside hands over the game key alone; an archive scrambled with the fallback key must open
  // all the same.
  EXPECT_EQ(ReadInside(Scrambled(plain, ArchiveFallbackKey()), "top.txt"), "top");
  EXPECT_EQ(ReadInside(Scrambled(plain, ArchiveKeyFromText("OTHER")), "top.txt"), "<refused>");
}

TEST(ArchiveTest, OlderVersionsReadWithTheirSmallerRecords) {
  // Versions 0 and 1 cover the 40-byte records, 2 and 3 the 44-byte records behind the short
  // header, and 4 the header with a code page.
  for (int version = 0; version <= 4; ++version) {
    EXPECT_EQ(ReadInside(Scrambled(Build(SampleTree(), version).bytes), "CHARA/TILE"), "four")
        << version;
  }
}

TEST(ArchiveTest, UnpackDecodesEveryTokenShape) {
  Bytes out;
  // "x", then distance 1 length 10: the last byte repeated ten times.
  ASSERT_TRUE(ArchiveUnpack(Packed(11, 0xFE, {'x', 0xFE, 6 << 3, 0}).data(), 14, 11, out));
  EXPECT_EQ(ToText(out), std::string(11, 'x'));
  // A code above the marker counts one less; marker twice is the marker itself.
  ASSERT_TRUE(
      ArchiveUnpack(Packed(9, 0x10, {'a', 'b', 0x10, 0x10, 0x10, 17, 2}).data(), 16, 9, out));
  // The last code, 17, lies above the marker 16 and so counts as 16. Its top five bits give 2, for
  // a length of 2 + 4 = 6, and the byte 2 means distance 3: the three bytes already written are
  // repeated twice.
  EXPECT_EQ(ToText(out),
            "ab\x10"
            "ab\x10"
            "ab\x10");
  // Bit 2 adds a length byte, shifted by 5: length 4 + 8 + 32 = 44; a distance of two bytes.
  Bytes tokens = {'q', 'r', 0xFF, (8 << 3) | 4 | 1, 1, 1, 0};
  // The code is 69: the top five bits give 8, bit 2 announces the length byte, and the low bit
  // selects a two-byte distance. The bytes 1, 0 are the distance less one, so it is 2, and the
  // pair is repeated up to 2 + 44 = 46 bytes.
  ASSERT_TRUE(ArchiveUnpack(Packed(46, 0xFF, tokens).data(), 9 + tokens.size(), 46, out));
  std::string expect;
  for (int i = 0; i < 23; ++i) expect += "qr";
  EXPECT_EQ(ToText(out), expect);
}

// A picture's header is read at start-up without the picture: the first bytes of a file, stored
// or packed, are the first bytes of the whole, and a packed stream is read no further than they
// need, so a fault past them does not show.
TEST(ArchiveTest, TheStartOfAFileIsTheStartOfTheWholeFile) {
  const Bytes tokens = {'q', 'r', 0xFF, (8 << 3) | 4 | 1, 1, 1, 0};  // "qr", then 44 bytes more
  std::string qr;
  for (int i = 0; i < 23; ++i) qr += "qr";
  Node tree = Dir("", {File("stored", "0123456789"), File("packed", qr), File("cut", qr)});
  tree.children[1].packed = Packed(46, 0xFF, tokens);
  // Claims two bytes more than its tokens give: the whole is refused, its start is not.
  tree.children[2].data = qr + "!!";
  tree.children[2].packed = Packed(48, 0xFF, tokens);
  Archive a;
  ASSERT_TRUE(
      ArchiveOpenMemory(Scrambled(Build(tree).bytes), ArchiveKeyFromText(ArchiveGameKey), a));
  struct Case {
    const char* file;
    std::size_t want;
    bool read;
    std::string start;
  } cases[] = {
      {"stored", 0, true, ""},
      {"stored", 4, true, "0123"},
      {"stored", 10, true, "0123456789"},
      {"stored", 99, true, "0123456789"},
      {"packed", 1, true, "q"},
      {"packed", 3, true, "qrq"},
      {"packed", 46, true, qr},
      {"packed", 999, true, qr},
      {"cut", 5, true, "qrqrq"},
      {"cut", 46, true, qr},
      {"cut", 48, false, ""},
  };
  for (const Case& c : cases) {
    ArchiveEntry e;
    ASSERT_TRUE(ArchiveFind(a, c.file, &e)) << c.file;
    Bytes out;
    ASSERT_EQ(ArchiveReadStart(a, e, c.want, out), c.read) << c.file << " " << c.want;
    if (c.read) {
      EXPECT_EQ(ToText(out), c.start) << c.file << " " << c.want;
    }
  }
  EXPECT_EQ(ReadInside(Scrambled(Build(tree).bytes), "cut"), "<damaged>");
}

TEST(ArchiveTest, BrokenArchivesAreRefusedCleanly) {
  Built good =
      Build(Dir("", {Dir("d", {File("f", "0123456789")}), File("p", std::string(11, 'x'))}));
  // Make "p" a compressed file we can spoil.
  Node packedTree = Dir("", {File("p", std::string(11, 'x'))});
  // Within this block, bytes 0 to 8 are the head, 9 the literal, 10 the marker, 11 the code and 12
  // the distance. Writing 7 << 3 at 11 asks for 11 bytes after the first x, making 12 where 11 are
  // allowed. Writing 11 at 4 ends the block right after the marker.
  packedTree.children[0].packed = Packed(11, 0xFE, {'x', 0xFE, 6 << 3, 0});
  Built packed = Build(packedTree);
  std::size_t f = good.record.at("d/f");
  std::size_t p = packed.record.at("p");
  struct Case {
    const char* name;
    // A reference, so `good` and `packed` must outlive the table; the loop spoils a copy and
    // leaves them intact for the next case.
    const Built& base;
    std::size_t at;
    std::uint32_t value;
    int width;
    // The directory-count case asks for "zz", which matches no child, so the search cannot stop
    // early and has to meet the end of the table.
    const char* path;
    const char* expect;
  } cases[] = {
      {"wrong magic", good, 0, 'Z' | ('X' << 8), 2, "d/f", "<refused>"},
      {"version 5", good, 2, 5, 2, "d/f", "<refused>"},
      {"table block past the end", good, 4, 0x7FFFFFFF, 4, "d/f", "<refused>"},
      {"table start past the end", good, 12, 0xFFFFFFF0, 4, "d/f", "<refused>"},
      {"data start past the end", good, 8, 0xFFFFFF00, 4, "d/f", "<refused>"},
      {"file table past the block", good, 16, 0xFFFF, 4, "d/f", "<refused>"},
      {"directory table past the block", good, 20, 0xFFFF, 4, "d/f", "<refused>"},
      {"name record overruns the table", good, f, 0xFFFFFFF0, 4, "d/f", "<missing>"},
      {"directory count runs off the table", good, good.dirTable + 8, 0xFFFFFFFF, 4, "zz",
       "<missing>"},
      {"data offset outside the file", good, f + 32, 0xFFFFFF00, 4, "d/f", "<damaged>"},
      {"data size outside the file", good, f + 36, 0x7FFFFFFF, 4, "d/f", "<damaged>"},
      {"packed size larger than the file", packed, p + 40, 0x7FFFFFFF, 4, "p", "<damaged>"},
      {"packed size below the header", packed, p + 40, 5, 4, "p", "<damaged>"},
      {"unpacked size differs", packed, p + 36, 12, 4, "p", "<damaged>"},
      {"back-reference before the start", packed, packed.dataStart + 11, 1, 1, "p", "<damaged>"},
      {"back-reference past the size", packed, packed.dataStart + 11, 7 << 3, 1, "p", "<damaged>"},
      {"distance of four bytes", packed, packed.dataStart + 11, (6 << 3) | 3, 1, "p", "<damaged>"},
      {"token cut by the packed size", packed, packed.dataStart + 4, 11, 4, "p", "<damaged>"},
  };
  for (const Case& c : cases) {
    Bytes bytes = c.base.bytes;
    // Spoiled before scrambling, so the value reaches the reader exactly as listed.
    Put(bytes, c.at, c.value, c.width);
    EXPECT_EQ(ReadInside(Scrambled(bytes), c.path), c.expect) << c.name;
  }
  // Every truncation of a good archive is refused or reads short, never past its end.
  Bytes whole = Scrambled(good.bytes);
  // The tables come last in the archive, so a cut of even one byte reaches them. Which failure
  // results depends on the cut, and each of the three is accepted.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::string got = ReadInside(Bytes(whole.begin(), whole.begin() + n), "d/f");
    EXPECT_TRUE(got == "<refused>" || got == "<missing>" || got == "<damaged>") << n;
  }
}

TEST(ArchiveTest, WalkStopsAtDirectoriesThatLoop) {
  Built built = Build(Dir("", {Dir("a", {File("f", "x")})}));
  // Point "a" back at the root directory record.
  Put(built.bytes, built.record.at("a") + 32, 0);
  Archive archive;
  ASSERT_TRUE(
      ArchiveOpenMemory(Scrambled(built.bytes), ArchiveKeyFromText(ArchiveGameKey), archive));
  std::vector<std::string> seen;
  EXPECT_TRUE(ArchiveWalk(archive, [&](const std::string& path, const ArchiveEntry&) {
    seen.push_back(path);
    return true;
  }));
  // "a" is reported once and the root it leads to is not entered again, yet the walk still returns
  // true.
  EXPECT_EQ(seen, std::vector<std::string>{"a"});
  ArchiveEntry e;
  // Each "a" leads back to the root, whose one child is "a", so the final "f" is not found there.
  EXPECT_FALSE(ArchiveFind(archive, "a/a/a/a/a/a/f", &e));
}

// The archive layer under every data-file open of the kit.
class ArchiveLookupTest : public ::testing::Test {
 protected:
  // Stores the tree as a version 4 archive under the game key, the settings the lookup starts
  // with.
  void WriteArchive(const std::string& relative, const Node& tree) {
    dir_.Write(relative, ToText(Scrambled(Build(tree).bytes)));
  }
  std::string Read(const char* path) {
    std::vector<unsigned char> out;
    if (!ReadDataFile(path, out)) return "<none>";
    return std::string(out.begin(), out.end());
  }
  // The extension and key are set for the whole process, so a test that changes them must not pass
  // them on to the next.
  void TearDown() override {
    DataFileSetArchiveExtension(ArchiveGameExtension);
    DataFileSetArchiveKey(ArchiveGameKey);
  }
  // The tests read by relative path what they write here, so this folder has to be the working
  // directory as well.
  ScratchDir dir_;
};

TEST_F(ArchiveLookupTest, AnArchiveStandsForItsFolderInAnySpelling) {
  WriteArchive("IMG.ZQA", Dir("", {Dir("Chara", {Dir("Boss", {File("Boss00Anime.csv", "csv")})}),
                                   Dir("chara2", {})}));
  dir_.Write("img/loose.txt", "loose");
  dir_.Write("other/loose.txt", "other");
  // The archive replaces the folder in the path: the part after img/ is what gets looked up inside
  // IMG.ZQA.
  EXPECT_EQ(Read("img/chara/Boss/Boss00Anime.csv"), "csv");
  EXPECT_EQ(Read("img/chara/boss/BOSS00ANIME.CSV"), "csv");
  EXPECT_EQ(Read((dir_.Path() + "/img/Chara/Boss/Boss00Anime.csv").c_str()), "csv");
  // Once an archive stands for the folder, a loose file beside it is not read.
  EXPECT_EQ(Read("img/loose.txt"), "<none>");
  EXPECT_EQ(Read("Other/LOOSE.txt"), "other");  // loose lookup ignores letter case too
}

TEST_F(ArchiveLookupTest, TheShortestFolderWinsAndBrokenArchivesAreSkipped) {
  WriteArchive("data.zqa", Dir("", {Dir("img", {File("a.txt", "outer")})}));
  WriteArchive("data/img.zqa", Dir("", {File("a.txt", "inner")}));
  // Both archives could answer, data.zqa with img/a.txt and data/img.zqa with a.txt; the folder
  // nearer the start of the path is tried first.
  EXPECT_EQ(Read("data/img/a.txt"), "outer");
  dir_.Write("data.zqa", "not an archive at all, just text");
  EXPECT_EQ(Read("data/img/a.txt"), "inner");
}

TEST_F(ArchiveLookupTest, TheLastArchiveIsRememberedUntilItsFileChanges) {
  WriteArchive("data/img.zqa", Dir("", {File("a.txt", "inner")}));
  EXPECT_EQ(Read("data/img/a.txt"), "inner");
  // A shorter folder's archive appears, but the path goes straight to the remembered one.
  WriteArchive("data.zqa", Dir("", {Dir("img", {File("a.txt", "outer")})}));
  EXPECT_EQ(Read("data/img/a.txt"), "inner");
  // This failing read sets up the next line: the search for data/else opens data.zqa, which then
  // takes the place of data/img.zqa as the remembered archive.
  EXPECT_EQ(Read("data/else/a.txt"), "<none>");  // not under the remembered folder
  EXPECT_EQ(Read("data/img/a.txt"), "outer");    // data.zqa was found and remembered
  // The new text has 10 bytes where the old had 5, so the archive's size changes and not just its
  // time.
  WriteArchive("data.zqa", Dir("", {Dir("img", {File("a.txt", "rewritten!")})}));
  EXPECT_EQ(Read("data/img/a.txt"), "rewritten!");
}

TEST_F(ArchiveLookupTest, AStampNamesTheArchiveThatHoldsTheFile) {
  WriteArchive("img.zqa", Dir("", {Dir("etc", {File("Pic.bmp", "archived")})}));
  dir_.Write("img/etc/Pic.bmp", "loose");
  DataFileStamp stamp;
  ASSERT_TRUE(StampDataFile("img/etc/pic.bmp", stamp));
  EXPECT_EQ(stamp.file, dir_.Path() + "/img.zqa");
  // The inner path is upper-cased and starts below the archive's folder, whatever spelling was
  // asked for.
  EXPECT_EQ(stamp.inner, "ETC/PIC.BMP");
  // The size is that of the whole archive, not of the 8 bytes stored for the picture.
  EXPECT_EQ(stamp.size, static_cast<std::int64_t>(std::filesystem::file_size("img.zqa")));
  EXPECT_FALSE(StampDataFile("img/etc/missing.bmp", stamp)) << "not in the archive";
  ASSERT_TRUE(std::filesystem::remove("img.zqa"));
  ASSERT_TRUE(StampDataFile("img/etc/pic.bmp", stamp));
  // A loose file is stamped with the relative path as asked, but in the letter case found on disk.
  EXPECT_EQ(stamp.file, "img/etc/Pic.bmp") << "the loose file, once no archive stands for it";
}

// The start-up batch's headers are one reading of the data: within a lookup batch the archive
// (or none) found for a folder stands for every file in it, and after it the folder is looked
// at again.
TEST_F(ArchiveLookupTest, ABatchLooksAtEachFolderOnceAndReadsWhatAReadAloneReads) {
  dir_.Write("img/a.txt", "loose a");
  dir_.Write("img/b.txt", "loose b");
  std::vector<unsigned char> start;
  auto text = [&] { return std::string(start.begin(), start.end()); };
  {
    const DataFileLookupBatch batch;
    EXPECT_EQ(Read("IMG/A.TXT"), "loose a");  // in another spelling: the folders are listed
    ASSERT_TRUE(ReadDataFileStart("img/b.txt", 5, start));
    EXPECT_EQ(text(), "loose");
    WriteArchive("img.zqa", Dir("", {File("a.txt", "packed a")}));
    EXPECT_EQ(Read("img/a.txt"), "loose a") << "the folder was looked at for this batch";
    dir_.Write("img/C.txt", "loose c");
    EXPECT_EQ(Read("img/C.txt"), "loose c") << "spelled as it is, a file is opened as it is";
    EXPECT_EQ(Read("img/c.txt"), "<none>") << "the folder's listing is the batch's";
    {
      const DataFileLookupBatch nested;
      EXPECT_EQ(Read("img/b.txt"), "loose b");
    }
    EXPECT_EQ(Read("img/a.txt"), "loose a") << "a nested batch leaves the outer one whole";
  }
  EXPECT_EQ(Read("img/a.txt"), "packed a");
  DataFileSetArchiveExtension("none");
  EXPECT_EQ(Read("img/c.txt"), "loose c");
  DataFileSetArchiveExtension(ArchiveGameExtension);
  ASSERT_TRUE(ReadDataFileStart("img/a.txt", 6, start));
  EXPECT_EQ(text(), "packed");
  ASSERT_TRUE(ReadDataFileStart("img/a.txt", 100, start));
  EXPECT_EQ(text(), "packed a");
  EXPECT_FALSE(ReadDataFileStart("img/b.txt", 4, start)) << "not in the archive";
}

TEST_F(ArchiveLookupTest, TheExtensionAndKeyComeFromTheKit) {
  dir_.Write("img.pak", ToText(Scrambled(Build(Dir("", {File("a", "pak")})).bytes,
                                         ArchiveKeyFromText("SECRET"))));
  dir_.Write("img/a", "loose");
  // The extension is still the game's own, so img.pak does not yet stand for the folder.
  EXPECT_EQ(Read("img/a"), "loose");
  DataFileSetArchiveExtension("pak");
  EXPECT_EQ(Read("img/a"), "loose");  // with the wrong key the archive is not used
  // img.pak was turned down a moment ago and has not changed on disk, so a new key must make the
  // lookup try it again.
  DataFileSetArchiveKey("SECRET");
  EXPECT_EQ(Read("img/a"), "pak");
}

}  // namespace
