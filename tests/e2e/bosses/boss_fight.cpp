#include "boss_fight.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "actors/bosses.h"
#include "actors/player.h"
#include "core/game.h"
#include "e2e/planned_play.h"
#include "platform/kit.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace boss {

int FirstFormBeaten = 0;

namespace {

using planned::Frame;
using planned::Jump;
using planned::LastPad;
using planned::Shot;
constexpr int Commit = 8;      // frames of the chosen plan played before choosing again
constexpr int LookAhead = 72;  // frames a forked copy plays to judge a plan

int Area = 0;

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
  planned::PlayFrame(pad, record);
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

}  // namespace

void Replay(int pad) {
  Step(pad, true);
}

bool FightBoss(int area, int limit) {
  Area = area;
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
  return Scene == SceneEreaClear;
}

}  // namespace boss
