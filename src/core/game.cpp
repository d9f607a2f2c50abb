#include "core/game.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/frame_cost.h"
#include "core/replay_record.h"
#include "core/scenes.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "data/table_files.h"
#include "screens/screens.h"
#include "stage/stage_setup.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "state/upcalls.h"
#include "world/placements.h"

namespace {

// The archive scramble key the game hands to the kit; the data archives are built with it.
constexpr const char* ArchiveExtension = "zqa";
constexpr const char* ArchiveKeyText = "KRAB";

void SetSlotDefaults() {
  for (int group = 0; group < 4; ++group) {
    SlotTable[group][0][0].Equipped = 1;
    SlotTable[group][0][0].Usable = 1;
  }
  SlotTable[0][0][1].Usable = 1;
}

}  // namespace

void LoadAllAssets() {
  LoadBlockAnimeTable();
  LoadSlotTable();
  LoadAnimeTable(1, 0, "img/chara/player/Player0Anime.csv");
  LoadAnimeTable(1, 1, "img/chara/player/Player1Anime.csv");
  PlayerLevel = 1;
  static const struct {
    int kind;
    const char* pattern;
  } families[] = {
      {2, "img/chara/enemy/Enemy%02dAnime.csv"},
      {3, "img/chara/Boss/Boss%02dAnime.csv"},
      {4, "img/effect/Effect%02dAnime.csv"},
      {5, "img/item/Item%02dAnime.csv"},
      {6, "img/systemeffect/systemeffect%02dAnime.csv"},
  };
  for (const auto& family : families) {
    for (int subType = 0; subType < AnimeSubTypes; ++subType) {
      char path[256];
      std::snprintf(path, sizeof path, family.pattern, subType);
      LoadAnimeTable(family.kind, subType, path);
    }
  }
  LoadAllImages();
  MakeStandardColors();
  GravityScale = 0.5f;
  HudX = 20;
  HudY = 694;
  SetSlotDefaults();
  FpsColor = ColorWhite;
}

void ResetGame() {
  SetFontSizePx(20);
  CarryOver = 0;
  Checkpoint = 0;
  GateSpawned = 0;
  ClearTitleTimers();
  ResetEreaSelect();
  // Collected items come back in a new game.
  ClearItemsTaken();
}

void DrawFps() {
  int now = TickMs();
  FrameTimes[FrameCounter % 60] = now - FpsLastTick;
  FpsLastTick = TickMs();
  if (FrameCounter % 60 == 59) {
    int sum = 0;
    for (int ms : FrameTimes) sum += ms;
    AverageFrameMs = sum / 60;
  }
  if (AverageFrameMs != 0) {
    double fps = 1000.0 / AverageFrameMs;
    PrintFormatted(0, 0, fps < 50.0 ? ColorRed : FpsColor, "%.1fFPS", fps);
  }
}

bool StartUp() {
  StageSetUpCall = SetUpStage;
  PauseOverlayCall = PauseDraw;
  ResetGameCall = ResetGame;
  ScreenW = 1280;
  ScreenH = 720;
  SetArchiveExtension(ArchiveExtension);
  SetArchiveKey(ArchiveKeyText);
  ReplayRecordStart();
  LoadSaveData();
  if (SaveData.WindowMode == 1) ChangeWindowMode(1);
  SetKitLogEnabled(0);
  SetWindowTitle("Orvanta 体験版");
  SetWindowIconId(101);
  SetRunInBackground(1);
  SetScreenMode(ScreenW, ScreenH, 32, 60);
  if (KitStartup() == -1) return false;
  if (SelectDrawTarget(-2) != 0) return false;
  SetFontWeight(2);
  SetFontSizePx(20);
  ResetGame();
  LoadAllAssets();
  // The logo loads the sounds when it ends; their decoding starts now, in the background.
  PrepareAllSounds();
  return true;
}

bool RunFrame() {
  FrameCostBegin(Scene);
  FrameCostPhase(FramePhase::Draw);
  if (ClearBackBuffer() != 0) return false;
  FrameCostPhase(FramePhase::Update);
  DrawCount = 0;
  RunSceneWork(Scene);
  FrameCostPhase(FramePhase::Update);
  FrameCounter += 1;
  // The pad is read as it stands after the frame's work, so a key pressed while this frame ran
  // counts in the next frame.
  KitSampleInput();
  ReplayRecordFrame(PollPad(4097));
  UpdatePadHold();
  FrameCostPhase(FramePhase::Draw);
  DrawFps();
  PresentBackBuffer();
  FrameCostPhase(FramePhase::Update);
  // A frame lasts at least 16 ms from the end of the previous frame's sleep; a slow frame is
  // never made up for.
  int wait = 16 - (TickMs() - LastFrameTick);
  if (wait > 0) KitSleepMs(wait);
  LastFrameTick = TickMs();
  bool running = PumpWindowMessages() == 0;
  if (KitTakeReplayRequest()) {
    std::string name = WriteReplay();
    if (name.empty()) {
      std::fprintf(stderr, "Orvanta: the replay could not be written\n");
    } else {
      // The whole path: the game may have been started from anywhere, in a data folder of its own.
      std::error_code error;
      std::filesystem::path path = std::filesystem::absolute(name, error);
      std::fprintf(stderr, "Orvanta: replay written to %s\n",
                   (error ? name : path.string()).c_str());
    }
  }
  FrameCostEnd();
  return running;
}

int RunGame() {
  if (!StartUp()) return -1;
  if (PumpWindowMessages() == 0) {
    while (RunFrame()) {
    }
  }
  KitShutdown();
  return 0;
}
