#include "world/terrain.h"

#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/spawn.h"

namespace {

// Truncation toward zero as the game's integer conversions do; values beyond any screen
// coordinate (or not a number) are pinned so the conversion stays defined.
int Trunc(float v) {
  if (!(v > -2.0e9f)) return -2000000000;
  if (!(v < 2.0e9f)) return 2000000000;
  return static_cast<int>(v);
}

int FrameHeightOf(const Actor& a) {
  if (a.Kind < 0 || a.Kind >= AnimeKinds || a.SubType < 0 || a.SubType >= AnimeSubTypes ||
      a.Anime < 0 || a.Anime >= AnimeCount) {
    return 0;
  }
  return AnimeTable[a.Kind][a.SubType][a.Anime][0].FrameHeight;
}

// Both player sub-types are pushed off walls with the width of the first.
float PlayerWallWidth() {
  return static_cast<float>(AnimeTable[KindPlayer][0][0][0].FrameWidth);
}

int LoadedBlocks() {
  return BlockCount < MaxBlocks ? BlockCount : MaxBlocks;
}

// Up to eight probes per actor each scan the block table from record 0, which on a big stage
// costs far more than the frame allows. During the two probe passes, which move no block, the
// solid blocks are filed by columns spanning all of them, each column in record order, so a
// probe reads only its own column and still finds the same first block. A frame whose blocks
// do not fit the file scans the whole table.
constexpr int Columns = 1024;
constexpr float NarrowestColumn = 64.0f;
constexpr int ColumnEntries = MaxBlocks * 8;

struct BlockColumns {
  bool ready;
  bool empty;              // no solid block at all
  float left, right;       // the span of the solid blocks
  float perColumn;         // 1 / column width
  int start[Columns + 1];  // entries of column c: start[c] .. start[c + 1] - 1
  short entry[ColumnEntries];
};
BlockColumns Filed;

bool Fileable(const Block& k) {
  return k.Solid == 1 && k.Left <= k.Right && k.Top <= k.Bottom && k.Left - k.Left == 0.0f &&
         k.Right - k.Right == 0.0f;  // finite edges only
}

int ColumnOf(float x) {
  float c = (x - Filed.left) * Filed.perColumn;
  if (!(c > 0.0f)) return 0;
  return c >= static_cast<float>(Columns - 1) ? Columns - 1 : static_cast<int>(c);
}

void FileBlocks() {
  int count = LoadedBlocks();
  Filed.ready = false;
  Filed.empty = true;
  for (int b = 0; b < count; ++b) {
    const Block& k = BlockTable[b];
    if (!Fileable(k)) {
      // A solid block with edges beyond any column cannot be filed; scan for this frame.
      if (k.Solid == 1 && k.Left <= k.Right && k.Top <= k.Bottom) return;
      continue;
    }
    if (Filed.empty || k.Left < Filed.left) Filed.left = k.Left;
    if (Filed.empty || k.Right > Filed.right) Filed.right = k.Right;
    Filed.empty = false;
  }
  Filed.ready = true;
  if (Filed.empty) return;
  float width = (Filed.right - Filed.left) / static_cast<float>(Columns);
  Filed.perColumn = 1.0f / (width > NarrowestColumn ? width : NarrowestColumn);
  int perColumn[Columns] = {};
  int total = 0;
  for (int b = 0; b < count; ++b) {
    const Block& k = BlockTable[b];
    if (!Fileable(k)) continue;
    int first = ColumnOf(k.Left), last = ColumnOf(k.Right);
    for (int c = first; c <= last; ++c) ++perColumn[c];
    total += last - first + 1;
  }
  if (total > ColumnEntries) {
    Filed.ready = false;
    return;
  }
  Filed.start[0] = 0;
  for (int c = 0; c < Columns; ++c) Filed.start[c + 1] = Filed.start[c] + perColumn[c];
  int fill[Columns];
  for (int c = 0; c < Columns; ++c) fill[c] = Filed.start[c];
  for (int b = 0; b < count; ++b) {
    const Block& k = BlockTable[b];
    if (!Fileable(k)) continue;
    int first = ColumnOf(k.Left), last = ColumnOf(k.Right);
    for (int c = first; c <= last; ++c) Filed.entry[fill[c]++] = static_cast<short>(b);
  }
}

bool Contains(const Block& k, float x, float y) {
  return k.Left <= x && x <= k.Right && k.Top <= y && y <= k.Bottom && k.Solid == 1;
}

// The first solid block, in record order, that holds the point.
const Block* BlockAt(float x, float y) {
  if (Filed.ready) {
    if (Filed.empty || !(Filed.left <= x && x <= Filed.right)) return nullptr;
    int c = ColumnOf(x);
    for (int i = Filed.start[c]; i < Filed.start[c + 1]; ++i) {
      const Block& k = BlockTable[Filed.entry[i]];
      if (Contains(k, x, y)) return &k;
    }
    return nullptr;
  }
  int count = LoadedBlocks();
  for (int b = 0; b < count; ++b) {
    if (Contains(BlockTable[b], x, y)) return &BlockTable[b];
  }
  return nullptr;
}

void Land(Actor& a, const Block& k, float& dy) {
  float height = a.Bottom[0] - a.Top[0];
  a.Top[0] = k.Top - height;
  a.Bottom[0] = k.Top;
  switch (a.Kind) {
    case KindPlayer:
      dy = 0.0f;
      if (a.JumpCount != 0) {
        a.JumpCount = 0;
        a.Action = 0;
      } else if (a.Action == 21) {
        a.Action = 0;  // a hurt player is back on its feet
      }
      break;
    case KindEnemy:
      if (a.SubType == 29) {
        dy = -dy;
      } else if (a.SubType == 30) {
        a.Timer = -1;
        dy = 0.0f;
        a.JumpCount = 0;
      } else {
        dy = 0.0f;
        a.JumpCount = 0;
        a.Action = 0;
      }
      break;
    case KindBoss:
    case KindItem:
      dy = 0.0f;
      a.JumpCount = 0;
      break;
    case KindEffect:
      if (a.SubType == 22) {
        dy = -dy;
      } else {
        dy = 0.0f;
        a.JumpCount = 0;
        a.Action = 0;
      }
      break;
    default:
      break;
  }
  a.OnSlipBlock = k.Type == 10 ? 1 : 0;
}

void BumpHead(Actor& a, const Block& k, float& dy) {
  a.Top[0] = k.Bottom + 1.0f;
  a.Bottom[0] = a.Top[0] + static_cast<float>(FrameHeightOf(a)) + 1.0f;
  bool bounces =
      (a.Kind == KindEffect && a.SubType == 22) || (a.Kind == KindEnemy && a.SubType == 29);
  dy = bounces ? -dy : 0.0f;
}

void HitWall(Actor& a, const Block& k, float& dx) {
  bool right = dx > 0.0f;
  if (a.Kind == KindPlayer) {
    dx = 0.0f;
    a.Left[0] = right ? k.Left - 25.0f : k.Right + 1.0f;
    a.Right[0] = a.Left[0] + PlayerWallWidth();
    return;
  }
  // A non-player turns round; this frame it closes the gap to the wall, and the horizontal
  // move then sends it back the other way at its old speed.
  a.Facing = right ? 1 : 0;
  a.Bounced = Trunc(dx);
  dx = right ? k.Right - a.Left[0] : k.Left - a.Right[0];
}

// The four probe points, in the order the passes test them.
void ProbeCorners(Actor& a, float& dx, float& dy) {
  ProbeBlocks(a.Left[0] + 1.0f, a.Top[0] + 1.0f, dx, dy);
  ProbeBlocks(a.Right[0] - 1.0f, a.Top[0] + 1.0f, dx, dy);
  ProbeBlocks(a.Left[0] + 1.0f, a.Bottom[0] - 1.0f, dx, dy);
  ProbeBlocks(a.Right[0] - 1.0f, a.Bottom[0] - 1.0f, dx, dy);
}

void VerticalProbePass() {
  for (LoopIndex2 = 0; LoopIndex2 < ActorSlots; ++LoopIndex2) {
    if (!IsTerrainActor(LoopIndex2)) continue;
    Actor& a = ActorPool[LoopIndex2];
    float still = 0.0f;
    ProbeCorners(a, still, a.VelY);
  }
}

void VerticalMove() {
  for (Actor& a : ActorPool) {
    if (a.Freeze != 0) continue;
    a.Top[0] += a.VelY;
    a.Bottom[0] += a.VelY;
    a.CenterY[0] += a.VelY;
  }
}

void HorizontalProbePass() {
  for (LoopIndex2 = 0; LoopIndex2 < ActorSlots; ++LoopIndex2) {
    if (!IsTerrainActor(LoopIndex2)) continue;
    Actor& a = ActorPool[LoopIndex2];
    float still = 0.0f;
    ProbeCorners(a, a.VelX, still);
  }
}

void LightUp() {
  const Actor& player = ActorPool[0];
  if (!(player.Left[0] + ScrollX > static_cast<float>(LightUpX)) || StageLit != 0) return;
  StageLit = 1;
  SpawnActor(PlayerSlots, KindEffect, static_cast<float>(ScreenW), 0.0f, 50, 0, 0, 0, 0);
  RevealSlot = SpawnedSlot < ActorSlots ? SpawnedSlot : 0;
  for (SoundHandle music : BgmSounds) HaltSound(music);
  if (Erea < 5 && Erea >= 0) StartSound(BgmSounds[Erea], 3, 1);
}

void MoveX(Actor& a, float by) {
  a.Left[0] += by;
  a.Right[0] += by;
  a.CenterX[0] += by;
}

void HorizontalMove() {
  Actor& player = ActorPool[0];
  float lookAhead = player.VelX > 0.0f ? static_cast<float>(Trunc(player.VelX)) : 0.0f;
  float ahead = ScrollX + lookAhead;
  bool scrolls =
      static_cast<float>(ScrollLimitLeft) <= ahead && ahead <= static_cast<float>(ScrollLimitRight);
  if (scrolls) {
    // The player stays put and the world moves past it by the player's speed.
    float d = static_cast<float>(player.CarryX) + player.VelX;
    bool worldMoves = player.Freeze == 0;
    for (int s = 1; s < ActorSlots; ++s) {
      Actor& a = ActorPool[s];
      if (a.Freeze != 0) continue;
      MoveX(a, -a.VelX);
      // Head-up display pieces keep their place on the screen.
      if (worldMoves && a.Kind != KindSystemEffect) MoveX(a, -d);
      if (a.Bounced != 0) a.VelX = static_cast<float>(-a.Bounced);
    }
    if (worldMoves) {
      int count = LoadedBlocks();
      for (int b = 0; b < count; ++b) {
        Block& k = BlockTable[b];
        if (k.Cells == 0) continue;
        k.Left -= d;
        k.Right -= d;
      }
    }
  } else {
    for (Actor& a : ActorPool) {
      if (a.Freeze != 0) continue;
      if (a.Kind == KindPlayer) {
        MoveX(a, a.VelX);
      } else {
        MoveX(a, -a.VelX);
        if (a.Bounced != 0) a.VelX = static_cast<float>(-a.Bounced);
      }
    }
  }
  if (player.Freeze == 0) ScrollX += static_cast<float>(player.CarryX) + player.VelX;
}

}  // namespace

