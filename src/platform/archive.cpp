#include "platform/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace {

// Each key position has its own steps: complement, rotate left, then XOR. The packer and the
// reader both take them from here.
struct KeyStep {
  bool complement;
  int rotate;
  std::uint8_t mix;
};
constexpr KeyStep KeySteps[ArchiveKeyBytes] = {
    {true, 3, 0x5A}, {false, 1, 0xC3}, {true, 5, 0x17}, {false, 7, 0x9E},
    {true, 2, 0x6B}, {false, 4, 0xD1}, {true, 6, 0x2F}, {false, 3, 0x84},
    {true, 1, 0x3C}, {false, 5, 0xE7}, {true, 7, 0x48}, {false, 2, 0xB5},
};
constexpr std::uint8_t FallbackKeyByte = 0x6D;

// Little-endian whatever the machine's own order: the bytes 0x44 0x58 give 0x5844, which is
// ArchiveMagic.
std::uint32_t Get16(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}
std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

// Says whether `b` starts a double-byte character. Code pages not listed, UTF-8 among them, count
// as single-byte, so only ASCII letters change case there.
bool IsLeadByte(std::uint8_t b, std::uint32_t codePage) {
  switch (codePage) {
    case 932:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
      return b >= 0x81 && b <= 0xFE;
    default:
      return false;
  }
}

// Reads `size` bytes at `offset` of the archive file, unscrambled.
bool ReadAt(const Archive& a, std::uint64_t offset, std::uint64_t size, std::uint8_t* out) {
  // The offset is tested first so that the subtraction cannot wrap; adding offset and size instead
  // could overflow.
  if (offset > a.size || size > a.size - offset) return false;
  if (size == 0) return true;
  if (a.fd < 0) {
    std::memcpy(out, a.memory.data() + offset, size);
  } else {
    std::uint64_t done = 0;
    while (done < size) {
      // pread may return fewer bytes than asked, hence the loop. Zero means the file ended before
      // its recorded size and fails like an error.
      ssize_t got = pread(a.fd, out + done, size - done, static_cast<off_t>(offset + done));
      if (got <= 0) return false;
      done += static_cast<std::uint64_t>(got);
    }
  }
  // The key position follows from the absolute offset, so any slice can be read without the bytes
  // before it.
  ArchiveScramble(out, size, offset, a.key);
  return true;
}

// Fills `a` as it goes, so after a failure its fields are half set. A second try is sound because
// it assigns each field again before using it.
bool TryHeader(Archive& a, const ArchiveKey& key) {
  std::uint8_t head[ArchiveHeaderBytes] = {};
  std::uint64_t have = a.size < ArchiveHeaderBytes ? a.size : ArchiveHeaderBytes;
  // The first 24 bytes hold the fields every version has; the code page at bytes 24 to 27 is
  // required only from version 4.
  if (have < 24) return false;
  // Must come before the read, since ReadAt unscrambles with a.key.
  a.key = key;
  if (!ReadAt(a, 0, have, head)) return false;
  if (Get16(head) != ArchiveMagic) return false;
  a.version = static_cast<int>(Get16(head + 2));
  if (a.version > ArchiveNewestVersion) return false;
  if (a.version >= 4 && have < ArchiveHeaderBytes) return false;
  std::uint32_t headSize = Get32(head + 4);
  a.dataStart = Get32(head + 8);
  std::uint64_t headStart = Get32(head + 12);
  // This offset and the next count from the start of the table block, not of the archive file.
  a.fileTableStart = Get32(head + 16);
  a.dirTableStart = Get32(head + 20);
  // Names of old archives are Shift-JIS.
  a.codePage = a.version >= 4 ? Get32(head + 24) : 932;
  a.fileRecordBytes = a.version >= 2 ? ArchiveFileRecordBytes : 40;
  if (a.dataStart > a.size) return false;
  if (a.fileTableStart > headSize || a.dirTableStart > headSize) return false;
  // Guarantees room for at least the root directory's record, which sits at offset 0 of the
  // directory table.
  if (std::uint64_t(a.dirTableStart) + ArchiveDirRecordBytes > headSize) return false;
  // Checked before the resize, so a false size cannot allocate more than the archive's own length.
  if (headStart > a.size || headSize > a.size - headStart) return false;
  a.table.resize(headSize);
  return ReadAt(a, headStart, headSize, a.table.data());
}

