/*
 * Builds a temporary folder of symbolic links to the entries of a data folder, with its own save
 * file or none, and deletes it in the destructor. Make sets path_, which the destructor later uses
 * for the removal.
 */
#include "private_data_folder.h"

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

PrivateDataFolder::~PrivateDataFolder() {
  std::error_code ignored;
  // Removing a link leaves its target alone, so the real data stays. path_ is empty when no folder
  // was made.
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

bool PrivateDataFolder::Make(const std::string& data, const std::vector<unsigned char>* save,
                             std::string& error) {
  if (!fs::is_directory(data)) {
    error = "no data folder " + data;
    return false;
  }
  std::string pattern = (fs::temp_directory_path() / "orvanta-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a private data folder";
    return false;
  }
  // Set before linking starts, so the destructor also clears a half-filled folder.
  path_ = pattern;
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(data, failed)) {
    std::string name = entry.path().filename().string();
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The game finds its save file whatever the letter case.
    if (lower == "savedata.dat") continue;
    // A relative target would be resolved from the new folder, hence the absolute path.
    fs::create_symlink(fs::absolute(entry.path()), fs::path(path_) / name, failed);
    if (failed) break;
  }
  if (failed) {
    error = "cannot link the data folder " + data + ": " + failed.message();
    return false;
  }
  if (save == nullptr) return true;
  std::ofstream out(fs::path(path_) / "SaveData.dat", std::ios::binary);
  out.write(reinterpret_cast<const char*>(save->data()),
            static_cast<std::streamsize>(save->size()));
  if (!out) {
    error = "cannot write the save file into " + path_;
    return false;
  }
  return true;
}
