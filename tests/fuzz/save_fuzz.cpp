#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/save_data.h"
#include "fuzz_entries.h"
#include "memory_folder.h"
#include "state/pad_hold.h"

// Every button held: the binding read from the save is what decides the role counters.
int PollPad(int) {
  return ~0;
}

namespace {

namespace fs = std::filesystem;

// What stands at the save's name; the first byte of the input picks it.
enum Shape { PlainFile, ReadOnlyFile, LinkedFile, DanglingLink, Folder, Pipe, ShapeCount };

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path SaveFolder;

// The process's folder in memory, emptied before every input; the game is told the save's path
// there.
void EmptySaveFolder() {
  if (SaveFolder.empty()) {
    SaveFolder = MemoryFolder();
    SetSaveFilePath((SaveFolder / SaveFileName).c_str());
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(SaveFolder, ec)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(entry.path(), ec);
  }
}

bool NoTemporaryFiles(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".tmp") return false;
  }
  return true;
}

}  // namespace

int FuzzSaveFile(const std::uint8_t* data, std::size_t size) {
  EmptySaveFolder();
  const Shape shape = size > 0 ? static_cast<Shape>(data[0] % ShapeCount) : PlainFile;
  const std::string bytes(reinterpret_cast<const char*>(data) + (size > 0), size - (size > 0));
  const fs::path save = SaveFolder / SaveFileName;
  const fs::path kept = SaveFolder / "kept";
  const bool linked = shape == LinkedFile || shape == DanglingLink;
  const fs::path file = linked ? kept / "save" : save;
  if (linked) {
    fs::create_directory(kept);
    fs::create_symlink("kept/save", save);
  }
  if (shape == Folder) fs::create_directory(save);
  if (shape == Pipe && mkfifo(save.c_str(), 0644) != 0) std::abort();
  if (shape == PlainFile || shape == ReadOnlyFile || shape == LinkedFile) {
    std::ofstream(file, std::ios::binary) << bytes;
    if (shape == ReadOnlyFile) fs::permissions(file, fs::perms::owner_read);
  }

  std::memset(&SaveData, 0, sizeof SaveData);
  LoadSaveData();
  // Whatever the file held, the menus can be worked with the buttons the binding names.
  if (!RoleBindingPlayable()) std::abort();
  UpdatePadHold();
  SavedVolume(SaveData.BgmVolume);
  SavedPlayerLife(SaveData.PlayerLife);
  SaveGame();

  // A file that can be written holds the record now, whole; anything else is as it was.
  const bool writable = shape == PlainFile || linked;
  if (writable && ReadAll(file).size() != sizeof(SaveRecord)) std::abort();
  if (shape == ReadOnlyFile && ReadAll(file) != bytes) std::abort();
  if (linked && !fs::is_symlink(save)) std::abort();
  if (shape == Folder && !fs::is_directory(save)) std::abort();
  if (shape == Pipe && !fs::is_fifo(save)) std::abort();
  if ((shape == Folder || shape == Pipe) && SaveData.WindowMode != 1) std::abort();
  if (!NoTemporaryFiles(SaveFolder) || !NoTemporaryFiles(kept)) std::abort();
  return 0;
}
