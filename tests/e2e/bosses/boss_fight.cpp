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
bool Backtrack = false;
void (*OnLongChain)(const Standing& standing) = nullptr;

namespace {

// How a copy that carries a plan on ends when the line it plays goes wrong.
constexpr int Hurt = 3;      // she was hit: the plan chosen before it should be another
constexpr int Cornered = 4;  // every plan from a choice hurt her: the choice before it should be
constexpr int Alternatives = 3;  // the best plans carried on in turn at each choice

// The Life she had when the current plan was chosen (-1 before); a hit below it sends the copy
// back, unless a hit has been accepted.
int GuardLife = -1;
bool HitAccepted = false;
bool Accepting = false;
// Lines the search of this start of the fight may still try, shared by all its copies.
int* LinesLeft = nullptr;
constexpr int LineBudget = 120;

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
// What stood within reach of her when she was hit, for a person tuning a fight.
void ReportHit() {
  const Actor& p = ActorPool[0];
  std::fprintf(stderr, "frame %d: hit at x %.0f y %.0f, life %d; near her:", Frame, p.Left[0],
               p.Top[0], p.Life);
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const Actor& a = ActorPool[s];
    // Her shots, spheres and the gauge's signs never hurt her.
    if (a.Kind == 0 || a.Life <= 0 || a.Kind == KindSystemEffect ||
        (a.Kind == KindEffect && (a.SubType == 0 || a.SubType == 11))) {
      continue;
    }
    if (a.Right[0] < p.Left[0] - 48 || a.Left[0] > p.Right[0] + 48 || a.Bottom[0] < p.Top[0] - 48 ||
        a.Top[0] > p.Bottom[0] + 48) {
      continue;
    }
    std::fprintf(stderr, " kind %d sub %d at %.0f,%.0f;", a.Kind, a.SubType, a.Left[0], a.Top[0]);
  }
  std::fprintf(stderr, "\n");
}

void Step(int pad, bool record) {
  if (ActorPool[0].Kind == KindPlayer && Frame % 6 == 0) pad |= Shot;
  if ((pad & Jump) && (LastPad & Jump)) pad &= ~Jump;
  planned::PlayFrame(pad, record);
  if (ClearKind == 2 && FirstFormBeaten == 0) FirstFormBeaten = Frame;
  if (!record || !Backtrack || GuardLife < 0 || Scene != SceneStage || Erea != Area) return;
  const Actor& p = ActorPool[0];
  if (p.Kind != KindPlayer && PlayerDown == 0) return;
  const int life = PlayerDown != 0 ? 0 : p.Life;
  if (life < GuardLife && std::getenv("BOSS_DEBUG")) ReportHit();
  if (life < GuardLife) {
    if (!HitAccepted || life <= 0) planned::PassOn(Hurt);
    // The hit that was accepted has been taken: the next corner searches again.
    GuardLife = life;
    HitAccepted = false;
    Accepting = false;
  }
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

// A copy that plays plan `p` on from here; its score comes through the pipe it returns.
struct Trial {
  pid_t child = -1;
  int pipe = -1;
};

Trial StartTry(const Plan& p) {
  int fd[2];
  if (pipe(fd) != 0) return {};
  std::fflush(stderr);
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
  if (child < 0) {
    close(fd[0]);
    return {};
  }
  return {child, fd[0]};
}

double FinishTry(const Trial& trial) {
  double score = -1e18;
  if (trial.child < 0) return score;
  if (read(trial.pipe, &score, sizeof score) != sizeof score) score = -1e18;
  close(trial.pipe);
  waitpid(trial.child, nullptr, 0);
  return score;
}

}  // namespace

void Replay(int pad) {
  Step(pad, true);
}

double ScoreOf(const Plan* plan, const Plan* const* tried, const double* scores, int count) {
  for (int i = 0; i < count; ++i) {
    if (tried[i] == plan) return scores[i];
  }
  return -1e30;
}