bool OpenHeader(Archive& a, const ArchiveKey& key) {
  return TryHeader(a, key) || TryHeader(a, ArchiveFallbackKey());
}

// The children of a directory are `count` file records in a row, starting at byte `firstOffset` of
// the file table. `parentOffset` is a byte offset in the directory table, or ArchiveNoParent.
struct DirRecord {
  std::uint32_t selfOffset, parentOffset, count, firstOffset;
};

bool ReadDir(const Archive& a, std::uint32_t offset, DirRecord* out) {
  std::uint64_t at = std::uint64_t(a.dirTableStart) + offset;
  if (at + ArchiveDirRecordBytes > a.table.size()) return false;
  const std::uint8_t* p = a.table.data() + at;
  *out = {Get32(p), Get32(p + 4), Get32(p + 8), Get32(p + 12)};
  return true;
}

// The file record at `offset` in the file table, or null when it does not fit.
const std::uint8_t* FileRecordAt(const Archive& a, std::uint64_t offset) {
  std::uint64_t at = std::uint64_t(a.fileTableStart) + offset;
  if (at + a.fileRecordBytes > a.table.size()) return nullptr;
  return a.table.data() + at;
}

// For a directory, dataOffset is the place of its DirRecord in the directory table, not of any
// contents. Records before version 2 end at byte 40 and have no packed size, so their files count
// as stored.
ArchiveEntry EntryOf(const Archive& a, const std::uint8_t* record, std::uint32_t offset) {
  ArchiveEntry e;
  e.recordOffset = offset;
  e.directory = (Get32(record + 4) & ArchiveDirectoryAttribute) != 0;
  e.dataOffset = Get32(record + 32);
  e.dataSize = Get32(record + 36);
  e.packedSize = a.version >= 2 ? Get32(record + 40) : ArchiveStoredFlag;
  return e;
}

// The name record at `offset` of the table block: its upper-case copy (4 + 4·Units bytes from
// the record start are compared) and the copy as written; null when it overruns the table.
const std::uint8_t* NameRecordAt(const Archive& a, std::uint32_t offset, std::uint32_t* units) {
  // Units itself must fit before it can be read; the second check then covers both copies of the
  // name.
  if (std::uint64_t(offset) + 4 > a.table.size()) return nullptr;
  const std::uint8_t* p = a.table.data() + offset;
  *units = Get16(p);
  if (std::uint64_t(offset) + 4 + 8ull * *units > a.table.size()) return nullptr;
  return p;
}

std::string WrittenName(const Archive& a, std::uint32_t nameOffset) {
  std::uint32_t units = 0;
  const std::uint8_t* p = NameRecordAt(a, nameOffset, &units);
  if (!p) return {};
  const char* written = reinterpret_cast<const char*>(p + 4 + 4 * units);
  // The copy is padded with zeros, so the name ends at the first one, or at the full width if
  // there is none.
  return std::string(written, strnlen(written, 4 * units));
}

// Searches the records of one directory for `part`, a directory or a file as asked.
bool FindInDir(const Archive& a, const DirRecord& dir, std::string_view part, bool wantDirectory,
               ArchiveEntry* out) {
  std::vector<std::uint8_t> wanted = ArchiveNameRecord(part, a.codePage);
  // For "abc" the record has 12 bytes and 8 are compared. Leaving out the copy as written is what
  // makes the search ignore case.
  std::size_t compared = 4 + (wanted.size() - 4) / 2;  // Units, Sum and the upper-case copy
  for (std::uint64_t i = 0; i < dir.count; ++i) {
    std::uint64_t offset = dir.firstOffset + i * a.fileRecordBytes;
    const std::uint8_t* record = FileRecordAt(a, offset);
    if (!record) return false;
    ArchiveEntry e = EntryOf(a, record, static_cast<std::uint32_t>(offset));
    if (e.directory != wantDirectory) continue;
    std::uint32_t units = 0;
    const std::uint8_t* name = NameRecordAt(a, Get32(record), &units);
    // Equal sizes keep the memcmp inside both records. An entry with an unreadable name is
    // skipped, while a file record outside the table ends the search.
    if (!name || std::uint64_t(units) * 8 + 4 != wanted.size()) continue;
    if (std::memcmp(name, wanted.data(), compared) == 0) {
      *out = e;
      return true;
    }
  }
  return false;
}

}  // namespace

