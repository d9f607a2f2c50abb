#include "archive_writer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/archive.h"

namespace fs = std::filesystem;

namespace {

constexpr int ChainDepth = 96;
constexpr std::uint32_t FileAttribute = 32;  // "archive", as a fresh Windows file has it

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Hash4(const std::uint8_t* p, int bits) {
  std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                    (std::uint32_t(p[3]) << 24);
  return (v * 2654435761u) >> (32 - bits);
}

int DistanceBytes(std::size_t distance) {
  std::size_t d = distance - 1;
  return d < 0x100 ? 1 : d < 0x10000 ? 2 : 3;
}

// Bytes a back-reference token takes.
int TokenCost(std::size_t length, std::size_t distance) {
  return 2 + (length - ArchiveMinMatch >= 32 ? 1 : 0) + DistanceBytes(distance);
}

struct Matcher {
  static constexpr std::uint32_t None = 0xFFFFFFFFu;
  const std::uint8_t* data;
  std::size_t size;
  int bits;
  std::vector<std::uint32_t> head;
  std::vector<std::uint32_t> prev;

  // About one hash slot per byte (within limits), so the chains stay short even in data
  // without repeats, such as a sound that is already compressed.
  static int BitsFor(std::size_t n) {
    int b = 10;
    while (b < 23 && (std::size_t(1) << b) < n) ++b;
    return b;
  }

  Matcher(const std::uint8_t* d, std::size_t n)
      : data(d), size(n), bits(BitsFor(n)), head(std::size_t(1) << bits, None), prev(n, None) {}

  void Insert(std::size_t at) {
    if (at + ArchiveMinMatch > size) return;
    std::uint32_t h = Hash4(data + at, bits);
    prev[at] = head[h];
    head[h] = static_cast<std::uint32_t>(at);
  }

  // The longest earlier match at `at`, the nearest on ties; length 0 when none.
  void Find(std::size_t at, std::size_t* length, std::size_t* distance) const {
    *length = 0;
    *distance = 0;
    if (at + ArchiveMinMatch > size) return;
    std::size_t limit = std::min<std::size_t>(ArchiveMaxMatch, size - at);
    std::uint32_t candidate = head[Hash4(data + at, bits)];
    for (int depth = 0; candidate != None && depth < ChainDepth; ++depth) {
      std::size_t from = candidate;
      std::size_t d = at - from;
      if (d > ArchiveMaxDistance) break;
      if (data[from + *length] == data[at + *length]) {
        std::size_t n = 0;
        while (n < limit && data[from + n] == data[at + n]) ++n;
        if (n > *length) {
          *length = n;
          *distance = d;
          if (n == limit) break;
        }
      }
      candidate = prev[from];
    }
    if (*length < std::size_t(ArchiveMinMatch)) *length = 0;
  }
};

struct Node {
  std::string name;
  fs::path path;
  bool directory = false;
  std::vector<Node> children;
  std::uint32_t recordOffset = 0;
  std::uint32_t dirOffset = 0;
  std::uint32_t parentDirOffset = 0;
};

std::string Upper(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The game finds names without regard to letter case, so one archive directory cannot hold two
// names that differ only in case: folders so named become one folder (as on the game's home
// system), and two such files are an error.
bool MergeByCase(Node& node, std::string* error) {
  std::vector<Node> merged;
  for (Node& child : node.children) {
    auto same = std::find_if(merged.begin(), merged.end(),
                             [&](const Node& m) { return Upper(m.name) == Upper(child.name); });
    if (same == merged.end()) {
      merged.push_back(std::move(child));
    } else if (same->directory && child.directory) {
      for (Node& grandchild : child.children) same->children.push_back(std::move(grandchild));
    } else {
      *error = "names differ only in letter case: " + same->path.string() + " and " +
               child.path.string();
      return false;
    }
  }
  node.children = std::move(merged);
  // Same folder, same bytes: the order on disk must not change the archive.
  std::sort(node.children.begin(), node.children.end(),
            [](const Node& a, const Node& b) { return a.name < b.name; });
  for (Node& child : node.children) {
    if (child.directory && !MergeByCase(child, error)) return false;
  }
  return true;
}

bool Gather(Node& node, std::string* error) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(node.path, ec)) {
    Node child;
    child.name = entry.path().filename().string();
    child.path = entry.path();
    child.directory = entry.is_directory(ec);
    if (!child.directory && !entry.is_regular_file(ec)) continue;
    if (child.directory && !Gather(child, error)) return false;
    node.children.push_back(std::move(child));
  }
  if (ec) {
    *error = "cannot read folder " + node.path.string() + ": " + ec.message();
    return false;
  }
  // Sorted before merging too, so the spelling kept for a merged folder does not depend on
  // the order on disk.
  std::sort(node.children.begin(), node.children.end(),
            [](const Node& a, const Node& b) { return a.name < b.name; });
  return true;
}

