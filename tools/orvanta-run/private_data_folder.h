// A private data folder for a run: every file of a data folder linked in except the save file,
// which holds the bytes asked for (none: no save file, so the game starts with its default
// settings and bindings). A scripted run in it neither reads the settings a person saved in the
// data folder nor writes over them. The folder goes with the object.
#pragma once

#include <string>
#include <vector>

class PrivateDataFolder {
 public:
  PrivateDataFolder() = default;
  ~PrivateDataFolder();
  PrivateDataFolder(const PrivateDataFolder&) = delete;
  PrivateDataFolder& operator=(const PrivateDataFolder&) = delete;

  // `save` is the save file's bytes, or null for none; false with `error` set when the folder
  // cannot be made.
  bool Make(const std::string& data, const std::vector<unsigned char>* save, std::string& error);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
