/*
 * Steps the real game one pad at a time and keeps the log from which a script is written. Frame,
 * LastPad and Pads are plain globals, so a forked copy carries on from its parent's values and its
 * own changes stay with it. ReadScript turns script text back into such pads.
 */
#include "e2e/planned_play.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "core/game.h"
#include "e2e/script_lines.h"

namespace planned {

int Frame = 0;
int LastPad = 0;
std::vector<int> Pads;

void PlayFrame(int pad, bool record) {
  // Look-ahead frames count here too, so Frame can run ahead of Pads.size().
  ++Frame;
  KitSetScriptedPad(pad);
  if (record) Pads.push_back(pad);
  LastPad = pad;
  RunFrame();
}

bool ReadScript(const std::string& path, std::vector<int>& pads,
                std::vector<std::pair<std::string, int>>& marks) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first, second, name;
    if (!(fields >> first)) continue;
    if (first == "#") {
      int frame = 0;
      if (fields >> second >> name >> frame && second == "mark") marks.emplace_back(name, frame);
      continue;
    }
    if (!(fields >> second)) return false;
    int pad = 0;
    std::istringstream keys(second);
    std::string key;
    while (std::getline(keys, key, '+')) {
      int bit = 0;
      while (bit < PadKeyCount && key != PadKeyNames[bit]) ++bit;
      if (bit < PadKeyCount) pad |= 1 << bit;
    }
    const int count = std::atoi(first.c_str());
    // Runs are unrolled: "3 right" adds three equal pads.
    for (int i = 0; i < count; ++i) pads.push_back(pad);
  }
  return true;
}

void* SharedRoom(std::size_t bytes) {
  // MAP_SHARED keeps writes visible across fork; ordinary memory would split into private copies.
  void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return room == MAP_FAILED ? ::operator new(bytes) : room;
}

std::string PrivateDataFolder(const std::string& data) {
  namespace fs = std::filesystem;
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char pattern[] = "/tmp/orvanta-plan-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  // Absolute, because a relative link target would be resolved from the new folder.
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::absolute(data))) {
    if (entry.path().filename() == "SaveData.dat") continue;
    fs::create_symlink(entry.path(), fs::path(pattern) / entry.path().filename());
  }
  return pattern;
}

}  // namespace planned
