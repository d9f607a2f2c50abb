#include "field_crossing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "actors/player.h"
#include "core/game.h"
#include "e2e/planned_play.h"
#include "platform/kit.h"
#include "route_sim.h"
#include "stage/stage_frame.h"
#include "state/power_gauge.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace field {

namespace {

using planned::Frame;
using planned::Install;
using planned::Jump;
using planned::LastPad;
using planned::Shot;
constexpr int Stretch = 24;        // frames of the route played between two choices
constexpr float Horizon = 1600;    // how far ahead of her a plan reaches
constexpr int StallFrames = 3000;  // frames without getting further that end the plan
// Frames that all the copies together may play without any of them getting a good way further
// (`SearchStep` pixels; tries that edge on a little and are sent back do not count): a spot where
// every way hurts can otherwise keep the search trying for hours.
constexpr long SearchFrames = 400000;
constexpr float SearchStep = 256;
// Tries (ways of meeting what is ahead, each in a copy of its own) allowed the same way: at a
// spot where every way hurts, the search spends its time on the tries, not on the frames.
constexpr long SearchTries = 300;

using planned::PassOn;

int Area = 0;
bool Debug = false;

// Shared by every copy of one crossing: the furthest point a copy got to, counted in steps of
// `SearchStep`, and the frames played and tries made since.
struct Search {
  float furthest;
  long frames;
  long tries;
};
Search* Shared = nullptr;

void StartSearch() {
  Shared = planned::Shared<Search>();
  *Shared = Search{-1e9f, 0, 0};
}

// The life she had when the current choice was taken (-1 before she comes in); a hit below it
// sends the copy back.
int GuardLife = -1;
bool HitAccepted = false;
// Once a hit has been accepted on this line, a later corner takes its hit too instead of sending
// the search back again.
bool Accepting = false;
// The first choice in the field has no choice before it to send back to.
bool FirstChoice = true;

// The terrain as the route model sees it, in world x, and one block to tell how far the world
// has moved since: the screen x of any block plus `Shift` is its world x.
std::vector<route::SolidBlock> Solid;
int Anchor = -1;
float AnchorWorldX = 0;
route::Rect Gate;

float Shift() {
  return AnchorWorldX - BlockTable[Anchor].Left;
}

void ReadTerrain() {
  for (int b = 0; b < BlockCount && b < MaxBlocks; ++b) {
    const Block& k = BlockTable[b];
    if (k.Visible != 1 || k.Solid != 1) continue;
    if (Anchor < 0 && k.Cells != 0) {
      Anchor = b;
      AnchorWorldX = k.Left + ScrollX;
    }
    Solid.push_back({{k.Left + ScrollX, k.Top, k.Right + ScrollX, k.Bottom}, k.Type == 10});
  }
}

bool PlayerIn() {
  return ActorPool[0].Kind == KindPlayer && IntroRunning == 0 && Erea == Area;
}

route::Body RealBody() {
  const Actor& p = ActorPool[0];
  route::Body b;
  float s = Shift();
  b.box = {p.Left[0] + s, p.Top[0], p.Right[0] + s, p.Bottom[0]};
  b.velX = p.VelX;
  b.velY = p.VelY;
  b.jumps = p.JumpCount;
  b.onSlip = p.OnSlipBlock != 0;
  return b;
}

// On firm ground: a walk off a ledge leaves her jump count at 0 all the way down.
bool Standing(const route::Terrain& terrain) {
  route::Body b = RealBody();
  return ActorPool[0].JumpCount == 0 && b.velY <= 1.0f &&
         (terrain.Hit(b.box.left + 1, b.box.bottom + 1) >= 0 ||
          terrain.Hit(b.box.right - 1, b.box.bottom + 1) >= 0);
}

route::Stats Girl() {
  route::Stats s;
  s.speed = static_cast<float>(ActorPool[0].Speed);
  return s;
}

// A shot or an install leaves her walking speed as it was in the poses that follow, so they are
// only pressed while the route holds one direction for a while. In a recorded line a hit that
// the current choice does not allow ends the line.
void Step(int pad, bool steady, bool record) {
  if (PlayerIn()) {
    if (steady && Frame % 6 == 0) pad |= Shot;
    if (steady && SlotCursor >= 0 && SlotInstallable != 0 && (LastPad & Install) == 0) {
      pad |= Install;
    }
  }
  if ((pad & Jump) && (LastPad & Jump)) pad &= ~Jump;  // a jump is a fresh press
  planned::PlayFrame(pad, record);
  if (Shared != nullptr && ++Shared->frames > SearchFrames) {
    std::fprintf(stderr, "frame %d: the search found no way on from x %.0f\n", Frame,
                 Shared->furthest);
    PassOn(Failed);
  }
  if (!record || Erea != Area) return;
  const Actor& p = ActorPool[0];
  if (PlayerDown != 0 || Scene != SceneStage) PassOn(Hurt);
  if (p.Kind != KindPlayer) return;
  if (GuardLife < 0) GuardLife = p.Life;
  if (p.Life < GuardLife) {
    if (!HitAccepted || p.Life <= 0) {
      if (Debug)
        std::fprintf(stderr, "frame %d: hit, life %d, back to the last choice\n", Frame, p.Life);
      PassOn(Hurt);
    }
    GuardLife = p.Life;
  }
}

int PadOf(const route::Input& in) {
  return (in.dir < 0 ? PadLeft : in.dir > 0 ? PadRight : 0) | (in.jump ? Jump : 0);
}

// The game reads the pad at the end of a frame and acts on it in the next one, so the keys of
// route frame k are pressed during the frame before.
int PadFor(const std::vector<route::Input>& plan, size_t k) {
  return k < plan.size() ? PadOf(plan[k]) : 0;
}

bool Steady(const std::vector<route::Input>& plan, size_t at) {
  if (at >= plan.size()) return false;
  for (size_t i = at; i < plan.size() && i < at + 12; ++i) {
    if (plan[i].dir != plan[at].dir || plan[i].dir == 0) return false;
  }
  return true;
}

// The route from where she stands to the gate, or to a place far enough ahead.
std::vector<route::Input> Plan() {
  route::Body b = RealBody();
  route::Terrain terrain(Solid);
  route::Rect goal = Gate;
  if (Gate.left - b.box.left > Horizon) goal = {b.box.left + Horizon, -2000, Gate.left, 2000};
  route::Reach r = route::Explore(terrain, Girl(), b.box.left, b.box.top, {goal}, b.box.left - 800,
                                  b.box.left + Horizon + 400);
  return r.plan;
}

bool Harmless(const Actor& a) {
  if (a.Kind == KindEnemy || a.Kind == KindBoss) return false;
  if (a.Kind != KindEffect) return true;
  // Her own shots and signs, spheres, the gate and the light-up wipe do no harm.
  switch (a.SubType) {
    case 0:
    case 2:
    case 11:
    case 12:
    case 14:
    case 49:
    case 50:
    case 52:
    case 53:
      return true;
    default:
      return false;
  }
}

// Enemies or their shots near enough to be met in the next stretch.
bool Danger() {
  const Actor& p = ActorPool[0];
  for (int i = PlayerSlots; i < ActorSlots; ++i) {
    const Actor& a = ActorPool[i];
    if (a.Life <= 0 || Harmless(a)) continue;
    if (a.Left[0] > p.Left[0] - 240 && a.Left[0] < p.Left[0] + 640) return true;
  }
  return false;
}

// One way of meeting what is ahead: `lead` frames of the route, then `wait` frames of standing
// still, stepping back or jumping, shooting all the while; then the route is planned again.
// They are tried in this order.
struct Choice {
  int lead;
  int wait;
  int dir;
  bool jump;
};

const Choice Choices[] = {
    {0, 0, 0, false},   {0, 12, 0, false},  {0, 30, 0, false},   {0, 12, -1, false},
    {0, 30, -1, false}, {0, 30, 0, true},   {16, 30, -1, false}, {24, 40, -1, false},
    {0, 20, -1, true},  {12, 24, -1, true}, {0, 48, 0, false},   {0, 48, -1, false},
    {0, 90, 0, false},  {0, 6, 0, false},
};
constexpr int ChoiceCount = sizeof Choices / sizeof Choices[0];

void PlayChoice(const Choice& c, const std::vector<route::Input>& plan, size_t at) {
  for (int i = 0; i < c.lead && at < plan.size() && PlayerIn(); ++i, ++at) {
    Step(PadFor(plan, at + 1), Steady(plan, at + 1), true);
  }
  int pad = c.dir < 0 ? PadLeft : c.dir > 0 ? PadRight : 0;
  for (int i = 0; i < c.wait && PlayerIn(); ++i)
    Step(pad | (c.jump && i == 0 ? Jump : 0), true, true);
}

// Takes the ways of meeting what is ahead in turn, each carried on in a forked copy, and
// returns, in the copy that carries it on, the one taken. This process stays behind until its
// copies are done, and ends with them.
const Choice& Choose(bool allowWaits) {
  int life = ActorPool[0].Life;
  bool deeper = false;  // a later choice was cornered: this one has had its second chance
  const bool first = FirstChoice;
  FirstChoice = false;
  for (const Choice& c : Choices) {
    if ((c.lead != 0 || c.wait != 0) && !allowWaits) continue;
    if (Shared != nullptr && ++Shared->tries > SearchTries) {
      std::fprintf(stderr, "frame %d: the search tried every way on from x %.0f\n", Frame,
                   Shared->furthest);
      PassOn(Failed);
    }
    int outcome = Failed;
    if (planned::Carry(&outcome)) {
      GuardLife = life;
      HitAccepted = false;
      if (Debug)
        std::fprintf(stderr, "frame %d at x %.0f takes lead %d wait %d dir %d jump %d\n", Frame,
                     RealBody().box.left, c.lead, c.wait, c.dir, c.jump);
      return c;
    }
    if (outcome == Cornered) deeper = true;
    if (outcome != Hurt && outcome != Cornered) PassOn(outcome);
  }
  // Every way hurts her: the choice before gets another try, unless it already had one; then
  // she goes on and takes the hit, unless it is her last life.
  if (!deeper && !Accepting && !first) PassOn(Cornered);
  int outcome = Failed;
  if (planned::Carry(&outcome)) {
    GuardLife = life;
    HitAccepted = true;
    Accepting = true;
    if (Debug) std::fprintf(stderr, "frame %d: every way hurts, a hit is taken\n", Frame);
    return Choices[0];
  }
  PassOn(outcome == Cornered ? Hurt : outcome);
}

}  // namespace