ArchiveKey ArchiveKeyFromText(const char* text) {
  ArchiveKey key{};
  std::size_t length = text ? std::strlen(text) : 0;
  for (int i = 0; i < ArchiveKeyBytes; ++i) {
    // Short text repeats and characters past the twelfth have no effect. The length test also
    // keeps null or empty text from a modulo by zero.
    std::uint8_t b = length ? static_cast<std::uint8_t>(text[i % length]) : 0;
    const KeyStep& step = KeySteps[i];
    if (step.complement) b = static_cast<std::uint8_t>(~b);
    // Rotations run from 1 to 7, so both shifts stay within a byte. For the text "A" (0x41) at
    // position 0: complement 0xBE, rotated by 3 0xF5, XOR 0x5A gives 0xAF.
    b = static_cast<std::uint8_t>((b << step.rotate) | (b >> (8 - step.rotate)));
    key.bytes[i] = b ^ step.mix;
  }
  return key;
}

ArchiveKey ArchiveFallbackKey() {
  ArchiveKey key;
  std::memset(key.bytes, FallbackKeyByte, sizeof key.bytes);
  return key;
}

void ArchiveScramble(std::uint8_t* bytes, std::size_t size, std::uint64_t fileOffset,
                     const ArchiveKey& key) {
  // The key laid out for this offset over a whole number of periods, so the main loop has a
  // fixed length the compiler turns into wide XORs.
  constexpr std::size_t Span = 4 * ArchiveKeyBytes;
  std::uint8_t pattern[Span];
  for (std::size_t i = 0; i < Span; ++i) {
    // At offset 30 the pattern starts with key byte 6, as 30 % 12 is 6.
    pattern[i] = key.bytes[(fileOffset + i) % ArchiveKeyBytes];
  }
  std::size_t i = 0;
  for (; i + Span <= size; i += Span) {
    for (std::size_t j = 0; j < Span; ++j) bytes[i + j] ^= pattern[j];
  }
  // The tail restarts the pattern at 0, which fits because `i` is a multiple of Span here.
  for (std::size_t j = 0; i < size; ++i, ++j) bytes[i] ^= pattern[j];
}

std::vector<std::uint8_t> ArchiveNameRecord(std::string_view name, std::uint32_t codePage) {
  // Rounds up with room for at least one zero byte: "abc" takes 1 unit, "abcd" takes 2, and an
  // empty name still takes 1.
  std::size_t units = (name.size() + 4) / 4;
  std::vector<std::uint8_t> record(4 + 8 * units, 0);
  std::uint8_t* upper = record.data() + 4;
  std::uint8_t* written = upper + 4 * units;
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    std::uint8_t b = static_cast<std::uint8_t>(name[i]);
    written[i] = b;
    // A lead byte that ends the name has no partner and is copied like a single byte.
    if (IsLeadByte(b, codePage) && i + 1 < name.size()) {
      // The second byte of a double-byte character may look like a letter; it stays as it is.
      upper[i] = b;
      ++i;
      written[i] = upper[i] = static_cast<std::uint8_t>(name[i]);
    } else {
      upper[i] = (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 'a' + 'A') : b;
    }
  }
  // Summed over the upper-case copy, modulo 65536, so spellings that differ only in letter case
  // get the same sum.
  for (std::size_t i = 0; i < name.size(); ++i) sum = static_cast<std::uint16_t>(sum + upper[i]);
  record[0] = static_cast<std::uint8_t>(units);
  record[1] = static_cast<std::uint8_t>(units >> 8);
  record[2] = static_cast<std::uint8_t>(sum);
  record[3] = static_cast<std::uint8_t>(sum >> 8);
  return record;
}

