#include "stage/stage_setup.h"

#include "actors/enemies.h"
#include "actors/player.h"
#include "data/asset_catalogue.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/placements.h"
#include "world/spawn.h"

const int PlayerStartY[EreaCount] = {320, 512, 320, 320, 64, 512, 512, 512, 512, 512};

namespace {

constexpr float KeepScroll = -1.0f;  // this restart point has no start of its own

struct FieldConstants {
  float StartScrollX[3];  // by Checkpoint
  int ScrollLimitLeft;
  int ScrollLimitRight;
  int LightUpX;
  int GateX;
  int GateY;
  bool DarkFps;  // the frame-rate text turns black over this area's pale background
};

const FieldConstants Fields[5] = {
    {{767, 16383, KeepScroll}, 750, 24928, 8576, 26080, 192, false},
    {{553, 15499, KeepScroll}, 552, 24990, 9024, 26080, 192, false},
    {{767, 16159, KeepScroll}, 750, 26912, 9184, 27808, 128, false},
    {{767, 16479, KeepScroll}, 750, 25728, 8832, 26560, 520, true},
    {{767, 17311, 27647}, 750, 37824, 10080, 38816, 512, false},
};

// The boss of each arena, areas 5..9.
const int ArenaBoss[5] = {4, 2, 3, 1, 5};

constexpr int IntroSpheres = 20;

void EmptyActorPool() {
  for (Actor& a : ActorPool) {
    for (int k = 0; k < EdgeHistory; ++k) {
      a.Left[k] = a.Top[k] = a.Right[k] = a.Bottom[k] = -50.0f;  // off screen
    }
    for (int k = 0; k < CenterTrail; ++k) a.CenterX[k] = a.CenterY[k] = -50.0f;
    a.Kind = a.SubType = a.Anime = a.FrameTick = a.FrameNo = a.Action = a.Timer = 0;
    a.Speed = a.SpeedY = a.Life = a.JumpCount = a.Invincible = a.SphereCount = a.LinkSlot = 0;
    a.VelX = a.VelY = 0.0f;
    a.PlacementRow = -1;
  }
}

void ClearEnemyPlacement() {
  for (EnemyRow& row : EnemyPlacement) {
    int spheres = row.SphereCount;
    row = EnemyRow{};
    row.SphereCount = spheres;
  }
}

void ClearBlocks() {
  int count = BlockCount < MaxBlocks ? BlockCount : MaxBlocks;
  for (int b = 0; b < count; ++b) {
    Block& k = BlockTable[b];
    k.Left = k.Top = k.Right = k.Bottom = 0.0f;
    k.Cells = k.CellsY = k.Visible = 0;
  }
}

void PlaceField() {
  const FieldConstants& c = Fields[Erea];
  if (Checkpoint >= 0 && Checkpoint < 3 && c.StartScrollX[Checkpoint] != KeepScroll) {
    ScrollX = c.StartScrollX[Checkpoint];
  }
  // The intro collector holds slot 0 until it has gathered its spheres; the player then
  // takes its place.
  SpawnPlayer(48, KindEffect, 560.0f, static_cast<float>(PlayerStartY[Erea]), 0, -1);
  for (int i = 0; i < IntroSpheres; ++i) {
    int y = RandomUpTo(550) + 50;
    int x = RandomUpTo(1080) + 100;
    SpawnActor(PlayerSlots, KindEffect, static_cast<float>(x), static_cast<float>(y), 11, 0, 0, 0,
               0);
  }
  IntroRunning = 1;
  ScrollLimitLeft = c.ScrollLimitLeft;
  ScrollLimitRight = c.ScrollLimitRight;
  LightUpX = c.LightUpX;
  GateX = c.GateX;
  GateY = c.GateY;
  FpsColor = c.DarkFps ? ColorBlack : ColorWhite;
}

void PlaceArena() {
  ScrollX = 767.0f;
  SpawnPlayer(0, KindPlayer, 200.0f, static_cast<float>(PlayerStartY[Erea]), 1, -1);
  SpawnActor(PlayerSlots, KindBoss, static_cast<float>(ScreenW - 240), 512.0f, ArenaBoss[Erea - 5],
             0, 0, 0, 0);
  // The arena never scrolls; light-up and gate keep what the field left.
  ScrollLimitRight = 0;
}

void PlaceItems() {
  for (LoopIndex = 0; LoopIndex < ItemRows; ++LoopIndex) {
    const ItemRow& row = ItemPlacement[LoopIndex];
    if (row.X == 0) break;
    bool keyTaken = row.Key >= 0 && row.Key < KeyCount && KeysTaken[row.Key] != 0;
    if (row.Taken != 0 || keyTaken) continue;
    // The spawner records LoopIndex, the row, so a collected item is not placed again.
    SpawnActor(PlayerSlots, KindItem, static_cast<float>(row.X) - ScrollX,
               static_cast<float>(row.Y), row.SubType, 0, row.Param, 0, 0);
  }
}

void StartStageMusic() {
  int slot = -1;
  if (Erea >= 0 && Erea < 5) {
    slot = StageLit == 0 ? 13 : Erea;
  } else if (Erea >= 5 && Erea < EreaCount) {
    slot = 5;
  }
  if (slot >= 0) StartSound(BgmSounds[slot], 3, 1);
}

}  // namespace

void SetUpStage() {
  StageFrame = 0;
  PauseCursor = 0;
  DeathTimer = 0;
  PlayerDown = 0;
  ClearTimer = 0;
  ClearKind = 0;
  CurtainDone = 0;
  FinalBanner = 0;
  // A restart must show the gate again, or an area lost near its end could never be left.
  GateSpawned = 0;
  DebugClear();
  // A triangle left scattered by the last try would never scatter again, and would reach out to
  // corners that are gone: every stage starts with none.
  ClearTriangles();
  EmptyActorPool();
  ClearEnemyPlacement();
  ClearBlocks();
  if (Erea >= 0 && Erea < 5) {
    PlaceField();
  } else if (Erea >= 5 && Erea < EreaCount) {
    PlaceArena();
  }
  if (CarryOver == 0) {
    SpecialLevel = 0;
    for (int& level : SlotLevel) level = 0;
  }
  UpdateGauge();
  LoadStageFile(0);
  LoadStageFile(1);
  LoadStageFile(2);
  PlaceItems();
  StartStageMusic();
}
