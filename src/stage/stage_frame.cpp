/*
 * Advances stage play by one frame. UpdateStage first handles the key hold and the end conditions,
 * then settles the player's pose, ages the actors, spawns what is due, moves the world with its
 * contacts, and finally runs behaviours and shifts the edge history. The steps take no arguments
 * and share ActorPool and the stage globals. LoopIndex is one of these: it names the placement row
 * during spawning and the actor slot during behaviours, so its value at a call matters as much as
 * the arguments.
 */
#include "stage/stage_frame.h"

#include "actors/bosses.h"
#include "actors/contacts.h"
#include "actors/effects.h"
#include "actors/enemies.h"
#include "actors/system_effects.h"
#include "data/asset_catalogue.h"
#include "stage/stage_setup.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/placements.h"
#include "world/spawn.h"
#include "world/terrain.h"

namespace {

constexpr int EndDelay = 180;  // frames from a defeat or a cleared boss to what follows
constexpr int IntroSpheres = 20;

struct CheckpointRow {
  int erea;
  // The value Checkpoint must have for this row to count; passing the row adds one.
  int from;
  float worldX;  // the player's centre must be strictly beyond it
};

// In the last field the second restart point is tested first, so a player far to the right
// passes both on consecutive frames.
const CheckpointRow CheckpointRows[] = {
    {0, 0, 16864}, {1, 0, 15500}, {2, 0, 16768}, {3, 0, 16992}, {4, 1, 28160}, {4, 0, 17888},
};

void KeyHold() {
  if (KeyFreezeTimer <= 0) return;
  KeyFreezeTimer -= 1;
  // Only the frame that reaches 0 goes on, so the music is started once.
  if (KeyFreezeTimer != 0) return;
  // The area music was halted by the key; it goes on from where it stopped.
  if (Erea >= 0 && Erea < BgmSlots) StartSound(BgmSounds[Erea], 3, 0);
  KeyFreeze = 0;
}

void LostTry() {
  if (PlayerDown == 0) return;
  DeathTimer += 1;
  if (DeathTimer != EndDelay) return;
  Lives -= 1;
  // An area begun with 3 lives allows three restarts, at 2, 1 and 0; the next defeat gives -1.
  if (Lives < 0) {
    Scene = SceneGameOver;
  } else {
    // Must come before SetUpStage, which resets the power-up levels only when this is 0.
    CarryOver = 0;
    SetUpStage();
  }
}

void ClearedArea() {
  if (ClearKind == 0) return;
  ClearTimer += 1;
  // The test holds on one frame only: a player without life on that frame gets no clear, as the
  // timer then moves past 180.
  if (ClearTimer != EndDelay || ActorPool[0].Life <= 0) return;
  if (ClearKind == 2) {
    // The last boss's first form: its second form follows the banner.
    FinalBanner = 1;
    // Both go back to 0 so that the second form's defeat can count its own 180 frames.
    ClearTimer = 0;
    ClearKind = 0;
  } else {
    StartSound(BgmSounds[6], 1, 1);
    Scene = SceneEreaClear;
  }
}

// From a timer of 0 the warning sound plays at 0, 20 and so on up to 160; at 180 the boss and its
// four companions appear instead.
void FinalBannerStep() {
  if (FinalBanner != 1) return;
  if (BannerTimer == 180) {
    float x = static_cast<float>(ScreenW - 240);
    SpawnActor(PlayerSlots, KindBoss, x, 320.0f, 6, 0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) SpawnActor(PlayerSlots, KindEnemy, x, 512.0f, 57, 0, 0, 0, 0);
    StartSound(BgmSounds[7], 3, 1);
    // The lines below still run: -1 % 20 is -1, so no sound plays, and the increment leaves 0 for
    // another banner.
    BannerTimer = -1;
    FinalBanner = 0;
  }
  if (BannerTimer % 20 == 0) StartSound(SeSounds[6], 1, 1);
  BannerTimer += 1;
}

void ClearRecord(Actor& a) {
  for (int k = 0; k < EdgeHistory; ++k) {
    a.Left[k] = a.Top[k] = a.Right[k] = a.Bottom[k] = 0.0f;
    a.CenterX[k] = a.CenterY[k] = 0.0f;
  }
  a.Timer = a.FrameTick = a.FrameNo = a.Invincible = 0;
  a.VelX = a.VelY = 0.0f;
  // This alone frees the slot for the spawner, which looks at Kind; fields not reset here, such as
  // SubType, keep their old values.
  a.Kind = KindFree;
}

void Maintenance() {
  for (Actor& a : ActorPool) {
    if (a.Freeze != 0) a.Freeze -= 1;
    if (a.Life > 0 && a.Freeze == 0) {
      a.Timer += 1;
      a.Drift = 0;
      a.Bounced = 0;
      if (a.Invincible == 1) a.BlinkTimer += 1;
      if (a.BlinkTimer > 180) {
        a.Invincible = 0;
        a.BlinkTimer = 0;
      }
    }
    // Outside the freeze test, so a dead actor is freed even while the world is held.
    if (a.Life <= 0) ClearRecord(a);
  }
}

// While the collector waits, the spheres in flight and those it holds always add up to 20.
void IntroSpheresStep() {
  if (Erea >= 5 || ActorPool[0].Kind == KindPlayer) return;
  int count = 0;
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindEffect && ActorPool[s].SubType == 11) ++count;
  }
  // With 12 in flight and 7 held the sum is 19, so one sphere is added, at most one a frame.
  // DeathTimer matters because a defeated player's slot is freed and would otherwise pass the
  // KindPlayer test above.
  if (count + ActorPool[0].SphereCount == IntroSpheres || DeathTimer != 0) return;
  int y = RandomUpTo(550) + 50;
  int x = RandomUpTo(1080) + 100;
  SpawnActor(PlayerSlots, KindEffect, static_cast<float>(x), static_cast<float>(y), 11, 0, 0, 0, 0);
}