// Plays the plan chosen at a choice. With backtracking, the best plans are carried on in turn
// in forked copies, and a plan is kept only while she comes through it unhurt; when every one
// hurts her, the choice before gets another try, and only then is a hit taken.
void Choose(const Plan* const* ranked, int count) {
  if (!Backtrack) {
    PlayPlan(*ranked[0], Commit, true);
    return;
  }
  const int life = ActorPool[0].Life;
  bool deeper = false;
  for (int k = 0; k < count && k < Alternatives; ++k) {
    // Past its budget the fight searches no further: another start of it goes better.
    if (k > 0 && --*LinesLeft < 0) planned::PassOn(Doomed);
    int outcome = 1;
    if (planned::Carry(&outcome)) {
      GuardLife = life;
      HitAccepted = false;
      PlayPlan(*ranked[k], Commit, true);
      return;
    }
    if (outcome == Cornered) deeper = true;
    if (outcome != Hurt && outcome != Cornered) planned::PassOn(outcome);
  }
  if (!deeper && !Accepting && GuardLife >= 0) planned::PassOn(Cornered);
  // A hit on her last point of Life is never taken: the choices before look for a line without
  // it, while the budget lasts.
  if (life <= 1) planned::PassOn(Hurt);
  int outcome = 1;
  if (planned::Carry(&outcome)) {
    GuardLife = life;
    HitAccepted = true;
    Accepting = true;
    PlayPlan(*ranked[0], Commit, true);
    return;
  }
  planned::PassOn(outcome == Cornered ? Hurt : outcome);
}

namespace {

bool Fight(int limit);

}  // namespace

bool FightBoss(int area, int limit) {
  Area = area;
  LinesLeft = planned::Shared<int>();
  *LinesLeft = LineBudget;
  GuardLife = -1;
  HitAccepted = false;
  Accepting = false;
  return Fight(limit);
}

bool FightOn(int area, int limit, const Standing& standing) {
  Area = area;
  Backtrack = true;
  LinesLeft = planned::Shared<int>();
  *LinesLeft = standing.linesLeft;
  GuardLife = standing.guardLife;
  HitAccepted = standing.hitAccepted;
  Accepting = standing.accepting;
  FirstFormBeaten = standing.firstFormBeaten;
  return Fight(limit);
}

namespace {

bool Fight(int limit) {
  while (Frame < limit && Fighting()) {
    const Plan* best = &Plans[0];
    double bestScore = -1e30;
    const Plan* tried[sizeof Plans / sizeof Plans[0]];
    double scores[sizeof Plans / sizeof Plans[0]];
    int count = 0;
    // Every plan is tried at once, each in its own copy, on all cores.
    Trial trials[sizeof Plans / sizeof Plans[0]];
    for (const Plan& p : Plans) {
      if ((p.jump2 >= 0) && ActorPool[0].MaxJumps < 2) continue;
      tried[count] = &p;
      trials[count++] = StartTry(p);
    }
    for (int i = 0; i < count; ++i) {
      const double score = FinishTry(trials[i]);
      scores[i] = score;
      if (score > bestScore + 0.5) {
        bestScore = score;
        best = tried[i];
      }
    }
    // The best plan first, then the others by how their copies came out.
    const Plan* ranked[sizeof Plans / sizeof Plans[0]];
    ranked[0] = best;
    int ranks = 1;
    for (int i = 0; i < count; ++i) {
      if (tried[i] == best) continue;
      int at = ranks++;
      while (at > 1 && scores[i] > ScoreOf(ranked[at - 1], tried, scores, count)) {
        ranked[at] = ranked[at - 1];
        --at;
      }
      ranked[at] = tried[i];
    }
    if (getenv("BOSS_DEBUG")) {
      std::fprintf(stderr, "frame %d: plan dir %d frames %d jumps %d/%d (score %.0f)\n", Frame,
                   best->dir, best->frames, best->jump1, best->jump2, bestScore);
    }
    Choose(ranked, ranks);
    if (Frame % 300 < Commit) {
      std::fprintf(stderr, "frame %d life %d spheres %d boss %.0f\n", Frame, ActorPool[0].Life,
                   ActorPool[0].SphereCount, BossLife());
    }
    if (Backtrack && OnLongChain != nullptr && planned::CopiesDeep >= LongChain && Fighting()) {
      OnLongChain({GuardLife, HitAccepted, Accepting, *LinesLeft, FirstFormBeaten});
    }
  }
  return Scene == SceneEreaClear;
}

}  // namespace

}  // namespace boss