int ActorsOverlap(int a, int b) {
  if (a < 0 || a >= ActorSlots || b < 0 || b >= ActorSlots) return 0;
  const Actor& p = ActorPool[a];
  const Actor& q = ActorPool[b];
  return Trunc(p.Left[0]) < Trunc(q.Right[0]) && Trunc(p.Top[0]) < Trunc(q.Bottom[0]) &&
         Trunc(p.Right[0]) > Trunc(q.Left[0]) && Trunc(p.Bottom[0]) > Trunc(q.Top[0]);
}

int ProbeBlocks(float px, float py, float& dx, float& dy) {
  if (LoopIndex2 < 0 || LoopIndex2 >= ActorSlots) return 0;
  Actor& a = ActorPool[LoopIndex2];
  bool player = a.Kind == KindPlayer;
  // A non-player's displacement is minus VelX: the probe looks the way it really moves.
  if (!player && a.Bounced == 0) dx = -dx;
  const Block* hit = BlockAt(px + dx, py + dy);
  if (hit != nullptr) {
    if (player) {
      // The remainder keeps the sign of the angle, so a negative phase carries forwards.
      float carry = hit->Angle % 360 < 180 ? hit->MoveSpeed : -hit->MoveSpeed;
      a.CarryX = Trunc(carry);
    }
    if (!player && a.Bounced == 0) dx = -dx;
    if (dy > 0.0f) {
      Land(a, *hit, dy);
    } else if (dy < 0.0f) {
      BumpHead(a, *hit, dy);
    } else if (dx != 0.0f) {
      HitWall(a, *hit, dx);
    }
  }
  if (!player && a.Bounced == 0) dx = -dx;
  return 0;
}

bool IsTerrainActor(int slot) {
  const Actor& a = ActorPool[slot];
  switch (a.Kind) {
    case KindPlayer:
    case KindBoss:
    case KindItem:
      return true;
    case KindEnemy:
      return a.SubType >= 0 && a.SubType < AnimeSubTypes &&
             AnimeTable[KindEnemy][a.SubType][0][0].FrameTerrain != 0;
    case KindEffect:
      return a.SubType == 22;
    default:
      return false;
  }
}

void MoveWorld() {
  // No block moves or changes from here to the end of the probe passes.
  FileBlocks();
  VerticalProbePass();
  VerticalMove();
  HorizontalProbePass();
  Filed.ready = false;
  if (ActorPool[0].JumpCount != 0) ActorPool[0].CarryX = 0;  // no carry in the air
  LightUp();
  HorizontalMove();
}
