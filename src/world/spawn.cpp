#include "world/spawn.h"

#include <cmath>

#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "state/power_gauge.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/placements.h"

namespace {

// Kinds, sub-types and animation numbers come from data; anything outside the table reads as
// an all-zero frame, as a missing animation file does.
const AnimeFrame& FrameOf(int kind, int subType, int anime, int frame) {
  static const AnimeFrame none{};
  if (kind < 0 || kind >= AnimeKinds || subType < 0 || subType >= AnimeSubTypes || anime < 0 ||
      anime >= AnimeCount || frame < 0 || frame >= AnimeFrames) {
    return none;
  }
  return AnimeTable[kind][subType][anime][frame];
}

// The fill shared by every spawn. The player spawner leaves SpeedY to its own step and, when
// told which slot to use, keeps the slot's velocities.
void CommonFill(Actor& a, int kind, int subType, int anime, float x, float y, int facing,
                bool setSpeedY, bool setVelocity) {
  const AnimeFrame& f = FrameOf(kind, subType, anime, 0);
  a.Kind = kind;
  a.SubType = subType;
  a.Anime = anime;
  a.Left[0] = x;
  a.Top[0] = y;
  a.Right[0] = x + static_cast<float>(f.FrameWidth);
  a.Bottom[0] = y + static_cast<float>(f.FrameHeight);
  a.CenterX[0] = (a.Left[0] + a.Right[0]) * 0.5f;
  a.CenterY[0] = (a.Top[0] + a.Bottom[0]) * 0.5f;
  a.Speed = f.FrameSpeed;
  if (setSpeedY) a.SpeedY = f.FrameSpeedY;
  if (setVelocity) {
    // In double: a facing read from a layout file may be any int.
    a.VelX = static_cast<float>((1.0 - 2.0 * facing) * f.FrameSpeed);
    a.VelY = static_cast<float>(f.FrameSpeedY);
  }
  a.Gravity = f.FrameGravity;
  a.Timer = 0;
  a.FrameTick = 0;
  a.Facing = facing;
}

int PlayerLifeAtSpawn() {
  return SavedPlayerLife(SaveData.PlayerLife) * 2 + 3;
}

// Returns the first free slot from `start`, or ActorSlots when the pool is full.
int FreeSlotFrom(int start) {
  for (int s = start < 0 ? 0 : start; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindFree) return s;
  }
  return ActorSlots;
}

int RandomSign() {
  return 2 * RandomUpTo(1) - 1;
}

void EnemyExtras(Actor& a, int e) {
  const AnimeFrame& f = FrameOf(KindEnemy, a.SubType, a.Anime, 0);
  int subType = a.SubType;
  // A few sub-types only drop a fixed handful when they come from a boss arena.
  if ((subType == 9 || subType == 29 || subType == 48) && Erea > 4) subType = 14;
  switch (subType) {
    case 14:
    case 38:
    case 52:
      a.SphereCount = 1;
      a.PlacementRow = 999;
      break;
    case 18:
    case 20:
    case 28:
      a.SphereCount = 10;
      a.PlacementRow = 999;
      break;
    case 57: {
      int count = 0;
      for (int s = PlayerSlots; s < ActorSlots; ++s) {
        if (ActorPool[s].SubType == 57) ++count;
      }
      a.SiblingCount = count;
      break;
    }
    default:
      // LoopIndex names the placement row the stage frame is creating (or, from a behaviour,
      // the slot running it).
      a.SphereCount =
          LoopIndex >= 0 && LoopIndex < EnemyRows ? EnemyPlacement[LoopIndex].SphereCount : 0;
      a.PlacementRow = LoopIndex;
      break;
  }
  if (a.SubType == 5 && (Erea == 2 || Erea == 4)) {
    a.PlacementRow = 999;
    a.SphereCount = 1;
    a.VelX = static_cast<float>(a.VelX * ((RandomUpTo(10) + 5) * 0.1));
  }
  if (a.SubType == 28) a.LinkSlot = e;
  a.Life = f.FrameLife;
  a.JumpCount = 1;
}

