// Plans the input script that beats the boss of an arena. It starts the arena exactly as
// orvanta-run does with the same carried-in Life, spheres and power-up levels, and fights it as
// boss_fight.h tells. The keys it pressed are written as an orvanta-run input script, so the
// runner replays the same fight.
//
//   boss-planner DATA AREA OUT LIFE SPHERES LEVELS [SEED] [FRAMES] [PREFIX N]
//
// With PREFIX N it first plays the first N frames of the script PREFIX (an earlier plan of the
// same fight) and plans on from there.
//
// LEVELS are the six installed power-up levels "speed,jumps,shots,power,barrier,special". Run
// it again when an arena, a boss or its table changes, and check the script in with the
// end-to-end test. With BOSS_DEBUG set it reports its choices.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../tools/orvanta-run/carry_in.h"
#include "boss_fight.h"
#include "core/game.h"
#include "data/asset_catalogue.h"
#include "e2e/planned_play.h"
#include "e2e/script_lines.h"
#include "platform/kit.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/stage_globals.h"

namespace {

std::string LevelsText(const CarryIn& carry) {
  std::string text;
  for (int g = 0; g < 6; ++g) text += (g ? "," : "") + std::to_string(carry.levels[g]);
  return text;
}

// The pads of the first `frames` frames of an input script, as the runner reads them.
bool ReadPrefix(const char* path, int frames, std::vector<int>& pads) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line) && static_cast<int>(pads.size()) < frames) {
    std::istringstream fields(line.substr(0, line.find('#')));
    int count = 0;
    std::string keys;
    if (!(fields >> count >> keys)) continue;
    int pad = 0;
    std::istringstream names(keys);
    std::string name;
    while (std::getline(names, name, '+')) {
      if (name == "left") pad |= PadLeft;
      if (name == "right") pad |= PadRight;
      if (name == "c") pad |= planned::Jump;
      if (name == "a") pad |= planned::Shot;
    }
    for (int i = 0; i < count && static_cast<int>(pads.size()) < frames; ++i) pads.push_back(pad);
  }
  return true;
}

void WriteScript(const char* path, int area, const CarryIn& carry, unsigned seed) {
  std::ofstream out(path);
  const std::string options = "--erea " + std::to_string(area) + " --life " +
                              std::to_string(carry.life) + " --spheres " +
                              std::to_string(carry.spheres) + " --levels " + LevelsText(carry) +
                              " --seed " + std::to_string(seed);
  out << "# The boss of arena " << area << " beaten: orvanta-run " << options
      << " --input <this file>.\n"
      << "# runner: " << options << "\n";
  if (boss::FirstFormBeaten != 0) out << "# first form beaten: " << boss::FirstFormBeaten << "\n";
  out << "# Planned by boss-planner; plan it again rather than edit it.\n";
  WritePadRuns(out, planned::Pads);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: boss-planner DATA AREA OUT LIFE SPHERES LEVELS [SEED] [FRAMES]\n");
    return 2;
  }
  const int area = std::atoi(argv[2]);
  CarryIn carry;
  carry.life = std::atoi(argv[4]);
  carry.spheres = std::atoi(argv[5]);
  if (area < 5 || area > 9 || !ParseLevels(argv[6], carry)) {
    std::fprintf(stderr, "boss-planner: an arena 5..9 and six levels, please\n");
    return 2;
  }
  unsigned seed = argc > 7 ? static_cast<unsigned>(std::atoi(argv[7])) : 0;
  int limit = argc > 8 ? std::atoi(argv[8]) : 20000;
  std::vector<int> prefix;
  if (argc > 10 && !ReadPrefix(argv[9], std::atoi(argv[10]), prefix)) {
    std::fprintf(stderr, "boss-planner: cannot read %s\n", argv[9]);
    return 2;
  }
  // No sound: the copies must not share a mixer thread, and sound never changes the game.
  setenv("SDL_AUDIODRIVER", "none", 1);
  if (chdir(argv[1]) != 0) return 2;
  KitSetOffscreen(true);
  KitSeedRandom(seed);
  if (!StartUp()) return 1;
  // Nothing it plays is looked at: the frames run as ever without painting, several times faster.
  KitSetDrawing(false);
  LoadAllSounds();
  StartEreaDirect(area, 0);
  ApplyCarryIn(carry);
  PumpWindowMessages();
  for (int pad : prefix) boss::Replay(pad);
  boss::FightBoss(area, limit);
  WriteScript(argv[3], area, carry, seed);
  std::fprintf(stderr, "%d frames, scene %d, clearKind %d, lives %d\n", planned::Frame, Scene,
               ClearKind, Lives);
  KitShutdown();
  return Scene == SceneEreaClear ? 0 : 1;
}
