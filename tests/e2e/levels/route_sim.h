// A stand-alone model of how the girl runs and jumps through a stage's terrain, frame by
// frame as the stage frame moves her (input, terrain probes, move, gravity), and a search over
// it: from where she lands, where can she get to? Used to prove that every field can be
// finished from its start and its restart points and that no reachable place is a trap, and
// to plan the input scripts that run the fields end to end.
#pragma once

#include <string>
#include <vector>

namespace route {

struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct SolidBlock {
  Rect box;
  bool slippery = false;  // type 10: the girl walks at 2 pixels a frame on it and off it
};

// Solid blocks in world coordinates with a grid of 8-pixel cells for quick probing. A probe
// point on the shared edge of two blocks hits the one that comes first, as the game's scan does.
class Terrain {
 public:
  explicit Terrain(std::vector<SolidBlock> blocks);
  // The first block whose closed box holds the point, or -1.
  int Hit(float x, float y) const;
  const SolidBlock& Block(int i) const { return blocks_[i]; }

 private:
  void Candidates(int cx, int cy, int* best, float x, float y) const;
  std::vector<SolidBlock> blocks_;
  int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;
  std::vector<std::vector<int>> cells_;
};

struct Stats {
  float width = 22;  // the box of her standing pose
  float height = 44;
  float wallGap = 25;  // walking into a wall stops her this far short of it
  float speed = 4;     // walking speed
  float jump = 10;     // upward speed of a jump
  float gravity = 0.5f;
  float slipSpeed = 2;  // on slippery crystal, carry aside
};

struct Body {
  Rect box;
  float velX = 0, velY = 0;
  int jumps = 1;  // jumps since landing; she is spawned in the air
  bool onSlip = false;
  bool landed = false;  // a landing happened in the last frame
};

struct Input {
  int dir = 0;  // -1 left, 0 none, 1 right
  bool jump = false;
};

// One stage frame of her movement: walking and jumping, the vertical probes and move, the
// horizontal probes and move, then gravity.
void Step(const Terrain& terrain, const Stats& stats, Body& body, Input input);

// A place where she stands after landing.
struct Spot {
  int x = 0;  // her left edge, whole pixels
  int y = 0;  // her top edge
  bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
};

// What the search found, for one start.
struct Reach {
  bool startsClear = true;    // the spawn box is free of terrain
  bool landed = false;        // she lands somewhere after the spawn
  std::vector<char> touches;  // per goal: some frame of some route overlaps it
  std::vector<Spot> traps;    // reachable spots from which the first goal cannot be reached
  std::vector<Spot> falls;    // spots from which some move drops her below the screen
  std::vector<Spot> spots;    // every spot she can stand on
  std::vector<Input> plan;    // inputs, one per frame, from the spawn to touching the first goal
};

// Searches every place she can get to from a spawn at (x, y) and which of the goals her box
// can overlap on the way. The first goal is the one that matters: the way out of the stage.
// Spots whose x lies outside [minX, maxX] are not searched on from.
Reach Explore(const Terrain& terrain, const Stats& stats, float x, float y,
              const std::vector<Rect>& goals, float minX = -1e9f, float maxX = 1e9f);

}  // namespace route