struct Tables {
  std::vector<std::uint8_t> names;
  std::vector<std::uint8_t> files;
  std::vector<std::uint8_t> dirs;
  std::vector<std::uint8_t> data;
};

std::uint32_t AddName(Tables& t, const std::string& name) {
  std::uint32_t at = static_cast<std::uint32_t>(t.names.size());
  std::vector<std::uint8_t> record = ArchiveNameRecord(name, ArchiveUtf8CodePage);
  t.names.insert(t.names.end(), record.begin(), record.end());
  return at;
}

void PutFileRecord(std::vector<std::uint8_t>& out, std::uint32_t nameOffset,
                   std::uint32_t attributes, std::uint32_t dataOffset, std::uint32_t dataSize,
                   std::uint32_t packedSize) {
  Put32(out, nameOffset);
  Put32(out, attributes);
  // Times stay zero so that packing the same folder twice gives the same bytes.
  out.insert(out.end(), 24, 0);
  Put32(out, dataOffset);
  Put32(out, dataSize);
  Put32(out, packedSize);
}

// A large file whose first part does not shrink (a compressed sound, say) is stored without
// searching all of it for repeats that are not there.
bool Compressible(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t Probe = 64 * 1024;
  if (bytes.size() <= 4 * Probe) return true;
  return PackBytes(bytes.data(), Probe).size() < Probe * 97 / 100;
}

bool StoreFile(Tables& t, const Node& file, bool compress, std::uint32_t nameOffset,
               std::string* error) {
  std::ifstream in(file.path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    *error = "cannot read " + file.path.string();
    return false;
  }
  if (bytes.size() > 0xFFFFFFFFu || t.data.size() + bytes.size() > 0xFFFFFFFFu) {
    *error = "too large for an archive: " + file.path.string();
    return false;
  }
  std::uint32_t offset = static_cast<std::uint32_t>(t.data.size());
  std::uint32_t packedSize = ArchiveStoredFlag;
  std::vector<std::uint8_t> packed;
  if (compress && !bytes.empty() && Compressible(bytes)) {
    packed = PackBytes(bytes.data(), bytes.size());
  }
  if (!packed.empty() && packed.size() < bytes.size()) {
    packedSize = static_cast<std::uint32_t>(packed.size());
    t.data.insert(t.data.end(), packed.begin(), packed.end());
  } else {
    t.data.insert(t.data.end(), bytes.begin(), bytes.end());
  }
  PutFileRecord(t.files, nameOffset, FileAttribute, offset,
                static_cast<std::uint32_t>(bytes.size()), packedSize);
  return true;
}