void EffectExtras(Actor& a, int slot, int anime, int f) {
  a.Life = 1;
  switch (a.SubType) {
    case 0:
      // Shots 1 to 4 of a volley fan out.
      switch (LoopIndex) {
        case 1:
          a.VelY = -2.0f;
          break;
        case 2:
          a.VelY = 2.0f;
          break;
        case 3:
          a.VelY = -4.0f;
          break;
        case 4:
          a.VelY = 4.0f;
          break;
        default:
          break;
      }
      break;
    case 1:
      a.Param2 = f;
      break;
    case 2: {
      // The special attack stands at the player's side.
      const Actor& p = ActorPool[0];
      float w = static_cast<float>(FrameOf(KindEffect, 2, 0, 0).FrameWidth);
      if (anime == 0) {
        a.Left[0] = p.CenterX[0] + static_cast<float>(p.Facing - 1) * w;
        a.Right[0] = a.Left[0] + w;
      } else {
        a.Left[0] = p.CenterX[0] - w;
        a.Right[0] = a.Left[0] + static_cast<float>(FrameOf(KindEffect, 2, 0, 1).FrameWidth);
      }
      break;
    }
    case 10:
    case 13:
      if (LoopIndex >= 0 && LoopIndex < ActorSlots) a.Facing = ActorPool[LoopIndex].Facing;
      break;
    case 11: {
      a.JumpCount = 1;
      if (anime == 0) {
        int s1 = RandomSign();
        int m1 = RandomUpTo(200);
        int s2 = RandomSign();
        int m2 = RandomUpTo(150);
        a.VelY = static_cast<float>(s1 * m1 * 0.1);
        a.VelX = static_cast<float>(s2 * m2 * 0.1);
      } else {
        int m1 = RandomUpTo(50);
        int s1 = RandomSign();
        int s2 = RandomSign();
        int m2 = RandomUpTo(60);
        a.VelY = static_cast<float>(s1 * (m1 - 40) * 0.1);
        a.VelX = static_cast<float>(s2 * m2 * 0.1);
      }
      break;
    }
    case 50:
      RevealSlot = slot;
      break;
    default:
      break;
  }
}

}  // namespace

void SpawnPlayer(int subType, int kind, float x, float y, int facing, int slot) {
  bool chosen = slot != -1;
  if (!chosen) {
    slot = 0;
    while (slot < PlayerSlots && ActorPool[slot].Kind != KindFree) ++slot;
    SpawnedSlot = slot;
    if (slot == PlayerSlots) {
      DebugPrintf("生成オーバー");
      return;
    }
  } else if (slot < 0 || slot >= PlayerSlots) {
    return;
  }
  SpawnedSlot = slot;
  Actor& a = ActorPool[slot];
  CommonFill(a, kind, subType, 0, x, y, facing, false, !chosen);
  // Players and the pieces living in player slots all start with the life the options chose.
  a.Life = PlayerLifeAtSpawn();
  if (kind != KindPlayer) return;
  a.Action = 8;
  a.SpeedY = 10;
  a.JumpCount = 1;
  if (CarryOver == 0) {
    a.MaxJumps = 1;
    a.ShotType = 0;
    a.ShotCount = 1;
    a.ShotPower = 1;
    a.SphereCount = Erea < 5 ? 20 : 0;
  } else {
    a.Speed += SlotLevel[0];
  }
}

void SpawnActor(int start, int kind, float x, float y, int subType, int anime, int facing, int e,
                int f) {
  int slot = FreeSlotFrom(start);
  SpawnedSlot = slot;
  if (slot == ActorSlots) return;
  Actor& a = ActorPool[slot];
  CommonFill(a, kind, subType, anime, x, y, facing, true, true);
  switch (kind) {
    case KindEnemy:
      EnemyExtras(a, e);
      break;
    case KindBoss:
      a.SphereCount = 100;
      a.Life = FrameOf(kind, subType, anime, 0).FrameLife;
      a.JumpCount = 1;
      a.Action = 0;
      break;
    case KindEffect:
      EffectExtras(a, slot, anime, f);
      break;
    case KindItem:
      a.Action = 0;
      a.OwnerSlot = LoopIndex;
      a.Life = 1;
      if (subType != 0) a.Param = e;
      break;
    case KindSystemEffect:
      a.Param = e;
      a.Life = 1;
      break;
    default:
      break;
  }
}

void EmitEffect(int subType, float x, float y, int anime, int facing) {
  int slot = FreeSlotFrom(PlayerSlots);
  SpawnedSlot = slot;
  if (slot == ActorSlots) return;
  Actor& a = ActorPool[slot];
  CommonFill(a, KindEffect, subType, anime, x, y, facing, true, true);
  a.Life = 1;
}

void InstallBlock(float x, float y) {
  int count = BlockCount < MaxBlocks ? BlockCount : MaxBlocks;
  for (int b = 0; b < count; ++b) {
    Block& k = BlockTable[b];
    if (k.Visible != 0 || k.Solid != 0) continue;
    k.Visible = 1;
    k.Type = 14;
    k.Left = x;
    k.Top = y;
    k.Right = x + 32.0f;
    k.Bottom = y + 32.0f;
    k.Solid = 1;
    k.Installed = 1;
    SpawnedSlot = b;
    return;
  }
  SpawnedSlot = BlockCount;
}