namespace {

// Decodes the tokens of a compressed file of `dataSize` bytes whose whole packed form is
// `packedSize` bytes, of which the first `available` are at hand, into at most `want` bytes:
// the whole file when `want` is its size, else its first bytes, the stream read no further than
// they need. Any fault up to there fails as the whole file's would.
bool Unpack(const std::uint8_t* packed, std::size_t available, std::size_t packedSize,
            std::size_t dataSize, std::size_t want, std::vector<std::uint8_t>& out) {
  out.clear();
  if (available < ArchivePackHeaderBytes) return false;
  std::uint32_t unpacked = Get32(packed);
  std::uint32_t total = Get32(packed + 4);
  std::uint8_t marker = packed[8];
  if (unpacked != dataSize || total < ArchivePackHeaderBytes || total > packedSize) return false;
  // Each token of at least four bytes yields at most ArchiveMaxMatch bytes; a header claiming
  // more is a lie and must not make us allocate it.
  if (dataSize > std::uint64_t(total) * (ArchiveMaxMatch / 4 + 1)) return false;
  const bool whole = want >= dataSize;
  if (whole) want = dataSize;
  const std::size_t end = total < available ? total : available;
  // The first bytes need room for them and for the match that may run past them, not the file's.
  out.resize(whole ? dataSize : std::min<std::size_t>(dataSize, want + ArchiveMaxMatch));
  std::size_t pos = ArchivePackHeaderBytes;
  std::size_t at = 0;
  while (at < want || (whole && pos < total)) {
    if (pos == end) return false;
    std::uint8_t b = packed[pos++];
    if (b != marker) {
      if (at == dataSize) return false;
      out[at++] = b;
      continue;
    }
    if (pos == end) return false;
    std::uint8_t c = packed[pos++];
    if (c == marker) {
      if (at == dataSize) return false;
      out[at++] = marker;
      continue;
    }
    std::uint32_t e = c > marker ? c - 1u : c;
    std::size_t length = e >> 3;
    if (e & 4) {
      if (pos == end) return false;
      length += std::size_t(packed[pos++]) << 5;
    }
    length += ArchiveMinMatch;
    std::uint32_t distanceBytes = (e & 3) + 1;
    if (distanceBytes > 3 || end - pos < distanceBytes) return false;
    std::size_t distance = 0;
    for (std::uint32_t i = 0; i < distanceBytes; ++i)
      distance |= std::size_t(packed[pos++]) << (8 * i);
    distance += 1;
    if (distance > at || length > dataSize - at) return false;
    // Byte by byte: the source may overlap what is being written, repeating a pattern.
    for (std::size_t i = 0; i < length; ++i, ++at) out[at] = out[at - distance];
  }
  if (whole) return at == dataSize;
  out.resize(want);
  return true;
}

}  // namespace

bool ArchiveUnpack(const std::uint8_t* packed, std::size_t packedSize, std::size_t dataSize,
                   std::vector<std::uint8_t>& out) {
  return Unpack(packed, packedSize, packedSize, dataSize, dataSize, out);
}

// The member defaults leave fd at -1, so the assignment has no descriptor to close.
Archive::Archive(Archive&& other) noexcept {
  *this = std::move(other);
}

Archive& Archive::operator=(Archive&& other) noexcept {
  // Moving onto itself would otherwise close the descriptor it is meant to keep.
  if (this != &other) {
    if (fd >= 0) close(fd);
    // The source is left with -1, so its destructor does not close the descriptor now owned here.
    fd = std::exchange(other.fd, -1);
    memory = std::move(other.memory);
    size = other.size;
    key = other.key;
    version = other.version;
    codePage = other.codePage;
    dataStart = other.dataStart;
    fileTableStart = other.fileTableStart;
    dirTableStart = other.dirTableStart;
    fileRecordBytes = other.fileRecordBytes;
    table = std::move(other.table);
  }
  return *this;
}

Archive::~Archive() {
  if (fd >= 0) close(fd);
}

