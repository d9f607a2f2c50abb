// orvanta-pack: packs a data folder into the archive that stands for it, lists an archive and
// unpacks one through the game's own reader.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "platform/archive.h"

namespace fs = std::filesystem;

namespace {

// Gives back 2 so a caller can write `return Usage();`, which keeps a wrong command line apart
// from the 1 returned when the work itself fails.
int Usage() {
  std::fprintf(stderr,
               "usage: orvanta-pack DIR [-o FILE] [--store]   pack DIR into DIR.zqa\n"
               "       orvanta-pack --list FILE                print the tree with sizes\n"
               "       orvanta-pack --extract FILE OUTDIR      unpack through the game's reader\n");
  return 2;
}

// Prints the reason itself, so List and Extract only have to return 1 when this gives false.
bool OpenForReading(const char* file, Archive& archive) {
  if (ArchiveOpenFile(file, ArchiveKeyFromText(ArchiveGameKey), archive)) return true;
  std::fprintf(stderr, "orvanta-pack: %s is not a readable archive\n", file);
  return false;
}

int List(const char* file) {
  Archive archive;
  if (!OpenForReading(file, archive)) return 1;
  // The visitor returns true for every entry, so a false result here comes from the walk itself
  // and is reported as a damaged table.
  bool ok = ArchiveWalk(archive, [](const std::string& path, const ArchiveEntry& e) {
    if (e.directory) {
      std::printf("%s/\n", path.c_str());
    } else if (e.packedSize == ArchiveStoredFlag) {
      // ArchiveStoredFlag in packedSize marks an entry kept uncompressed. It is not a size, so
      // only dataSize is printed.
      std::printf("%s  %u\n", path.c_str(), e.dataSize);
    } else {
      std::printf("%s  %u (packed %u)\n", path.c_str(), e.dataSize, e.packedSize);
    }
    return true;
  });
  if (!ok) std::fprintf(stderr, "orvanta-pack: %s has a damaged table\n", file);
  return ok ? 0 : 1;
}

// A name from an archive becomes a path under OUTDIR only when it cannot climb out of it.
bool SafeName(const std::string& path) {
  std::size_t start = 0;
  // The bound is <= so that an empty last part is looked at too: for "a/" start becomes 2, equal
  // to the size, and the empty part is refused. An empty path and a leading '/' are refused the
  // same way.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

int Extract(const char* file, const char* outDir) {
  Archive archive;
  if (!OpenForReading(file, archive)) return 1;
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // Stays empty unless the visitor itself stops the walk, which is how the message at the end
  // tells a bad entry from a damaged table.
  std::string failure;
  bool ok = ArchiveWalk(archive, [&](const std::string& path, const ArchiveEntry& e) {
    if (!SafeName(path)) {
      failure = "unsafe name in archive: " + path;
      return false;
    }
    fs::path target = fs::path(outDir) / path;
    if (e.directory) {
      // Files are written without making their parent folders, so the walk has to give a folder
      // before what it holds.
      fs::create_directories(target, ec);
      return true;
    }
    std::vector<std::uint8_t> bytes;
    if (!ArchiveRead(archive, e, bytes)) {
      failure = "damaged data: " + path;
      return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      failure = "cannot write " + target.string();
      return false;
    }
    return true;
  });
  if (!ok) {
    std::fprintf(stderr, "orvanta-pack: %s\n",
                 failure.empty() ? "the archive has a damaged table" : failure.c_str());
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "--list") == 0) return argc == 3 ? List(argv[2]) : Usage();
  if (std::strcmp(argv[1], "--extract") == 0) {
    return argc == 4 ? Extract(argv[2], argv[3]) : Usage();
  }
  std::string folder;
  std::string outFile;
  bool compress = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--store") == 0) {
      compress = false;
    } else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      outFile = argv[++i];
    } else if (argv[i][0] != '-' && folder.empty()) {
      folder = argv[i];
    } else {
      // Also reached by a last -o with no value after it and by a second folder name.
      return Usage();
    }
  }
  if (folder.empty()) return Usage();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // With the trailing slashes gone, "img/" gives img.zqa beside the folder, not a file inside it.
  if (outFile.empty()) outFile = folder + "." + ArchiveGameExtension;
  std::string error;
  if (!WriteArchive(folder, outFile, compress, &error)) {
    std::fprintf(stderr, "orvanta-pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
