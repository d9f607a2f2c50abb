// Shared helpers for the test suites.
#pragma once

#include <map>
#include <string>

// A fresh folder that is the working directory while the object lives; removed afterwards.
// The game reads and writes its data folder relative to the working directory.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  // Writes `bytes` to the relative path, creating folders on the way.
  void Write(const std::string& relative, const std::string& bytes) const;
  // The file's bytes, or an empty string when it cannot be read.
  std::string Read(const std::string& relative) const;

 private:
  std::string path_;
  std::string previous_;
};

// Every file under `root`, by its path relative to `root`, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& root);
