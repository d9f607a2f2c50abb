#include "e2e/planned_play.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/game.h"

namespace planned {

int Frame = 0;
int LastPad = 0;
std::vector<int> Pads;

void PlayFrame(int pad, bool record) {
  ++Frame;
  KitSetScriptedPad(pad);
  if (record) Pads.push_back(pad);
  LastPad = pad;
  RunFrame();
}

bool Carry(int* outcome) {
  std::fflush(stderr);
  pid_t child = fork();
  if (child == 0) return true;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    *outcome = 1;
  } else {
    *outcome = WEXITSTATUS(status);
  }
  return false;
}

void PassOn(int outcome) {
  std::fflush(stderr);
  _exit(outcome);
}

std::string PrivateDataFolder(const std::string& data) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/orvanta-plan-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::absolute(data))) {
    if (entry.path().filename() == "SaveData.dat") continue;
    fs::create_symlink(entry.path(), fs::path(pattern) / entry.path().filename());
  }
  return pattern;
}

}  // namespace planned