// Lays out each directory's children as consecutive file records, directories breadth first;
// the directory records follow the same order, so a directory's place in the queue gives the
// offset of its record.
bool LayOut(Tables& t, std::vector<Node*>& queue, bool compress, std::string* error) {
  for (std::size_t q = 0; q < queue.size(); ++q) {
    Node& dir = *queue[q];
    std::uint32_t first = static_cast<std::uint32_t>(t.files.size());
    for (Node& child : dir.children) {
      child.recordOffset = static_cast<std::uint32_t>(t.files.size());
      std::uint32_t nameOffset = AddName(t, child.name);
      if (child.directory) {
        child.dirOffset = static_cast<std::uint32_t>(queue.size() * ArchiveDirRecordBytes);
        child.parentDirOffset = dir.dirOffset;
        PutFileRecord(t.files, nameOffset, ArchiveDirectoryAttribute, child.dirOffset, 0,
                      ArchiveStoredFlag);
        queue.push_back(&child);
      } else if (!StoreFile(t, child, compress, nameOffset, error)) {
        return false;
      }
    }
    Put32(t.dirs, dir.recordOffset);
    Put32(t.dirs, q == 0 ? ArchiveNoParent : dir.parentDirOffset);
    Put32(t.dirs, static_cast<std::uint32_t>(dir.children.size()));
    Put32(t.dirs, first);
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> PackBytes(const std::uint8_t* data, std::size_t size) {
  std::array<std::size_t, 256> counts{};
  for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];
  // The rarest byte is the marker: every literal copy of it costs a second byte.
  std::uint8_t marker =
      static_cast<std::uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());

  std::vector<std::uint8_t> out;
  out.reserve(size / 2 + 64);
  Put32(out, static_cast<std::uint32_t>(size));
  Put32(out, 0);
  out.push_back(marker);

  auto literal = [&](std::uint8_t b) {
    out.push_back(b);
    if (b == marker) out.push_back(marker);
  };
  auto literalCost = [&](std::size_t at, std::size_t n) {
    std::size_t cost = 0;
    for (std::size_t i = 0; i < n; ++i) cost += data[at + i] == marker ? 2 : 1;
    return cost;
  };
  auto worthIt = [&](std::size_t at, std::size_t length, std::size_t distance) {
    return length >= std::size_t(ArchiveMinMatch) &&
           std::size_t(TokenCost(length, distance)) < literalCost(at, length);
  };

  Matcher matcher(data, size);
  std::size_t at = 0;
  while (at < size) {
    std::size_t length, distance;
    matcher.Find(at, &length, &distance);
    if (length && worthIt(at, length, distance)) {
      // One step of lazy matching: a longer match starting one byte later wins.
      matcher.Insert(at);
      std::size_t nextLength, nextDistance;
      matcher.Find(at + 1, &nextLength, &nextDistance);
      if (nextLength > length + 1 && worthIt(at + 1, nextLength, nextDistance)) {
        literal(data[at]);
        ++at;
        continue;
      }
      std::size_t l = length - ArchiveMinMatch;
      std::uint32_t e = static_cast<std::uint32_t>(DistanceBytes(distance) - 1);
      if (l < 32) {
        e |= static_cast<std::uint32_t>(l << 3);
      } else {
        e |= static_cast<std::uint32_t>(((l & 31) << 3) | 4);
      }
      out.push_back(marker);
      out.push_back(static_cast<std::uint8_t>(e < marker ? e : e + 1));
      if (l >= 32) out.push_back(static_cast<std::uint8_t>(l >> 5));
      std::size_t d = distance - 1;
      for (int i = 0; i < DistanceBytes(distance); ++i) {
        out.push_back(static_cast<std::uint8_t>(d >> (8 * i)));
      }
      for (std::size_t i = 1; i < length; ++i) matcher.Insert(at + i);
      at += length;
    } else {
      matcher.Insert(at);
      literal(data[at]);
      ++at;
    }
  }
  Set32(out, 4, static_cast<std::uint32_t>(out.size()));
  return out;
}

bool WriteArchive(const std::string& folder, const std::string& outFile, bool compress,
                  std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    *error = "not a folder: " + folder;
    return false;
  }
  Node root;
  root.path = folder;
  root.directory = true;
  if (!Gather(root, error) || !MergeByCase(root, error)) return false;

  Tables t;
  // The root's own record comes first, with an empty name.
  PutFileRecord(t.files, AddName(t, ""), ArchiveDirectoryAttribute, 0, 0, ArchiveStoredFlag);
  std::vector<Node*> queue = {&root};
  if (!LayOut(t, queue, compress, error)) return false;

  std::uint64_t headSize = t.names.size() + t.files.size() + t.dirs.size();
  std::uint64_t headStart = ArchiveHeaderBytes + t.data.size();
  if (headStart + headSize > 0xFFFFFFFFu) {
    *error = "the folder is too large for one archive";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(headStart + headSize);
  Put16(bytes, ArchiveMagic);
  Put16(bytes, ArchiveNewestVersion);
  Put32(bytes, static_cast<std::uint32_t>(headSize));
  Put32(bytes, ArchiveHeaderBytes);  // data right after the header
  Put32(bytes, static_cast<std::uint32_t>(headStart));
  Put32(bytes, static_cast<std::uint32_t>(t.names.size()));
  Put32(bytes, static_cast<std::uint32_t>(t.names.size() + t.files.size()));
  Put32(bytes, ArchiveUtf8CodePage);
  bytes.insert(bytes.end(), t.data.begin(), t.data.end());
  bytes.insert(bytes.end(), t.names.begin(), t.names.end());
  bytes.insert(bytes.end(), t.files.begin(), t.files.end());
  bytes.insert(bytes.end(), t.dirs.begin(), t.dirs.end());
  ArchiveScramble(bytes.data(), bytes.size(), 0, ArchiveKeyFromText(ArchiveGameKey));

  // Written beside the target and renamed, so a reader never sees half an archive.
  std::string temporary = outFile + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      *error = "cannot write " + temporary;
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, outFile, ec);
  if (ec) {
    *error = "cannot rename " + temporary + " to " + outFile + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}
