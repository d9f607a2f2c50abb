/*
 * Makes one folder per process with mkdtemp on the first call, caches its path and registers an
 * exit handler that deletes it.
 */
#include "memory_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Folder;

void RemoveFolder() {
  std::error_code ec;
  // Owner rights come back first, since a folder without them cannot be emptied by remove_all.
  for (const auto& entry : fs::recursive_directory_iterator(Folder, ec)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(Folder, ec);
}

}  // namespace

const fs::path& MemoryFolder() {
  if (Folder.empty()) {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = (base / "orvanta-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Folder = pattern;
    std::atexit(RemoveFolder);
  }
  return Folder;
}
