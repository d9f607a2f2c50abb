#include "actors/contacts.h"

#include "actors/enemies.h"
#include "actors/player.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "state/upcalls.h"
#include "world/actor_pool.h"
#include "world/placements.h"
#include "world/spawn.h"
#include "world/terrain.h"

int SpheresGathered;

namespace {

constexpr int NotPlaced = 999;   // the placement row of an enemy that no row created
constexpr int BossSpheres = 20;  // homing spheres a hit on a boss or a missile strike releases

// Frame `frame` of an actor's animation; anything outside the table reads as an empty frame.
const AnimeFrame& FrameOf(const Actor& a, int anime, int frame) {
  static const AnimeFrame none{};
  if (a.Kind < 0 || a.Kind >= AnimeKinds || a.SubType < 0 || a.SubType >= AnimeSubTypes ||
      anime < 0 || anime >= AnimeCount || frame < 0 || frame >= AnimeFrames) {
    return none;
  }
  return AnimeTable[a.Kind][a.SubType][anime][frame];
}

int Trunc(float v) {
  if (!(v > -2.0e9f)) return -2000000000;
  if (!(v < 2.0e9f)) return 2000000000;
  return static_cast<int>(v);
}

void HomingSpheres(const Actor& at, int count) {
  float x = at.CenterX[0];
  float y = at.CenterY[0];
  for (int i = 0; i < count; ++i) SpawnActor(PlayerSlots, KindEffect, x, y, 11, 0, 0, 0, 0);
}

// One player weapon against one enemy or boss.
void WeaponHits(int target, int weapon) {
  Actor& t = ActorPool[target];
  Actor& w = ActorPool[weapon];
  int power = ActorPool[0].ShotPower;
  bool boss = t.Kind == KindBoss;
  switch (w.SubType) {
    case 0:
      // A blinking boss swallows the shot without harm.
      if (!boss) {
        DamageActor(power, target, 1);
      } else if (t.Invincible == 0) {
        t.Invincible = 1;
        t.BlinkTimer = 100;
        DamageActor(power, target, 1);
        HomingSpheres(t, BossSpheres);
      }
      w.Life -= 1;
      break;
    case 2:
      DamageActor(5 * power, target, 1);
      w.Life -= 1;
      break;
    case 49:
      // The missile blinks for a few frames, then may strike again.
      w.Invincible = 1;
      w.BlinkTimer = 175;
      DamageActor(1, target, 1);
      HomingSpheres(t, BossSpheres);
      break;
    default:
      break;
  }
}

bool DestroyedByBlocks(const Actor& a) {
  if (a.Kind == KindEnemy) {
    switch (a.SubType) {
      case 9:
      case 13:
      case 18:
      case 20:
      case 25:
      case 29:
      case 48:
        return true;
      default:
        return false;
    }
  }
  if (a.Kind == KindEffect) {
    switch (a.SubType) {
      case 0:
      case 1:
      case 10:
      case 13:
      case 15:
      case 16:
      case 17:
      case 19:
      case 23:
      case 24:
      case 25:
      case 28:
      case 30:
      case 43:
      case 46:
        return true;
      default:
        return false;
    }
  }
  return false;
}

// The first solid block near the screen that the actor's box overlaps, or -1.
int TouchedBlock(const Actor& a) {
  int count = BlockCount < MaxBlocks ? BlockCount : MaxBlocks;
  float near = static_cast<float>(ScreenW + 100);
  for (int b = 0; b < count; ++b) {
    const Block& k = BlockTable[b];
    if (!(-100.0f < k.Left && k.Left < near) || k.Solid != 1) continue;
    if (Trunc(a.Left[0]) < Trunc(k.Right) && Trunc(a.Top[0]) < Trunc(k.Bottom) &&
        Trunc(a.Right[0]) > Trunc(k.Left) && Trunc(a.Bottom[0]) > Trunc(k.Top)) {
      return b;
    }
  }
  return -1;
}

// What an enemy that breaks on a block leaves behind.
void BreakUp(const Actor& a) {
  switch (a.SubType) {
    case 18:
      for (int anime = 0; anime < 3; ++anime) {
        SpawnActor(PlayerSlots, KindEffect, a.Left[0], a.Top[0] - 16.0f, 19, anime, 0, 0, 0);
      }
      break;
    case 13:
      for (int i = 0; i < 5; ++i) {
        int r1 = RandomUpTo(2);
        int r2 = RandomUpTo(2);
        int r3 = RandomUpTo(16);
        int r4 = RandomUpTo(32);
        float y = a.CenterY[0] + static_cast<float>(r3 * (r1 - 1));
        float x = a.CenterX[0] + static_cast<float>(r4 * (r2 - 1));
        SpawnActor(PlayerSlots, KindEnemy, x, y, 14, 0, 0, 0, 0);
      }
      break;
    case 25:
      SpawnActor(PlayerSlots, KindEnemy, a.Left[0], a.Top[0] + 16.0f, 26, 0, 0, 0, 0);
      break;
    default:
      break;
  }
}

// The placement row an actor answers for, or -1. Only enemies come from rows: effects and
// bosses never carry one, whatever their slot last held.
int RowOf(const Actor& a) {
  int row = a.PlacementRow;
  if (row < 0 || row >= EnemyRows || row == NotPlaced) return -1;
  return row;
}

bool GroupStillOut(int group, int except) {
  for (int r = 0; r < EnemyRows; ++r) {
    if (r != except && EnemyPlacement[r].Group == group && EnemyPlacement[r].Spawned == 1) {
      return true;
    }
  }
  return false;
}

void DropSpheres(const Actor& a, int count, int drop) {
  float x = a.CenterX[0];
  float y = a.CenterY[0];
  for (int i = 0; i < count; ++i) SpawnActor(PlayerSlots, KindEffect, x, y, 11, drop - 1, 0, 0, 0);
}

bool HasBarrier() {
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindEffect && ActorPool[s].SubType == 14) return true;
  }
  return false;
}

