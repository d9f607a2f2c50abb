// Data archives: one scrambled file that stands for one data folder, holding its directory tree
// and files, each stored as is or compressed. The reader here is the only one: the game's data
// files, the packer's --list and --extract all go through it. The key transformations, the name
// records and the token format live here too, so the packer writes exactly what the game reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int ArchiveKeyBytes = 12;
constexpr const char* ArchiveGameExtension = "zqa";
constexpr const char* ArchiveGameKey = "KRAB";

constexpr std::uint16_t ArchiveMagic = 22596;
constexpr int ArchiveNewestVersion = 4;
constexpr std::uint32_t ArchiveNoParent = 0xFFFFFFFFu;
constexpr std::uint32_t ArchiveStoredFlag = 0xFFFFFFFFu;  // PackedSize of a file stored as is
constexpr std::uint32_t ArchiveDirectoryAttribute = 16;
constexpr std::uint32_t ArchiveUtf8CodePage = 65001;  // names with single-byte case rules
constexpr int ArchiveHeaderBytes = 28;
constexpr int ArchiveFileRecordBytes = 44;  // from version 2; 40 before
constexpr int ArchiveDirRecordBytes = 16;
constexpr int ArchivePackHeaderBytes = 9;
constexpr int ArchiveMinMatch = 4;
constexpr int ArchiveMaxMatch = 4 + 31 + (255 << 5);
constexpr std::uint32_t ArchiveMaxDistance = 1u << 24;

struct ArchiveKey {
  std::uint8_t bytes[ArchiveKeyBytes];
};

// The key made from the text handed to SetArchiveKey: repeated to 12 bytes, each byte then
// mixed by its position's own fixed steps.
ArchiveKey ArchiveKeyFromText(const char* text);
// Tried when the header does not open with the game's key.
ArchiveKey ArchiveFallbackKey();
// XORs `size` bytes that sit at `fileOffset` in the archive with their key bytes (its own inverse).
void ArchiveScramble(std::uint8_t* bytes, std::size_t size, std::uint64_t fileOffset,
                     const ArchiveKey& key);

// The name record of a path part: Units, Sum, the upper-case copy and the copy as written.
std::vector<std::uint8_t> ArchiveNameRecord(std::string_view name, std::uint32_t codePage);

// Decodes a compressed file (9-byte header, then tokens) into exactly `dataSize` bytes.
// False on any fault: truncated tokens, a back-reference before the start, output past the size.
bool ArchiveUnpack(const std::uint8_t* packed, std::size_t packedSize, std::size_t dataSize,
                   std::vector<std::uint8_t>& out);

// A file or directory found in an archive.
struct ArchiveEntry {
  std::uint32_t recordOffset = 0;  // in the file table
  bool directory = false;
  std::uint32_t dataOffset = 0;
  std::uint32_t dataSize = 0;
  std::uint32_t packedSize = ArchiveStoredFlag;
};

// An opened archive: the header and the unscrambled table block, with the file kept open for
// the data reads. Moves, does not copy.
struct Archive {
  Archive() = default;
  Archive(Archive&& other) noexcept;
  Archive& operator=(Archive&& other) noexcept;
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive();

  int fd = -1;
  std::vector<std::uint8_t> memory;  // the bytes themselves when opened from memory
  std::uint64_t size = 0;
  ArchiveKey key{};
  int version = 0;
  std::uint32_t codePage = 0;
  std::uint64_t dataStart = 0;
  std::uint32_t fileTableStart = 0;
  std::uint32_t dirTableStart = 0;
  int fileRecordBytes = ArchiveFileRecordBytes;
  std::vector<std::uint8_t> table;
};

// Opens with `key`, then with the fallback key. False for a short file, another magic, a version
// above 4 or tables that point outside the file.
bool ArchiveOpenFile(const std::string& path, const ArchiveKey& key, Archive& out);
bool ArchiveOpenMemory(std::vector<std::uint8_t> bytes, const ArchiveKey& key, Archive& out);

// Looks a path up from the root: parts split at "/" or "\", letter case ignored, "." stays,
// ".." goes up, an empty part goes back to the root. Only a file is found, not a directory.
bool ArchiveFind(const Archive& archive, std::string_view path, ArchiveEntry* out);
// The contents of a found file.
bool ArchiveRead(const Archive& archive, const ArchiveEntry& entry, std::vector<std::uint8_t>& out);
// Its first `want` bytes (all of it when shorter), read and unpacked no further than they need:
// enough to read a picture's header without the picture.
bool ArchiveReadStart(const Archive& archive, const ArchiveEntry& entry, std::size_t want,
                      std::vector<std::uint8_t>& out);

// Visits every entry below the root, parents before children, with its path as written
// ("chara/Boss/Boss00Anime.csv"). A directory seen twice is not entered again, so a looping
// table ends. False when a record points outside the table or `visit` returns false.
bool ArchiveWalk(
    const Archive& archive,
    const std::function<bool(const std::string& path, const ArchiveEntry& entry)>& visit);