void PlayerEntry() {
  if (IntroRunning != 1 || ActorPool[0].SphereCount != IntroSpheres) return;
  float y = Erea >= 0 && Erea < EreaCount ? static_cast<float>(PlayerStartY[Erea]) : 0.0f;
  SpawnPlayer(0, KindPlayer, 562.0f, y, 1, 0);
  // The player that replaces the collector in slot 0 also has 20 spheres, so without this it would
  // be spawned again every frame.
  IntroRunning = 0;
}

// The spawner reads the row from LoopIndex.
void CreateFromRow() {
  const EnemyRow& row = EnemyPlacement[LoopIndex];
  SpawnActor(PlayerSlots, KindEnemy, static_cast<float>(row.X) - ScrollX, static_cast<float>(row.Y),
             row.SubType, 0, row.Facing, 0, 0);
  EnemyPlacement[LoopIndex].Spawned = 1;
}

// A row comes out just beyond the right edge, or well behind the left one (never where the
// player can see it appear).
bool RowInWindow(const EnemyRow& row) {
  float x = static_cast<float>(row.X);
  float right = static_cast<float>(ScreenW) + ScrollX;
  // With ScrollX at 1000 the left band is world x 600 to 700, both ends excluded.
  return (right < x && x < right + 100.0f) || (ScrollX - 400.0f < x && x < ScrollX - 300.0f);
}

void EnemyPlacementPass() {
  for (LoopIndex = 0; LoopIndex < EnemyRows; ++LoopIndex) {
    const EnemyRow& row = EnemyPlacement[LoopIndex];
    if (row.SubType == 0 || row.Spawned != 0 || !RowInWindow(row)) continue;
    CreateFromRow();
    int group = row.Group;
    if (group == 0) continue;
    int first = LoopIndex;
    // One row in the window brings out its whole group, wherever the others stand. The loop reuses
    // LoopIndex because the spawner needs each member's row, which loses the outer position; hence
    // the return, and later rows wait for the next frame.
    for (LoopIndex = 0; LoopIndex < EnemyRows; ++LoopIndex) {
      if (LoopIndex != first && EnemyPlacement[LoopIndex].Group == group) CreateFromRow();
    }
    return;
  }
}

void GateStep() {
  float x = static_cast<float>(GateX) - ScrollX;
  // The extra 64 lets the gate be created while still beyond the right edge.
  if (GateSpawned != 0 || !(0.0f < x && x < static_cast<float>(ScreenW + 64))) return;
  SpawnActor(PlayerSlots, KindEffect, x, static_cast<float>(GateY), 12, 0, 0, 0, 0);
  GateSpawned = 1;
}

void CheckpointTest(const Actor& a) {
  // Actor positions are relative to the screen; adding ScrollX gives the world x used by the
  // table.
  float p = a.CenterX[0] + ScrollX;
  for (const CheckpointRow& row : CheckpointRows) {
    if (row.erea == Erea && row.from == Checkpoint && p > row.worldX) {
      Checkpoint += 1;
      return;
    }
  }
}

void BehaviourPass() {
  // The updates find their actor through this global and could change it, so both bounds are
  // tested. An actor spawned into a higher slot can still be reached in this pass.
  for (LoopIndex = 0; LoopIndex >= 0 && LoopIndex < ActorSlots; ++LoopIndex) {
    Actor& a = ActorPool[LoopIndex];
    if (a.Freeze != 0) continue;
    if (a.Kind != KindFree) {
      a.CenterX[0] = (a.Left[0] + a.Right[0]) * 0.5f;
      a.CenterY[0] = (a.Top[0] + a.Bottom[0]) * 0.5f;
    }
    if (a.Kind == KindPlayer) {
      a.VelY += GravityScale;
    } else if (a.Kind >= KindEnemy && a.Kind <= KindItem) {
      a.VelY += a.Gravity * GravityScale;
    }
    switch (a.Kind) {
      case KindPlayer:
        CheckpointTest(a);
        break;
      case KindEnemy:
        UpdateEnemy(a.SubType);
        break;
      case KindBoss:
        if (a.SubType >= 1 && a.SubType <= 6) UpdateBoss();
        break;
      case KindEffect:
        UpdateEffect();
        break;
      case KindSystemEffect:
        UpdateSystemEffect();
        break;
      default:
        break;
    }
  }
}

