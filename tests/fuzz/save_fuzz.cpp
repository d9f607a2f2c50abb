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

// A folder of its own, made once and entered, emptied before every input.
void EnterEmptyFolder() {
  static std::string folder;
  if (folder.empty()) {
    std::string pattern = (fs::temp_directory_path() / "orvanta-save-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    fs::current_path(folder);
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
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
  EnterEmptyFolder();
  const Shape shape = size > 0 ? static_cast<Shape>(data[0] % ShapeCount) : PlainFile;
  const std::string bytes(reinterpret_cast<const char*>(data) + (size > 0), size - (size > 0));
  const fs::path file = shape == LinkedFile || shape == DanglingLink ? "kept/save" : SaveFileName;
  if (shape == LinkedFile || shape == DanglingLink) {
    fs::create_directory("kept");
    fs::create_symlink(file, SaveFileName);
  }
  if (shape == Folder) fs::create_directory(SaveFileName);
  if (shape == Pipe && mkfifo(SaveFileName, 0644) != 0) std::abort();
  if (shape == PlainFile || shape == ReadOnlyFile || shape == LinkedFile) {
    std::ofstream(file, std::ios::binary) << bytes;
    if (shape == ReadOnlyFile) fs::permissions(file, fs::perms::owner_read);
  }

  std::memset(&SaveData, 0, sizeof SaveData);
  LoadSaveData();
  UpdatePadHold();
  SavedVolume(SaveData.BgmVolume);
  SavedPlayerLife(SaveData.PlayerLife);
  SaveGame();

  // A file that can be written holds the record now, whole; anything else is as it was.
  const bool writable = shape == PlainFile || shape == LinkedFile || shape == DanglingLink;
  if (writable && ReadAll(file).size() != sizeof(SaveRecord)) std::abort();
  if (shape == ReadOnlyFile && ReadAll(file) != bytes) std::abort();
  if ((shape == LinkedFile || shape == DanglingLink) && !fs::is_symlink(SaveFileName)) std::abort();
  if (shape == Folder && !fs::is_directory(SaveFileName)) std::abort();
  if (shape == Pipe && !fs::is_fifo(SaveFileName)) std::abort();
  if ((shape == Folder || shape == Pipe) && SaveData.WindowMode != 1) std::abort();
  if (!NoTemporaryFiles(".") || !NoTemporaryFiles("kept")) std::abort();
  return 0;
}
