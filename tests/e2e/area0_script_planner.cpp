// Plans the input script of the first field's scripted run. It plays area 0 exactly as
// orvanta-run does (same start-up, seed and frame loop), and every eight frames tries each of a
// few short key patterns in a forked copy of the game, follows each with a simple run to the
// right, and keeps the one that gets furthest without losing life or spheres. The keys it
// pressed are written as an orvanta-run input script, so the runner replays the same game.
//
//   area0-script-planner DATA FRAMES OUT [SEED]
//
// Run it again when the first field, the enemies or the effects change, and check the script
// in with the end-to-end test.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "actors/player.h"
#include "core/game.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "stage/stage_frame.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace {

constexpr int Jump = PadButtonBit(3);     // "Jump & Cancel" with the default binding
constexpr int Shot = PadButtonBit(4);     // "Shot"
constexpr int Install = PadButtonBit(2);  // "Install & Decide"
constexpr int PatternFrames = 8;
constexpr int LookAhead = 56;

int Frame = 0;
int LastPad = 0;
std::vector<int> Pads;

bool SolidAt(float x, float y) {
  for (int b = 0; b < BlockCount && b < MaxBlocks; ++b) {
    const Block& k = BlockTable[b];
    if (k.Solid == 1 && k.Left <= x && x <= k.Right && k.Top <= y && y <= k.Bottom) return true;
  }
  return false;
}

bool PlayerIn() {
  return ActorPool[0].Kind == KindPlayer && IntroRunning == 0;
}

// Every pattern shoots every sixth frame and installs whatever the gauge offers.
void Step(int pad, bool record) {
  if (PlayerIn()) {
    if (Frame % 6 == 0) pad |= Shot;
    if (SlotCursor >= 0 && SlotInstallable != 0 && (LastPad & Install) == 0) pad |= Install;
  }
  ++Frame;
  KitSetScriptedPad(pad);
  if (record) Pads.push_back(pad);
  LastPad = pad;
  RunFrame();
}

// The follow-up run: right, jumping at walls.
int RunRight() {
  const Actor& p = ActorPool[0];
  bool wall = false;
  for (float dx = 1.0f; dx <= 24.0f && !wall; dx += 3.0f) {
    for (float y = p.Top[0] + 2.0f; y <= p.Bottom[0] - 4.0f; y += 6.0f) {
      if (SolidAt(p.Right[0] + dx, y)) wall = true;
    }
  }
  bool jump = p.JumpCount == 0 && wall && (LastPad & Jump) == 0;
  return PadRight | (jump ? Jump : 0);
}

double Score() {
  const Actor& p = ActorPool[0];
  if (PlayerDown != 0 || Scene != SceneStage || p.Kind != KindPlayer) return -1e9;
  double score = ScrollX + p.Left[0] + 600.0 * p.Life + 8.0 * p.SphereCount;
  for (int level : SlotLevel) score += 300.0 * level;
  return score;
}

struct Pattern {
  int direction;
  bool jump;
};

void Play(const Pattern& pattern, bool record) {
  for (int i = 0; i < PatternFrames; ++i) {
    int pad = pattern.direction;
    if (pattern.jump && i == 0 && (LastPad & Jump) == 0) pad |= Jump;
    Step(pad, record);
  }
}

// The score a forked copy of the game reaches with this pattern and the follow-up run.
double Try(const Pattern& pattern) {
  int fd[2];
  if (pipe(fd) != 0) return -1e18;
  pid_t child = fork();
  if (child == 0) {
    close(fd[0]);
    Play(pattern, false);
    for (int i = 0; i < LookAhead && Score() > -1e8; ++i) Step(RunRight(), false);
    double score = Score();
    bool written = write(fd[1], &score, sizeof score) == sizeof score;
    _exit(written ? 0 : 1);
  }
  close(fd[1]);
  double score = -1e18;
  if (child < 0 || read(fd[0], &score, sizeof score) != sizeof score) score = -1e18;
  close(fd[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return score;
}

void WriteScript(const char* path, unsigned seed) {
  std::ofstream out(path);
  out << "# The scripted run of area 0: orvanta-run --erea 0 --seed " << seed
      << " --input <this file>.\n# Planned by area0-script-planner; plan it again rather than edit "
         "it.\n";
  for (size_t i = 0; i < Pads.size();) {
    size_t j = i;
    while (j < Pads.size() && Pads[j] == Pads[i]) ++j;
    std::string keys;
    auto add = [&](int bit, const char* name) {
      if ((Pads[i] & bit) == 0) return;
      if (!keys.empty()) keys += "+";
      keys += name;
    };
    add(PadLeft, "left");
    add(PadRight, "right");
    add(Install, "x");
    add(Jump, "c");
    add(Shot, "a");
    out << (j - i) << " " << (keys.empty() ? "-" : keys) << "\n";
    i = j;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: area0-script-planner DATA FRAMES OUT [SEED]\n");
    return 2;
  }
  int frames = std::atoi(argv[2]);
  unsigned seed = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 0;
  // No sound: the copies must not share a mixer thread, and sound never changes the game.
  setenv("SDL_AUDIODRIVER", "none", 1);
  if (chdir(argv[1]) != 0) return 2;
  KitSetOffscreen(true);
  KitSeedRandom(seed);
  if (!StartUp()) return 1;
  LoadAllSounds();
  StartEreaDirect(0, 0);
  PumpWindowMessages();
  const Pattern patterns[] = {
      {PadRight, false}, {PadRight, true}, {0, false}, {0, true}, {PadLeft, false}, {PadLeft, true},
  };
  while (Frame < frames && Scene == SceneStage) {
    if (!PlayerIn()) {
      Step(0, true);
      continue;
    }
    const Pattern* best = &patterns[0];
    double bestScore = -1e30;
    for (const Pattern& pattern : patterns) {
      double score = Try(pattern);
      if (score > bestScore + 0.5) {
        bestScore = score;
        best = &pattern;
      }
    }
    Play(*best, true);
    if (Frame % 96 < PatternFrames) {
      const Actor& p = ActorPool[0];
      std::fprintf(
          stderr, "frame %d x %.0f scroll %.0f life %d spheres %d lit %d levels %d%d%d%d%d%d\n",
          Frame, ScrollX + p.Left[0], ScrollX, p.Life, p.SphereCount, StageLit, SlotLevel[0],
          SlotLevel[1], SlotLevel[2], SlotLevel[3], SlotLevel[4], SlotLevel[5]);
    }
  }
  WriteScript(argv[3], seed);
  std::fprintf(stderr, "%d frames, scene %d, scroll %.0f, lives %d\n", Frame, Scene, ScrollX,
               Lives);
  KitShutdown();
  return 0;
}
