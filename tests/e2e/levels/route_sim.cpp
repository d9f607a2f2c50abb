/*
 * Steps a box through solid blocks one frame at a time and searches, breadth first, for a chain of
 * moves that brings it to the first goal. Terrain files the blocks in a coarse grid so that a
 * point test looks at few of them. Step plays one frame on top of it, Run repeats Step until a
 * move ends, and Explore tries the moves from each landing spot it reaches. The plan is rebuilt by
 * running the chosen moves again from the stored bodies, so it holds the inputs the search used.
 */
#include "route_sim.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace route {

namespace {

constexpr int Cell = 8;
constexpr float ScreenBottom = 720;
// Bounds the first drop as well as each tried move, so a body that never lands cannot loop for
// ever.
constexpr int MaxAirFrames = 400;

int Floor8(float v) {
  // Floor, not a cast: -3 belongs to cell -1, where truncation would put it in cell 0 with +3.
  return static_cast<int>(std::floor(v / Cell));
}

// The overlap test of two actors: edges truncated toward zero, touching edges apart.
bool Overlaps(const Rect& a, const Rect& b) {
  // A right edge at 10.9 and a left edge at 10.2 both become 10, so these boxes do not overlap.
  auto t = [](float v) { return static_cast<int>(v); };
  return t(a.left) < t(b.right) && t(a.top) < t(b.bottom) && t(a.right) > t(b.left) &&
         t(a.bottom) > t(b.top);
}

// Tests one point after the move. dx and dy are references: a hit snaps the box to the block and
// zeroes the component, so the corners tested later see no movement left. Step passes one axis at
// a time, since a vertical move would hide a sideways one here.
void Probe(const Terrain& terrain, const Stats& stats, Body& body, float px, float py, float& dx,
           float& dy) {
  int hit = terrain.Hit(px + dx, py + dy);
  if (hit < 0) return;
  const SolidBlock& b = terrain.Block(hit);
  Rect& a = body.box;
  if (dy > 0) {
    float h = a.bottom - a.top;
    a.top = b.box.top - h;
    a.bottom = b.box.top;
    dy = 0;
    body.jumps = 0;
    body.onSlip = b.slippery;
    body.landed = true;
  } else if (dy < 0) {
    // One past the edge, because Terrain::Hit counts the edge itself as inside the block.
    a.top = b.box.bottom + 1;
    a.bottom = a.top + stats.height + 1;
    dy = 0;
  } else if (dx > 0) {
    dx = 0;
    a.left = b.box.left - stats.wallGap;
    a.right = a.left + stats.width;
  } else if (dx < 0) {
    dx = 0;
    a.left = b.box.right + 1;
    a.right = a.left + stats.width;
  }
}

// The corners sit one pixel inside the box. With its bottom on a floor at 100 the lower ones probe
// y 99, so walking is not blocked by that floor, and a landing is seen again only once the fall
// speed reaches 1.
void ProbeCorners(const Terrain& terrain, const Stats& stats, Body& body, float& dx, float& dy) {
  Rect& a = body.box;
  Probe(terrain, stats, body, a.left + 1, a.top + 1, dx, dy);
  Probe(terrain, stats, body, a.right - 1, a.top + 1, dx, dy);
  Probe(terrain, stats, body, a.left + 1, a.bottom - 1, dx, dy);
  Probe(terrain, stats, body, a.right - 1, a.bottom - 1, dx, dy);
}

// One move tried from a spot: jump or walk, which way, and when the direction is let go.
struct Move {
  bool jump = false;
  int dir = 0;
  int delay = 0;     // frames before the direction is held
  int release = -1;  // frame from which nothing is held; -1 = held to the end
};

// The direction is held from `delay` up to but not including `release`: delay 0 and release 16
// hold it for frames 0 to 15.
Input InputAt(const Move& m, int frame) {
  Input in;
  in.jump = m.jump && frame == 0;
  bool holding = frame >= m.delay && (m.release < 0 || frame < m.release);
  in.dir = holding ? m.dir : 0;
  return in;
}

// Two walks, a jump straight up and seven jumps each way: 17 moves. Their order settles ties, as
// Explore keeps the first move that finds a spot or touches the goal.
std::vector<Move> Moves() {
  std::vector<Move> moves;
  for (int dir : {-1, 1}) moves.push_back({false, dir, 0, -1});
  moves.push_back({true, 0, 0, -1});
  for (int dir : {-1, 1}) {
    moves.push_back({true, dir, 0, -1});
    for (int release = 8; release <= 32; release += 8) moves.push_back({true, dir, 0, release});
    for (int delay : {8, 16}) moves.push_back({true, dir, delay, -1});
  }
  return moves;
}

// Stays means a landing on the same whole pixel as the start; Hangs is what remains when no
// landing was recorded.
enum class Outcome { Lands, Stays, Falls, Hangs };

struct Trip {
  Outcome outcome = Outcome::Hangs;
  Body end;
  int frames = 0;
  int goalFrame = -1;         // first frame whose box touched the first goal
  unsigned long touched = 0;  // bit per goal
};

// Runs one move from a standing body until she stands again somewhere.
Trip Run(const Terrain& terrain, const Stats& stats, const Body& start, const Move& move,
         const std::vector<Rect>& goals) {
  Trip trip;
  Body b = start;
  for (int f = 0; f < MaxAirFrames; ++f) {
    Step(terrain, stats, b, InputAt(move, f));
    for (size_t g = 0; g < goals.size(); ++g) {
      if (!Overlaps(b.box, goals[g])) continue;
      // One bit per goal, so the goals may not outnumber the bits of an unsigned long.
      trip.touched |= 1ul << g;
      if (g == 0 && trip.goalFrame < 0) trip.goalFrame = f;
    }
    if (b.box.top > ScreenBottom) {
      trip.outcome = Outcome::Falls;
      trip.frames = f + 1;
      return trip;
    }
    if (!b.landed) continue;
    if (f == 0 && move.jump) continue;
    trip.end = b;
    trip.frames = f + 1;
    // Compared in whole pixels, as in SpotOf: moving from 100.2 to 100.9 counts as staying.
    bool moved = static_cast<int>(b.box.left) != static_cast<int>(start.box.left) ||
                 static_cast<int>(b.box.top) != static_cast<int>(start.box.top);
    trip.outcome = moved ? Outcome::Lands : Outcome::Stays;
    // A walk ends at the first landing after its first frame: a step along flat ground, or
    // the end of a drop off an edge.
    if (!move.jump && f == 0) continue;
    return trip;
  }
  trip.frames = MaxAirFrames;
  return trip;
}

struct SpotHash {
  size_t operator()(const Spot& s) const {
    return std::hash<long long>()((static_cast<long long>(s.x) << 20) ^ (s.y + 4096));
  }
};

// Bodies that differ only by a fraction of a pixel, in speed or in slip share one spot; the first
// to arrive stands for them all.
Spot SpotOf(const Body& b) {
  return {static_cast<int>(b.box.left), static_cast<int>(b.box.top)};
}

}  // namespace