// Through the gate into the boss arena: the power-ups, Life, spheres and barrier come along.
void EnterBossArea() {
  if (Erea < 0 || Erea + 5 >= EreaCount) return;
  HaltSound(BgmSounds[Erea]);
  Erea += 5;
  CarryOver = 1;
  bool barrier = HasBarrier();
  int life = ActorPool[0].Life;
  int spheres = ActorPool[0].SphereCount;
  if (StageSetUpCall != nullptr) StageSetUpCall();
  Actor& p = ActorPool[0];
  p.Life = life;
  p.SphereCount = spheres;
  if (barrier) {
    SpawnActor(PlayerSlots, KindEffect, p.CenterX[0] - 16.0f, p.CenterY[0] - 16.0f, 14, 0, 0, 0, 0);
  }
}

void TakeItem(const Actor& player, Actor& item) {
  item.Life -= 999;
  const ItemRow* row = nullptr;
  if (item.OwnerSlot >= 0 && item.OwnerSlot < ItemRows) {
    // The row is not placed again, even after a restart.
    ItemPlacement[item.OwnerSlot].Taken = 1;
    row = &ItemPlacement[item.OwnerSlot];
  }
  if (item.SubType == 0) {
    // A key holder: its key appears over the player unless it was taken before.
    if (row == nullptr || row->Key < 0 || row->Key >= KeyCount || KeysTaken[row->Key] != 0) return;
    PlaySe(16);
    SpawnActor(PlayerSlots, KindItem, player.Left[0], player.Top[0] - 32.0f, 1, 0, 0, row->Key, 0);
  } else if (item.SubType == 1) {
    // The key: the world holds still while its display flies to the gauge.
    if (Erea >= 0 && Erea < BgmSlots) HaltSound(BgmSounds[Erea]);
    if (item.Param >= 0 && item.Param < KeyCount) KeysTaken[item.Param] = 1;
    PlaySe(15);
    KeyFreezeTimer = 240;
    KeyFreeze = 1;
    const AnimeFrame& shown = AnimeTable[KindSystemEffect][0][0][0];
    const Actor& p = ActorPool[0];
    SpawnActor(PlayerSlots, KindSystemEffect,
               p.CenterX[0] - static_cast<float>(shown.FrameWidth / 2),
               p.CenterY[0] - static_cast<float>(shown.FrameHeight / 2), 0, 0, 0, item.Param, 0);
  }
}

void TouchEffect(Actor& player, Actor& effect) {
  switch (effect.SubType) {
    case 9:
      effect.Life -= 10;
      // A large sphere may overfill the gauge, but not an already full one.
      if (GaugeTotal > player.SphereCount) {
        player.SphereCount += 30;
        UpdateGauge();
        PlaySe(2);
      }
      break;
    case 11:
      // A sphere just thrown out cannot be caught at once.
      if (effect.Timer <= 5) break;
      effect.Life -= 10;
      PlaySe(2);
      if (GaugeTotal > player.SphereCount) {
        player.SphereCount += 1;
        if (effect.Anime == 0) SpheresGathered += 1;
        UpdateGauge();
      }
      break;
    case 12:
      // A girl downed earlier in this same frame stays in the field and falls there: carried
      // through with no Life she would vanish from the arena and leave the game with no player.
      if (PlayerDown == 0) EnterBossArea();
      break;
    case 27:
      PlayerHit(1);
      break;
    case 32:
      player.Freeze = 2;  // renewed every frame the trap is touched
      break;
    case 35:
      player.VelY += 4.0f;
      break;
    default:
      break;
  }
}

