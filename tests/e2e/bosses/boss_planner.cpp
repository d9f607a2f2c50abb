// Plans the input script that beats the boss of an arena. It starts the arena exactly as
// orvanta-run does with the same carried-in Life, spheres and power-up levels, and plays it a
// few frames at a time: before each step it tries a handful of short plans (stand and shoot,
// walk either way, jump, jump over) in forked copies of the game, plays each a little further
// with her facing the boss and shooting, and keeps the plan whose copy came out best (the boss
// beaten, she alive, with the most Life and spheres, the boss with the least Life). The keys it
// pressed are written as an orvanta-run input script, so the runner replays the same fight.
//
//   boss-planner DATA AREA OUT LIFE SPHERES LEVELS [SEED] [FRAMES] [PREFIX N]
//
// With PREFIX N it first plays the first N frames of the script PREFIX (an earlier plan of the
// same fight) and plans on from there.
//
// LEVELS are the six installed power-up levels "speed,jumps,shots,power,barrier,special". Run
// it again when an arena, a boss or its table changes, and check the script in with the
// end-to-end test. With BOSS_DEBUG set it reports its choices.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../tools/orvanta-run/carry_in.h"
#include "actors/bosses.h"
#include "actors/player.h"
#include "core/game.h"
#include "data/asset_catalogue.h"
#include "e2e/script_lines.h"
#include "platform/kit.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace {

constexpr int Jump = PadButtonBit(3);  // "Jump & Cancel" with the default binding
constexpr int Shot = PadButtonBit(4);  // "Shot"
constexpr int Commit = 8;              // frames of the chosen plan played before choosing again
constexpr int LookAhead = 72;          // frames a forked copy plays to judge a plan

int Area = 0;
int Frame = 0;
int LastPad = 0;
int FirstFormBeaten = 0;
std::vector<int> Pads;

// A short plan: `frames` frames walking `dir` (-1 away from the boss, 1 towards it, 0 still),
// with jump presses at the listed frames; afterwards she turns to the boss and stands.
struct Plan {
  int dir;
  int frames;
  int jump1;  // frame of a jump press, -1 none
  int jump2;  // a second press for a double jump, -1 none
};

const Plan Plans[] = {
    {0, 0, -1, -1},   {1, 8, -1, -1}, {-1, 8, -1, -1}, {1, 20, -1, -1}, {-1, 20, -1, -1},
    {-1, 40, -1, -1}, {0, 12, 0, -1}, {1, 16, 0, -1},  {-1, 16, 0, -1}, {-1, 30, 0, 10},
};

int BossSlotNow() {
  return LiveBossSlot();
}

// Which way the boss is from her: -1 left, 1 right.
int TowardsBoss() {
  const int slot = BossSlotNow();
  if (slot < 0) return 1;
  return ActorPool[slot].CenterX[0] < ActorPool[0].CenterX[0] ? -1 : 1;
}

bool Fighting() {
  return Scene == SceneStage && Erea == Area && PlayerDown == 0;
}

// She shoots every sixth frame, a fresh press each time.
void Step(int pad, bool record) {
  if (ActorPool[0].Kind == KindPlayer && Frame % 6 == 0) pad |= Shot;
  if ((pad & Jump) && (LastPad & Jump)) pad &= ~Jump;
  ++Frame;
  KitSetScriptedPad(pad);
  if (record) Pads.push_back(pad);
  LastPad = pad;
  RunFrame();
  if (ClearKind == 2 && FirstFormBeaten == 0) FirstFormBeaten = Frame;
}

int DirPad(int dir) {
  return dir < 0 ? PadLeft : dir > 0 ? PadRight : 0;
}

// Frame i of a plan; `towards` is fixed when the plan starts. After its walk she taps towards
// the boss for a frame so that she faces it, then stands.
int PlanPad(const Plan& p, int i, int towards) {
  int pad = 0;
  if (i < p.frames) {
    pad = DirPad(p.dir * towards);
  } else if (i == p.frames) {
    pad = DirPad(TowardsBoss());
  }
  if (i == p.jump1 || i == p.jump2) pad |= Jump;
  return pad;
}