Terrain::Terrain(std::vector<SolidBlock> blocks) : blocks_(std::move(blocks)) {
  if (blocks_.empty()) return;
  int x1 = 0, y1 = 0;
  x0_ = y0_ = 1 << 30;
  x1 = y1 = -(1 << 30);
  for (const SolidBlock& b : blocks_) {
    x0_ = std::min(x0_, Floor8(b.box.left));
    y0_ = std::min(y0_, Floor8(b.box.top));
    x1 = std::max(x1, Floor8(b.box.right));
    y1 = std::max(y1, Floor8(b.box.bottom));
  }
  width_ = x1 - x0_ + 1;
  height_ = y1 - y0_ + 1;
  cells_.assign(static_cast<size_t>(width_) * height_, {});
  for (int i = 0; i < static_cast<int>(blocks_.size()); ++i) {
    const Rect& r = blocks_[i].box;
    // Both ends are included to match Hit: a block from 0 to 16 is also filed in cell 2, where a
    // point at exactly 16 is looked up.
    for (int cy = Floor8(r.top); cy <= Floor8(r.bottom); ++cy) {
      for (int cx = Floor8(r.left); cx <= Floor8(r.right); ++cx) {
        cells_[static_cast<size_t>(cy - y0_) * width_ + (cx - x0_)].push_back(i);
      }
    }
  }
}

// Returns the lowest index among blocks that share the point, or -1 for none or for a point
// outside the grid.
int Terrain::Hit(float x, float y) const {
  int cx = Floor8(x) - x0_, cy = Floor8(y) - y0_;
  if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return -1;
  int best = -1;
  for (int i : cells_[static_cast<size_t>(cy) * width_ + cx]) {
    const Rect& r = blocks_[i].box;
    if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom && (best < 0 || i < best)) {
      best = i;
    }
  }
  return best;
}

void Step(const Terrain& terrain, const Stats& stats, Body& body, Input input) {
  // Walking sets the speed outright; a jump needs a landing since the last one.
  float speed = body.onSlip ? stats.slipSpeed : stats.speed;
  body.velX = static_cast<float>(input.dir) * speed;
  if (input.jump && body.jumps < 1) {
    body.jumps += 1;
    body.velY = -stats.jump;
  }
  body.landed = false;
  float zero = 0;
  // velY itself is passed, so landing or bumping a ceiling also ends the vertical speed. This pass
  // comes before the sideways one, which then probes from the settled height.
  ProbeCorners(terrain, stats, body, zero, body.velY);
  body.box.top += body.velY;
  body.box.bottom += body.velY;
  zero = 0;
  ProbeCorners(terrain, stats, body, body.velX, zero);
  body.box.left += body.velX;
  body.box.right += body.velX;
  // Added last, so the first frame of a jump rises by the full jump speed.
  body.velY += stats.gravity;
}