void HistoryPass() {
  for (Actor& a : ActorPool) {
    if (a.Life <= 0) continue;
    // Runs from the oldest entry down; the other way round would copy entry 0 into all of them.
    for (int k = EdgeHistory - 1; k >= 1; --k) {
      a.Left[k] = a.Left[k - 1];
      a.Right[k] = a.Right[k - 1];
      a.Top[k] = a.Top[k - 1];
      a.Bottom[k] = a.Bottom[k - 1];
    }
    // Only the last boss leaves a trail of afterimages.
    if (a.Kind == KindBoss && a.SubType == 6 && (a.VelX != 0.0f || a.VelY != 0.0f)) {
      for (int k = CenterTrail - 1; k >= 1; --k) {
        a.CenterX[k] = a.CenterX[k - 1];
        a.CenterY[k] = a.CenterY[k - 1];
      }
    }
  }
}

}  // namespace

void PlayerActionStep() {
  Actor& p = ActorPool[0];
  int a = p.Action;
  if (a != p.PrevAction) {
    p.Timer = p.FrameTick = p.FrameNo = 0;
    switch (a) {
      case 0:
        p.Anime = 0;
        break;
      case 3:
        p.Anime = 5;
        break;
      case 4:
        p.Anime = 6;
        break;
      case 8:
        p.Anime = 2;
        break;
      case 9:
        p.Anime = 10;
        break;
      case 12:
        p.Anime = 1;
        break;
      case 13:
        p.Anime = 9;
        break;
      case 19:
        p.Anime = 3;
        break;
      case 20:
        p.Anime = 7;
        break;
      case 21:
        p.Anime = 8;
        break;
      default:
        break;
    }
  }
  // Stored before the returns below, so an action set by this call counts as new on the next one
  // and gets its animation then.
  p.PrevAction = a;
  // Maintenance advances Timer after this step, so action 12 ends on the seventh frame after it
  // began.
  if (p.Timer > 6 && a == 12) {
    p.Action = 0;
    return;
  }
  if (p.Timer > 10) {
    if (a == 13) {
      p.Action = 0;
      return;
    }
    if (a == 19 || a == 20) {
      p.Action = 8;
      return;
    }
  }
  // While role 7 is held, action 9 lasts and the airborne switch below is skipped too.
  if (RoleHold[7] != 0) return;
  if (a == 9) {
    p.Action = p.JumpCount != 0 ? 8 : 0;
    return;
  }
  if (p.JumpCount != 0 && a != 19 && a != 20 && a != 21) p.Action = 8;  // airborne
}

void UpdateStage() {
  KeyHold();
  // This can rebuild the stage, in which case the rest of the frame runs on the new world.
  LostTry();
  ClearedArea();
  FinalBannerStep();
  if (Erea >= 0 && Erea < EreaCount) EreaFrames[Erea] += 1;
  if (KeyFreeze == 1) {
    // The world holds still while the key display flies; system effects keep moving.
    for (Actor& a : ActorPool) {
      // Maintenance lowers 2 to 1, still enough for BehaviourPass to skip the actor; a 1 would be
      // gone by then. After the hold the leftover 1 drops to 0 and the actor runs in that same
      // frame.
      if (a.Kind != KindSystemEffect) a.Freeze = 2;
    }
  }
  PlayerActionStep();
  Maintenance();
  IntroSpheresStep();
  PlayerEntry();
  EnemyPlacementPass();
  GateStep();
  WorldStep();
  BehaviourPass();
  HistoryPass();
}

void WorldStep() {
  // Movement comes first so that the contact passes test this frame's positions.
  MoveWorld();
  ShotContactPass();
  TerrainDestructionPass();
  SphereCollectionPass();
  PlayerContactPass();
}

void StartEreaDirect(int erea, int checkpoint) {
  // Every start counts against the rank, however the area goes.
  if (erea >= 0 && erea < EreaCount) EreaTries[erea] += 1;
  Erea = erea;
  Checkpoint = checkpoint;
  RevealSlot = 0;
  // Needed before SetUpStage, which chooses a field's music by it. LostTry leaves it alone, so a
  // retry keeps the area lit.
  StageLit = 0;
  Lives = 3;
  SpheresGathered = 0;
  SetUpStage();
  Scene = SceneStage;
}