double BossLife() {
  double life = 0;
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindBoss && ActorPool[s].Life > 0) life += ActorPool[s].Life;
  }
  return life;
}

// How a copy came out: beaten bosses first, then her staying alive with Life and spheres, then
// the boss's Life. The second form counts as still to come while the banner runs.
double Score(int startFrame) {
  const Actor& p = ActorPool[0];
  if (Scene == SceneEreaClear) return 1e9;
  if (PlayerDown != 0 || p.Kind != KindPlayer) return -1e9 + (Frame - startFrame);
  // A sphere held is a shield: without one the next hit is her last.
  double score = 20000.0 * p.Life + (p.SphereCount > 0 ? 5000.0 : 0.0) +
                 10.0 * (p.SphereCount < 80 ? p.SphereCount : 80);
  if (ClearKind == 1) score += 1e8;
  if (Area == 9 && (ClearKind == 2 || FinalBanner == 1 || FirstFormBeaten != 0)) score += 5e7;
  return score - 800.0 * BossLife();
}

void PlayPlan(const Plan& p, int frames, bool record) {
  const int towards = TowardsBoss();
  for (int i = 0; i < frames && Fighting(); ++i) Step(PlanPad(p, i, towards), record);
}

double Try(const Plan& p) {
  int fd[2];
  if (pipe(fd) != 0) return -1e18;
  pid_t child = fork();
  if (child == 0) {
    close(fd[0]);
    const int start = Frame;
    PlayPlan(p, LookAhead, false);
    double score = Score(start);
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
      if (name == "c") pad |= Jump;
      if (name == "a") pad |= Shot;
    }
    for (int i = 0; i < count && static_cast<int>(pads.size()) < frames; ++i) pads.push_back(pad);
  }
  return true;
}

void WriteScript(const char* path, const CarryIn& carry, unsigned seed) {
  std::ofstream out(path);
  const std::string options = "--erea " + std::to_string(Area) + " --life " +
                              std::to_string(carry.life) + " --spheres " +
                              std::to_string(carry.spheres) + " --levels " + LevelsText(carry) +
                              " --seed " + std::to_string(seed);
  out << "# The boss of arena " << Area << " beaten: orvanta-run " << options
      << " --input <this file>.\n"
      << "# runner: " << options << "\n";
  if (FirstFormBeaten != 0) out << "# first form beaten: " << FirstFormBeaten << "\n";
  out << "# Planned by boss-planner; plan it again rather than edit it.\n";
  WritePadRuns(out, Pads);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: boss-planner DATA AREA OUT LIFE SPHERES LEVELS [SEED] [FRAMES]\n");
    return 2;
  }
  Area = std::atoi(argv[2]);
  CarryIn carry;
  carry.life = std::atoi(argv[4]);
  carry.spheres = std::atoi(argv[5]);
  if (Area < 5 || Area > 9 || !ParseLevels(argv[6], carry)) {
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
  StartEreaDirect(Area, 0);
  ApplyCarryIn(carry);
  PumpWindowMessages();
  for (int pad : prefix) Step(pad, true);

  while (Frame < limit && Fighting()) {
    const Plan* best = &Plans[0];
    double bestScore = -1e30;
    for (const Plan& p : Plans) {
      if ((p.jump2 >= 0) && ActorPool[0].MaxJumps < 2) continue;
      double score = Try(p);
      if (score > bestScore + 0.5) {
        bestScore = score;
        best = &p;
      }
    }
    if (getenv("BOSS_DEBUG")) {
      std::fprintf(stderr, "frame %d: plan dir %d frames %d jumps %d/%d (score %.0f)\n", Frame,
                   best->dir, best->frames, best->jump1, best->jump2, bestScore);
    }
    PlayPlan(*best, Commit, true);
    if (Frame % 300 < Commit) {
      std::fprintf(stderr, "frame %d life %d spheres %d boss %.0f\n", Frame, ActorPool[0].Life,
                   ActorPool[0].SphereCount, BossLife());
    }
  }
  WriteScript(argv[3], carry, seed);
  std::fprintf(stderr, "%d frames, scene %d, clearKind %d, lives %d\n", Frame, Scene, ClearKind,
               Lives);
  KitShutdown();
  return Scene == SceneEreaClear ? 0 : 1;
}
