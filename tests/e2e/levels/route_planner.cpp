// Plans the input scripts of the end-to-end runs: it plays an area exactly as orvanta-run does
// (same start-up, seed and frame loop) and takes the girl from a start of the field to its gate
// (see field_crossing.h for how she meets the live enemies on the way). The keys pressed are
// written as an orvanta-run input script, so the runner replays the same game.
//
//   route-planner DATA AREA CHECKPOINT OUT [SEED] [FRAMES]
//
// Run it again when a field, the enemies or the effects change, and check the scripts in with
// the end-to-end tests. With ROUTE_DEBUG set in the environment it reports every choice it
// makes and every time she leaves the route.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game.h"
#include "data/asset_catalogue.h"
#include "e2e/planned_play.h"
#include "e2e/script_lines.h"
#include "field_crossing.h"
#include "platform/kit.h"
#include "stage/stage_frame.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace {

bool WriteScript(const std::string& path, int area, int checkpoint, unsigned seed) {
  std::ofstream out(path);
  out << "# Area " << area << " from "
      << (checkpoint == 0 ? "its start" : "restart point " + std::to_string(checkpoint))
      << " to its gate: orvanta-run --erea " << area;
  if (checkpoint) out << " --checkpoint " << checkpoint;
  out << " --seed " << seed
      << " --input <this file>.\n# Planned by route-planner; plan it again rather than edit it.\n";
  WritePadRuns(out, planned::Pads);
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: route-planner DATA AREA CHECKPOINT OUT [SEED] [FRAMES]\n");
    return 2;
  }
  const int area = std::atoi(argv[2]);
  const int checkpoint = std::atoi(argv[3]);
  const unsigned seed = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 0;
  const int limit = argc > 6 ? std::atoi(argv[6]) : 30000;
  // The script goes where it was asked for from where the planner started, not into the data
  // folder the game runs in.
  const std::string out = std::filesystem::absolute(argv[4]).string();
  // No sound: the copies must not share a mixer thread, and sound never changes the game.
  setenv("SDL_AUDIODRIVER", "none", 1);
  if (chdir(argv[1]) != 0) return 2;
  KitSetOffscreen(true);
  KitSeedRandom(seed);
  if (!StartUp()) return 1;
  LoadAllSounds();
  StartEreaDirect(area, checkpoint);
  PumpWindowMessages();

  // The line is played in a copy, so that this process can tell how it ended.
  int outcome = field::Failed;
  if (!planned::Carry(&outcome)) {
    std::fprintf(stderr, "%s\n", outcome == field::Through ? "through the gate" : "no way through");
    return outcome == field::Through ? 0 : 1;
  }
  field::CrossField(area, limit);
  if (!WriteScript(out, area, checkpoint, seed)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    planned::PassOn(field::Failed);
  }
  std::fprintf(stderr, "%d frames, area %d, scene %d, lives %d, life %d\n", planned::Frame, Erea,
               Scene, Lives, ActorPool[0].Life);
  planned::PassOn(field::Through);
}
