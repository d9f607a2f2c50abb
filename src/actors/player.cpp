#include "actors/player.h"

#include <climits>

#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "state/pad_hold.h"
#include "world/actor_pool.h"
#include "world/spawn.h"

namespace {

constexpr int HurtAction = 21;
constexpr int SlotsSearched = 6;  // the gauge looks for a group's equipped slot among its first six

// What one player's controls read this frame. Only player 1 has a pad; player 2's record stays
// empty.
struct PadRecord {
  int left;
  int right;
  int role[ReadRoles];
};

PadRecord RecordFor(int player) {
  PadRecord r{};
  if (player != 0) return r;
  r.left = LeftHold;
  r.right = RightHold;
  for (int i = 0; i < ReadRoles; ++i) r.role[i] = RoleHold[i];
  return r;
}

const AnimeFrame& EffectFrame(int subType, int anime, int frame) {
  return AnimeTable[KindEffect][subType][anime][frame];
}

// A level beyond the table reads as an empty entry: no cost and never installable.
const SlotEntry& LevelEntry(int group, int slot, int level) {
  static const SlotEntry none{};
  if (level < 0 || level >= SlotLevels) return none;
  return SlotTable[group][slot][level];
}

int EquippedSlot(int group) {
  for (int s = 0; s < SlotsSearched; ++s) {
    if (SlotTable[group][s][0].Equipped == 1) return s;
  }
  return -1;
}

// Costs come straight from the slot table: they are summed in a wider type and the sums kept
// within an int, so a damaged table cannot overflow the gauge.
long long GroupCost(int group, int slot) {
  return LevelEntry(group, slot, SlotLevel[group]).CellWidth;
}

int WithinInt(long long sum) {
  return sum < INT_MIN ? INT_MIN : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

void Walk(Actor& a, const PadRecord& pad) {
  if (a.Freeze != 0) return;
  float push = static_cast<float>(6 * a.Drift);
  if (pad.left != 0) {
    if (a.Action == HurtAction) return;
    if (a.Action == 0) a.Action = 3;
    a.Facing = 0;
    // Slippery ground ignores the walking speed: the block's own motion decides.
    a.VelX = a.OnSlipBlock == 1 ? -2.0f - push - static_cast<float>(a.CarryX)
                                : -static_cast<float>(a.Speed) - push;
  } else if (pad.right != 0) {
    if (a.Action == HurtAction) return;
    if (a.Action == 0) a.Action = 3;
    a.Facing = 1;
    a.VelX = a.OnSlipBlock == 1 ? static_cast<float>(a.CarryX) - push + 2.0f
                                : static_cast<float>(a.Speed) - push;
  } else if (a.Action == 0 || a.Action == 8) {
    a.VelX = -push;
  } else if (a.Action == 3 || a.Action == 4) {
    a.Action = 0;
    a.VelX = -push;
  }
  // Shot, special and hurt poses keep their speed until the pose ends.
}

void SpecialAttack(Actor& a) {
  float y = a.CenterY[0] - static_cast<float>(EffectFrame(2, 0, 0).FrameHeight / 2);
  bool airborne = a.JumpCount != 0;
  a.Action = airborne ? 20 : 13;
  SpawnActor(PlayerSlots, KindEffect, 0.0f, y, 2, airborne ? 1 : 0, 0, 0, 0);
}

void ApplyPowerUp(Actor& a, int group) {
  switch (group) {
    case 0:
      a.Speed += 1;
      break;
    case 1:
      a.MaxJumps += 1;
      break;
    case 2:
      a.ShotCount += 1;
      break;
    case 3:
      a.ShotType += 1;
      a.ShotPower += 1;
      break;
    case 4:
      SpawnActor(PlayerSlots, KindEffect, a.CenterX[0] - 16.0f, a.CenterY[0] - 16.0f, 14, 0, 0, 0,
                 0);
      break;
    case 5:
      SpecialLevel += 1;
      break;
    default:
      break;
  }
}

void Install(Actor& a) {
  if (SlotCursor < 0 || SlotCursor >= GaugeGroups) return;
  a.SphereCount -= SlotCost;
  SpawnActor(PlayerSlots, KindEffect, 0.0f, 0.0f, 53, 0, 0, 0, 0);
  PlaySe(6);
  ApplyPowerUp(a, SlotCursor);
  SlotLevel[SlotCursor] += 1;
  UpdateGauge();
}

void Shoot(Actor& a) {
  PlaySe(1);
  // In a boss arena on the last point of life of the last try, a shot may now and then turn
  // into five homing missiles.
  if (Erea > 4 && a.Life == 1 && Lives == 0 && RandomUpTo(512) == 1) {
    for (int i = 0; i < 5; ++i) {
      SpawnActor(PlayerSlots, KindEffect, a.Left[0] - 16.0f, a.Top[0] - 16.0f, 49, 0, a.Facing, 0,
                 0);
    }
  } else {
    // The spawner fans the volley out by the shot's number, which it reads from LoopIndex.
    int saved = LoopIndex;
    float x = a.CenterX[0] - 8.0f + static_cast<float>(2 * a.ShotType * (2 * a.Facing - 1));
    float y = a.CenterY[0] - static_cast<float>(4 * a.ShotType);
    for (LoopIndex = 0; LoopIndex < a.ShotCount; ++LoopIndex) {
      SpawnActor(PlayerSlots, KindEffect, x, y, 0, a.ShotType, a.Facing, 0, 0);
    }
    LoopIndex = saved;
  }
  if (a.Action == 0) {
    a.Action = 12;
  } else if (a.Action == 8) {
    a.Action = 19;
  } else if (a.Action == 3) {
    // Shooting while walking keeps the walk and lays the shooting arms over it.
    SpawnPlayer(52, KindEffect, a.Left[0], a.Top[0], a.Facing, 1);
  }
}

}  // namespace

void PlayerUpdate(int player) {
  if (player < 0 || player >= PlayerSlots) return;
  Actor& a = ActorPool[player];
  PadRecord pad = RecordFor(player);
  Walk(a, pad);
  bool free = a.Freeze == 0;
  bool hurt = a.Action == HurtAction;
  if (pad.role[0] == 1 && !hurt && SpecialLevel != 0 && free) SpecialAttack(a);
  if (pad.role[RoleDecide] == 1 && SlotCursor != -1 && SlotInstallable != 0 && free) Install(a);
  if (pad.role[RoleCancel] == 1 && free && a.Action != HurtAction && a.JumpCount < a.MaxJumps) {
    a.JumpCount += 1;
    a.VelY = -static_cast<float>(a.SpeedY);
    PlaySe(0);
  }
  if (pad.role[RoleShot] == 1 && free && a.Action != HurtAction) Shoot(a);
  if (pad.role[RolePause] != 0 && RoleHold[RolePause] == 1) {
    PlaySe(14);
    Paused = 1;
    StopAllMusic();
  }
}

int PlayerFreeze() {
  return ActorPool[0].Freeze;
}

void UpdateGauge() {
  const Actor& p = ActorPool[0];
  if (p.SphereCount == 0 && p.Kind == KindPlayer && p.Life != 0) {
    // The sign over the player that the gauge is empty; it goes once spheres come back.
    SpawnActor(PlayerSlots, KindSystemEffect, p.Left[0] - 40.0f, p.Top[0] - 30.0f, 2, 0, 0, 0, 0);
  }
  // The groups lie end to end; the cursor stands on the last group the spheres cover whole.
  long long start = 0;
  int walked = 0;
  for (; walked < GaugeGroups; ++walked) {
    int slot = EquippedSlot(walked);
    if (slot < 0) break;
    long long cost = GroupCost(walked, slot);
    if (p.SphereCount >= start && p.SphereCount < start + cost) {
      SlotCursor = walked - 1;
      SlotCost = WithinInt(start);
      if (SlotCursor >= 0) {
        SlotInstallable =
            LevelEntry(SlotCursor, EquippedSlot(SlotCursor), SlotLevel[SlotCursor]).Usable == 1 ? 1
                                                                                                : 0;
      }
      if (PrevSlotCursor < SlotCursor && SlotInstallable == 1) {
        PlaySe(5);
        PlaySe(5);
      }
      PrevSlotCursor = SlotCursor;
      break;
    }
    start += cost;
  }
  if (p.SphereCount == 0) {
    SlotCursor = -1;
  } else if (p.SphereCount == GaugeTotal) {
    // A full gauge offers its last group for every sphere.
    int last = walked - 1;
    SlotCost = GaugeTotal;
    SlotCursor = last;
    SlotInstallable = last >= 0 ? LevelEntry(last, 0, SlotLevel[last]).Usable : 0;
  }
  long long total = 0;
  for (int g = 0; g < GaugeGroups; ++g) {
    int slot = EquippedSlot(g);
    if (slot >= 0) total += GroupCost(g, slot);
  }
  GaugeTotal = WithinInt(total);
}

void PlayerHit(int strong) {
  Actor& p = ActorPool[0];
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    Actor& barrier = ActorPool[s];
    if (barrier.Kind != KindEffect || barrier.SubType != 14) continue;
    // The barrier takes the hit and must be bought again from its first level.
    barrier.Life -= 1;
    p.Invincible = 1;
    SlotLevel[4] = 0;
    UpdateGauge();
    return;
  }
  p.Action = HurtAction;
  if (strong == 0) {
    if (Erea >= 0 && Erea < EreaCount) EreaHits[Erea] += 1;
    p.Invincible = 1;
    if (p.SphereCount == 0) {
      p.Life = 0;  // without spheres to lose, a hit is fatal
    } else {
      for (int i = 0; i < p.SphereCount; ++i) {
        SpawnActor(PlayerSlots, KindEffect, p.CenterX[0], p.CenterY[0], 11, 1, 0, 0, 0);
      }
      p.Life -= 1;
      p.SphereCount = 0;
    }
  }
  if (p.Life > 0) {
    PlaySe(10);
  } else {
    PlaySe(7);
    StopAllMusic();
    PlayerDown = 1;
  }
  // A hit throws the player back; a shove pushes it the way it faces.
  if (strong == 0) {
    p.VelX = p.Facing == 0 ? 2.0f : -2.0f;
  } else {
    p.VelX = p.Facing == 0 ? -6.0f : 6.0f;
  }
  p.VelY = -10.0f;
  UpdateGauge();
}