bool ArchiveOpenFile(const std::string& path, const ArchiveKey& key, Archive& out) {
  // Built in a local so that `out` stays as it was on failure, and the destructor closes the
  // descriptor on each early return.
  Archive a;
  a.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (a.fd < 0) return false;
  struct stat info;
  // A directory can be opened for reading too, and only a regular file's st_size is its length in
  // bytes.
  if (fstat(a.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  a.size = static_cast<std::uint64_t>(info.st_size);
  if (!OpenHeader(a, key)) return false;
  out = std::move(a);
  return true;
}

bool ArchiveOpenMemory(std::vector<std::uint8_t> bytes, const ArchiveKey& key, Archive& out) {
  Archive a;
  a.memory = std::move(bytes);
  // Taken after the move, from the vector that now owns the bytes. With fd left at -1, ReadAt
  // copies from memory.
  a.size = a.memory.size();
  if (!OpenHeader(a, key)) return false;
  out = std::move(a);
  return true;
}

// Resolves one part per round, with dirOffset as the current directory. In "chara/Boss/a.csv" the
// first two parts must be directories and the last a file.
bool ArchiveFind(const Archive& a, std::string_view path, ArchiveEntry* out) {
  std::uint32_t dirOffset = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find_first_of("/\\", start);
    bool last = end == std::string_view::npos;
    std::string_view part = path.substr(start, last ? std::string_view::npos : end - start);
    DirRecord dir;
    if (!ReadDir(a, dirOffset, &dir)) return false;
    if (last) {
      // A path that ends in a separator has an empty last part and finds nothing.
      if (part.empty() || part == "." || part == "..") return false;
      return FindInDir(a, dir, part, false, out);
    }
    if (part.empty()) {
      // Not only a leading separator does this: "a//b" looks for "b" in the root.
      dirOffset = 0;
    } else if (part == "..") {
      if (dir.parentOffset == ArchiveNoParent) return false;
      dirOffset = dir.parentOffset;
    } else if (part != ".") {
      ArchiveEntry found;
      if (!FindInDir(a, dir, part, true, &found)) return false;
      dirOffset = found.dataOffset;
    }
    start = end + 1;
  }
}

bool ArchiveRead(const Archive& a, const ArchiveEntry& entry, std::vector<std::uint8_t>& out) {
  return ArchiveReadStart(a, entry, ~std::size_t{0}, out);
}

bool ArchiveReadStart(const Archive& a, const ArchiveEntry& entry, std::size_t want,
                      std::vector<std::uint8_t>& out) {
  out.clear();
  if (entry.directory) return false;
  std::uint64_t at = a.dataStart + entry.dataOffset;
  if (entry.packedSize == ArchiveStoredFlag) {
    if (at > a.size || entry.dataSize > a.size - at) return false;
    out.resize(want < entry.dataSize ? want : entry.dataSize);
    return ReadAt(a, at, out.size(), out.data());
  }
  if (at > a.size || entry.packedSize > a.size - at) return false;
  // A literal costs at most two packed bytes a byte of output and a match less, and the token
  // that reaches the last byte wanted at most six: the first `want` bytes lie no further in.
  std::uint64_t need = entry.packedSize;
  if (want < entry.dataSize) {
    need = std::min<std::uint64_t>(need, ArchivePackHeaderBytes + 2 * std::uint64_t(want) + 8);
  }
  std::vector<std::uint8_t> packed(need);
  if (!ReadAt(a, at, need, packed.data())) return false;
  return Unpack(packed.data(), packed.size(), entry.packedSize, entry.dataSize, want, out);
}

// An explicit stack holds one Level per open directory, and each round handles one entry of the
// top one.
bool ArchiveWalk(const Archive& a,
                 const std::function<bool(const std::string&, const ArchiveEntry&)>& visit) {
  // Depth first with our own stack: a hostile table can nest as deep as it is long.
  struct Level {
    DirRecord dir;
    std::string prefix;
    std::uint64_t next;
  };
  // Holds the directory offsets already entered, with the root in from the start, so an entry
  // pointing back to the root is visited but not entered.
  std::set<std::uint32_t> seen = {0};
  std::vector<Level> stack(1);
  if (!ReadDir(a, 0, &stack[0].dir)) return false;
  stack[0].next = 0;
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.dir.count) {
      stack.pop_back();
      continue;
    }
    // `next` moves on before the child is pushed: push_back may reallocate the stack, after which
    // `level` must not be touched.
    std::uint64_t offset = level.dir.firstOffset + level.next++ * a.fileRecordBytes;
    const std::uint8_t* record = FileRecordAt(a, offset);
    if (!record) return false;
    ArchiveEntry e = EntryOf(a, record, static_cast<std::uint32_t>(offset));
    std::string path = level.prefix + WrittenName(a, Get32(record));
    if (!visit(path, e)) return false;
    // insert reports whether the offset is new, so a repeated directory is still visited but its
    // children are not walked twice.
    if (e.directory && seen.insert(e.dataOffset).second) {
      Level child;
      if (!ReadDir(a, e.dataOffset, &child.dir)) return false;
      child.prefix = path + "/";
      child.next = 0;
      stack.push_back(std::move(child));
    }
  }
  return true;
}
