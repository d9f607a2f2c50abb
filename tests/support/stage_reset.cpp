/*
 * Brings the game's globals to one known state and gives tests short ways to fill and count the
 * actor pool. ResetStageForTest has to run before FirstFrame and PutActor, because it zeroes the
 * tables they write to. CountLive reads the pool after the tested code has run.
 */
#include "support/stage_reset.h"

#include <cstring>

#include "actors/contacts.h"
#include "actors/enemies.h"
#include "actors/player.h"
#include "core/game.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "render/stage_draw.h"
#include "stage/stage_setup.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "state/upcalls.h"
#include "support/sound_log.h"
#include "world/actor_pool.h"
#include "world/placements.h"

void ResetStageForTest() {
  // The gate sets up the boss arena from inside the touch test, as the game registers it.
  StageSetUpCall = SetUpStage;
  // The screens that end a game start a new one through the application's ResetGame.
  ResetGameCall = ResetGame;
  // Clearing by bytes with sizeof needs these to stay true arrays of plain data; a pointer or a
  // member with a constructor would break it.
  std::memset(ActorPool, 0, sizeof ActorPool);
  std::memset(BlockTable, 0, sizeof BlockTable);
  std::memset(AnimeTable, 0, sizeof AnimeTable);
  std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
  std::memset(SlotTable, 0, sizeof SlotTable);
  std::memset(EnemyPlacement, 0, sizeof EnemyPlacement);
  std::memset(ItemPlacement, 0, sizeof ItemPlacement);
  std::memset(KeysTaken, 0, sizeof KeysTaken);
  ClearTriangles();
  RingJumperCount = RingJumperVelX = EscortCount = StopShooterCount = 0;
  std::memset(SlotLevel, 0, sizeof SlotLevel);
  std::memset(EreaHits, 0, sizeof EreaHits);
  std::memset(EreaFrames, 0, sizeof EreaFrames);
  std::memset(EreaTries, 0, sizeof EreaTries);
  std::memset(RoleHold, 0, sizeof RoleHold);
  LeftHold = RightHold = UpHold = DownHold = 0;
  ScreenW = 1280;
  ScreenH = 720;
  Scene = SceneStage;
  Erea = 0;
  ScrollX = 0.0f;
  ScrollLimitLeft = ScrollLimitRight = 0;
  // Far beyond the 8576 to 10080 that the stage set-up gives, so a test that cares must set its
  // own value.
  LightUpX = 1000000;
  StageLit = 0;
  RevealSlot = 0;
  GateX = GateY = 0;
  Checkpoint = 0;
  GateSpawned = 1;
  CarryOver = 0;
  GravityScale = 0.5f;
  Paused = 0;
  LoopIndex = LoopIndex2 = 0;
  SpawnedSlot = 0;
  BlockCount = 0;
  PlayerLevel = 1;
  HudX = 20;
  HudY = 694;
  Lives = 3;
  PlayerDown = DeathTimer = 0;
  ClearKind = ClearTimer = 0;
  FinalBanner = BannerTimer = 0;
  KeyFreeze = KeyFreezeTimer = 0;
  IntroRunning = 0;
  SpecialLevel = 0;
  SlotCursor = -1;
  SlotCost = SlotInstallable = GaugeTotal = PrevSlotCursor = 0;
  SpheresGathered = 0;
  CurtainDone = 0;
  RingCounter = RingBase = 0;
  RingStep = 0.0f;
  StageFrame = FrameCounter = 0;
  BannerTyped = 0;
  // Every image slot starts empty, as a missing file leaves it.
  for (auto& type : BlockImages)
    for (ImageHandle& image : type) image = -1;
  for (ImageHandle& image : NumberImages) image = -1;
  TriImage = NumberPeriodImage = TitleSelectIconImage = -1;
  // Comes after the zeroing and empties the log, so SoundsHeard reports only what the test itself
  // causes.
  MarkSoundHandles();
  DebugClear();
  // The same seed each time keeps random speeds and positions independent of the order of the
  // tests.
  KitSeedRandom(1);
}

AnimeFrame& FirstFrame(int kind, int subType, int anime, int width, int height, int speed,
                       int speedY, int life, float gravity) {
  // Writes frame 0 only; later frames keep their contents and need FrameCount raised. The
  // reference lets the caller set further fields.
  AnimeFrame& f = AnimeTable[kind][subType][anime][0];
  f.FrameWidth = width;
  f.FrameHeight = height;
  f.FrameSpeed = speed;
  f.FrameSpeedY = speedY;
  f.FrameLife = life;
  f.FrameGravity = gravity;
  f.FrameCount = 1;
  return f;
}

// Coordinates go into index 0 only. The centre is half the size in: x 300 with w 40 gives 320.
Actor& PutActor(int slot, int kind, int subType, float x, float y, float w, float h) {
  Actor& a = ActorPool[slot];
  a.Kind = kind;
  a.SubType = subType;
  a.Left[0] = x;
  a.Top[0] = y;
  a.Right[0] = x + w;
  a.Bottom[0] = y + h;
  a.CenterX[0] = x + w * 0.5f;
  a.CenterY[0] = y + h * 0.5f;
  a.Life = 1;
  return a;
}

int CountLive(int kind, int subType, int anime) {
  int n = 0;
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const Actor& a = ActorPool[s];
    // Life is checked as well as Kind, since an actor whose life has run out may still hold its
    // slot.
    if (a.Kind == kind && a.SubType == subType && a.Life > 0 && (anime < 0 || a.Anime == anime)) {
      ++n;
    }
  }
  return n;
}