// Only the first goal shapes the plan and the traps; the others are just marked in `touches`. With
// no landing, or no way to the first goal, the plan stays empty.
Reach Explore(const Terrain& terrain, const Stats& stats, float x, float y,
              const std::vector<Rect>& goals, float minX, float maxX) {
  Reach reach;
  reach.touches.assign(goals.size(), 0);
  Body spawn;
  spawn.box = {x, y, x + stats.width, y + stats.height};
  for (float py = y + 1; py < y + stats.height; py += 4) {
    for (float px = x + 1; px < x + stats.width; px += 4) {
      if (terrain.Hit(px, py) >= 0) reach.startsClear = false;
    }
  }
  // The frames of the first drop, with nothing held; they lead the plan so that its first move
  // starts from the ground.
  std::vector<Input> intro;
  Body b = spawn;
  for (int f = 0; f < MaxAirFrames && !b.landed; ++f) {
    Step(terrain, stats, b, Input{});
    intro.push_back(Input{});
    if (b.box.top > ScreenBottom) break;
  }
  if (!b.landed) return reach;
  reach.landed = true;

  std::vector<Move> moves = Moves();
  // bodies, cameBy, back, goalFrom and goalMove share one index, the spot's number, and must grow
  // together.
  std::vector<Body> bodies{b};
  struct Link {
    int from;
    int move;
  };
  std::vector<Link> cameBy{{-1, -1}};
  std::vector<std::vector<int>> back(1);
  std::unordered_map<Spot, int, SpotHash> index{{SpotOf(b), 0}};
  std::vector<char> goalFrom(1, 0);
  std::vector<int> goalMove(1, -1);
  std::deque<int> queue{0};
  // First in, first out: spots are numbered by how few moves reach them, not by how few frames.
  while (!queue.empty()) {
    int at = queue.front();
    queue.pop_front();
    // A spot outside the range is kept but not searched from, so it ends up among the traps.
    if (bodies[at].box.left < minX || bodies[at].box.left > maxX) continue;
    for (int m = 0; m < static_cast<int>(moves.size()); ++m) {
      Trip trip = Run(terrain, stats, bodies[at], moves[m], goals);
      for (size_t g = 0; g < goals.size(); ++g) {
        if (trip.touched & (1ul << g)) reach.touches[g] = 1;
      }
      // Checked before the outcome, so a move that touches the goal and then falls still counts as
      // reaching it.
      if (trip.goalFrame >= 0 && !goalFrom[at]) {
        goalFrom[at] = 1;
        goalMove[at] = m;
      }
      if (trip.outcome == Outcome::Falls) {
        reach.falls.push_back(SpotOf(bodies[at]));
        continue;
      }
      if (trip.outcome != Outcome::Lands) continue;
      Spot s = SpotOf(trip.end);
      // The size before the push is the new spot's number, so this has to come before bodies
      // grows.
      auto [it, fresh] = index.emplace(s, static_cast<int>(bodies.size()));
      if (fresh) {
        bodies.push_back(trip.end);
        cameBy.push_back({at, m});
        back.emplace_back();
        goalFrom.push_back(0);
        goalMove.push_back(-1);
        queue.push_back(it->second);
      }
      // Recorded for known spots too; otherwise the backward search would miss spots whose only
      // way on leads to one found earlier.
      back[it->second].push_back(at);
    }
  }

  // Spots that lead to the goal, found backwards from the spots that touch it.
  std::vector<char> good(bodies.size(), 0);
  std::deque<int> open;
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (goalFrom[i]) {
      good[i] = 1;
      open.push_back(static_cast<int>(i));
    }
  }
  while (!open.empty()) {
    int at = open.front();
    open.pop_front();
    for (int from : back[at]) {
      if (!good[from]) {
        good[from] = 1;
        open.push_back(from);
      }
    }
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    reach.spots.push_back(SpotOf(bodies[i]));
    if (!good[i]) reach.traps.push_back(SpotOf(bodies[i]));
  }
  std::sort(reach.falls.begin(), reach.falls.end(),
            [](const Spot& a, const Spot& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // unique drops only neighbouring repeats, hence the sort; a spot is listed once per falling move
  // until here.
  reach.falls.erase(std::unique(reach.falls.begin(), reach.falls.end()), reach.falls.end());

  // The plan: the shortest chain of moves in the search order to the first spot that touches
  // the goal, replayed frame by frame.
  int target = -1;
  for (size_t i = 0; i < bodies.size() && target < 0; ++i) {
    if (goalFrom[i]) target = static_cast<int>(i);
  }
  if (target < 0) return reach;
  std::vector<std::pair<int, int>> chain;  // (spot, move from it)
  chain.push_back({target, goalMove[target]});
  for (int at = target; cameBy[at].from >= 0; at = cameBy[at].from) {
    chain.push_back({cameBy[at].from, cameBy[at].move});
  }
  std::reverse(chain.begin(), chain.end());
  reach.plan = intro;
  for (auto [spot, m] : chain) {
    Trip trip = Run(terrain, stats, bodies[spot], moves[m], goals);
    // The last move is cut at the touch: goalFrame counts from 0, so a touch in frame 30 needs 31
    // inputs.
    int frames = spot == target ? trip.goalFrame + 1 : trip.frames;
    for (int f = 0; f < frames; ++f) reach.plan.push_back(InputAt(moves[m], f));
  }
  return reach;
}

}  // namespace route