void CrossField(int area, int limit, int startDelay) {
  bool started = false;
  Area = area;
  Debug = std::getenv("ROUTE_DEBUG") != nullptr;
  GuardLife = -1;
  HitAccepted = false;
  Accepting = false;
  FirstChoice = true;
  Solid.clear();
  Anchor = -1;
  ReadTerrain();
  Gate = {static_cast<float>(GateX), static_cast<float>(GateY), GateX + 64.0f, GateY + 120.0f};
  // Waiting is no way through for ever: after a few waits in a row she goes on regardless.
  int waits = 0;
  route::Terrain terrain(Solid);
  std::vector<route::Input> plan;
  size_t at = 0;
  route::Body expected;
  int lastChoice = -Stretch;
  float furthest = -1e9f;
  int furthestFrame = 0;
  StartSearch();
  while (Frame < limit && Scene == SceneStage && Erea == Area) {
    if (!PlayerIn()) {
      Step(0, false, true);
      continue;
    }
    bool standing = Standing(terrain);
    if (at >= plan.size()) {
      // Off the route (a hit, an install that changed her speed) or at its end: plan again
      // once she stands.
      if (!standing) {
        Step(0, false, true);
        continue;
      }
      if (LastPad != 0) {
        Step(0, false, true);  // let go first, so the new route starts from nothing held
        continue;
      }
      if (!started) {
        // She stands where she came in for `startDelay` frames before her first step.
        started = true;
        for (int i = 0; i < startDelay; ++i) Step(0, false, true);
        continue;
      }
      plan = Plan();
      at = 0;
      route::Body b = RealBody();
      expected = route::Body{};
      expected.box = {b.box.left, b.box.top, b.box.left + 22, b.box.top + 44};
      if (plan.empty()) {
        std::fprintf(stderr, "frame %d: no route from x %.0f\n", Frame, b.box.left);
        Step(0, false, true);
        continue;
      }
    }
    if (standing && Frame - lastChoice >= Stretch && Danger()) {
      lastChoice = Frame;
      // Long without getting further, she stops waiting for a way through unhurt and takes
      // the hits that going on costs (never her last point of Life).
      const bool pushing = Frame - furthestFrame > StallFrames / 2;
      if (pushing && !Accepting) {
        if (Debug) std::fprintf(stderr, "frame %d: no way on unhurt, going on\n", Frame);
        Accepting = true;
      }
      const Choice& c = Choose(waits < 4 && !pushing);
      if (c.lead != 0 || c.wait != 0) {
        ++waits;
        PlayChoice(c, plan, at);
        plan.clear();
        continue;
      }
      waits = 0;
    }
    if (RealBody().box.left > Shared->furthest + SearchStep) {
      Shared->furthest = RealBody().box.left;
      Shared->frames = 0;
      Shared->tries = 0;
    }
    if (RealBody().box.left > furthest + 32) {
      furthest = RealBody().box.left;
      furthestFrame = Frame;
    } else if (Frame - furthestFrame > StallFrames) {
      std::fprintf(stderr, "frame %d: stuck at x %.0f\n", Frame, furthest);
      PassOn(Failed);
    }
    route::Input in = plan[at++];
    Step(PadFor(plan, at), Steady(plan, at), true);
    route::Step(terrain, Girl(), expected, in);
    route::Body real = RealBody();
    if (std::fabs(real.box.left - expected.box.left) > 3 ||
        std::fabs(real.box.top - expected.box.top) > 3) {
      if (Debug)
        std::fprintf(stderr,
                     "frame %d off route at %zu/%zu: real %.1f %.1f expected %.1f %.1f in %d %d\n",
                     Frame, at, plan.size(), real.box.left, real.box.top, expected.box.left,
                     expected.box.top, in.dir, in.jump);
      plan.clear();
    }
    if (Frame % 480 == 0) {
      const Actor& p = ActorPool[0];
      std::fprintf(stderr, "frame %d x %.0f life %d spheres %d lives %d\n", Frame, real.box.left,
                   p.Life, p.SphereCount, Lives);
    }
  }
  if (Erea != Area + 5) PassOn(Failed);
}

}  // namespace field
