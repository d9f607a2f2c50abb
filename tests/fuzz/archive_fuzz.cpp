#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz_entries.h"
#include "platform/archive.h"

namespace {

// Keeps a hostile table from turning one input into minutes of work.
constexpr int MaxEntries = 4096;
constexpr std::size_t MaxUnpacked = std::size_t(4) << 20;

}  // namespace

int FuzzArchive(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  ArchiveKey key = ArchiveKeyFromText(ArchiveGameKey);
  ArchiveScramble(bytes.data(), bytes.size(), 0, key);
  Archive archive;
  if (ArchiveOpenMemory(std::move(bytes), key, archive)) {
    int seen = 0;
    std::vector<std::uint8_t> out, start;
    ArchiveWalk(archive, [&](const std::string& path, const ArchiveEntry& entry) {
      if (!entry.directory) {
        // A picture's header is read alone at start-up: whatever the whole file gives, its
        // start must give the same first bytes.
        const bool whole = ArchiveRead(archive, entry, out);
        const bool begun = ArchiveReadStart(archive, entry, 64, start);
        if (whole && (!begun || start.size() != std::min<std::size_t>(64, out.size()) ||
                      !std::equal(start.begin(), start.end(), out.begin()))) {
          std::abort();
        }
        ArchiveEntry found;
        ArchiveFind(archive, path, &found);
      }
      return ++seen < MaxEntries;
    });
    ArchiveEntry found;
    ArchiveFind(archive, "a/../B/./c//d.csv", &found);
  }
  // The same bytes as one compressed file, for the size its header claims: up to 4 MiB, far
  // enough for back-references of every distance form (three-byte distances start past 64 KiB)
  // and small enough that each run stays quick.
  if (size >= ArchivePackHeaderBytes) {
    const std::size_t claimed = data[0] | data[1] << 8 | data[2] << 16 | std::size_t(data[3]) << 24;
    std::vector<std::uint8_t> out;
    if (claimed <= MaxUnpacked) ArchiveUnpack(data, size, claimed, out);
  }
  return 0;
}