void TriangleTest() {
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const CornerPoint* c = TriangleCorners[s];
    if (c[0].X == 0) continue;
    for (int e = 0; e < 3; ++e) {
      const CornerPoint& from = c[e];
      const CornerPoint& to = c[(e + 1) % 3];
      for (int k = 0; k < 5; ++k) {
        double x = 0.2 * ((k + 1) * from.X + (4 - k) * to.X);
        double y = 0.2 * ((k + 1) * from.Y + (4 - k) * to.Y);
        // Only a player can be hurt: during the intro slot 0 holds the sphere collector.
        const Actor& p = ActorPool[0];
        if (p.Kind == KindPlayer && p.Left[0] < x && x < p.Right[0] && p.Top[0] < y &&
            y < p.Bottom[0] && p.Invincible == 0) {
          PlayerHit(0);
        }
      }
    }
  }
}

void TouchTest() {
  for (int i = 0; i < ActorSlots; ++i) {
    if (ActorPool[i].Kind != KindPlayer) continue;
    for (int j = 0; j < ActorSlots; ++j) {
      if (ActorsOverlap(i, j) != 1) continue;
      Actor& player = ActorPool[i];
      Actor& other = ActorPool[j];
      if (player.Invincible == 0 && other.Life > 0 &&
          FrameOf(other, other.Anime, other.FrameNo).FrameHurts == 1) {
        PlayerHit(0);
      }
      // Pickups and special touches work whether or not the player blinks.
      if (other.Kind == KindItem) {
        TakeItem(player, other);
      } else if (other.Kind == KindEffect) {
        TouchEffect(player, other);
      }
    }
  }
}

}  // namespace

void DamageActor(int damage, int slot, int drop) {
  if (slot < 0 || slot >= ActorSlots) return;
  Actor& a = ActorPool[slot];
  a.Life -= damage;
  if (a.Life > 0) {
    PlaySe(a.Life > 500 ? 9 : 3);
    return;
  }
  // Removing an actor outright with a huge blow makes no sound.
  if (a.Life > -500) PlaySe(4);
  if (a.Kind == KindBoss) {
    ClearKind = a.SubType == 5 ? 2 : 1;
    StopAllMusic();
  }
  int row = RowOf(a);
  if (row >= 0) EnemyPlacement[row].Spawned = EnemyPlacement[row].Respawns == 1 ? 0 : 2;
  if (drop == 0) return;
  DropSpheres(a, a.SphereCount + PlayerLevel - 1, drop);
  // The last of a group to fall brings a bonus.
  if (row >= 0) {
    int group = EnemyPlacement[row].Group;
    if (group != 0 && !GroupStillOut(group, row)) DropSpheres(a, 4 * PlayerLevel + 16, drop);
  }
}

void ShotContactPass() {
  for (int i = 0; i < ActorSlots; ++i) {
    const Actor& target = ActorPool[i];
    if (target.Kind != KindEnemy && target.Kind != KindBoss) continue;
    for (int j = 0; j < ActorSlots; ++j) {
      if (ActorPool[j].Kind != KindEffect) continue;
      if (target.Life <= 0 || ActorsOverlap(i, j) != 1) continue;
      if (FrameOf(target, target.Anime, 0).FrameVulnerable != 1) continue;
      if (ActorPool[j].Invincible != 0) continue;
      WeaponHits(i, j);
    }
  }
}

void TerrainDestructionPass() {
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    Actor& a = ActorPool[s];
    if (!DestroyedByBlocks(a)) continue;
    int b = TouchedBlock(a);
    if (b < 0) continue;
    if (a.Kind == KindEffect) {
      a.Life -= 1000;
      // This shot leaves a block standing on the one it hit.
      if (a.SubType == 15) InstallBlock(a.Left[0] - 2.0f, BlockTable[b].Top - 32.0f);
      continue;
    }
    BreakUp(a);
    DamageActor(300, s, 0);
  }
}

void SphereCollectionPass() {
  for (int j = PlayerSlots; j < ActorSlots; ++j) {
    if (ActorPool[0].Kind != KindEffect) return;
    const Actor& s = ActorPool[j];
    if (s.Kind != KindEffect || s.SubType != 11 || ActorsOverlap(0, j) != 1) continue;
    ActorPool[j].Life -= 999;
    PlaySe(2);
    ActorPool[0].SphereCount += 1;
  }
}

void PlayerContactPass() {
  TriangleTest();
  TouchTest();
}
