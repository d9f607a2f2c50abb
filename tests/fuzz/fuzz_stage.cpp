/*
 * Sets up and drives the game for the fuzz targets that play it. FuzzResetGame comes first, then
 * the tables are filled, by FuzzSaneTables or from the input, and FuzzPlayArea runs frames on
 * them. The state is global, so whatever the reset leaves alone carries over to the next input.
 */
#include "fuzz_stage.h"

#include <cstring>
#include <string>

#include "core/game.h"
#include "core/scenes.h"
#include "data/anime_tables.h"
#include "data/save_data.h"
#include "fuzz_kit.h"
#include "memory_folder.h"
#include "platform/kit.h"
#include "screens/pause.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "state/upcalls.h"
#include "support/stage_reset.h"

namespace {

// The pad depends on the frame number alone, so a run repeats exactly. Frame 3 holds right and
// jump; frame 20 holds right, shot and button 1.
int PadFor(int frame) {
  int pad = PadRight;
  if (frame % 24 < 6) pad |= PadButtonBit(3);  // jump
  if (frame % 6 < 3) pad |= PadButtonBit(4);   // shot
  if (frame % 50 == 49) pad |= PadButtonBit(2);
  if (frame % 40 == 20) pad |= PadButtonBit(1);
  if (frame % 64 >= 60) pad |= PadDown;
  return pad;
}

}  // namespace

void FuzzResetGame(std::uint32_t seed) {
  ResetStageForTest();
  PauseOverlayCall = PauseDraw;
  FuzzKitReset(seed);
  ResetGame();
  std::memset(AnimeTableAnimations, 0, sizeof AnimeTableAnimations);
  // The screens that save write into memory, never into the working directory.
  static const std::string save = (MemoryFolder() / SaveFileName).string();
  // The string is static, so the pointer handed over stays valid after this function returns.
  SetSaveFilePath(save.c_str());
  std::memset(&SaveData, 0, sizeof SaveData);
  SaveData.WindowMode = 1;
  SaveData.BgmVolume = SaveData.SeVolume = 30;
  SetDefaultRoleBinding();
  std::memset(ButtonHold, 0, sizeof ButtonHold);
}

void FuzzSaneTables() {
  for (int kind = 1; kind < AnimeKinds; ++kind) {
    for (int subType = 0; subType < AnimeSubTypes; ++subType) {
      for (int anime = 0; anime < 8; ++anime) {
        AnimeFrame* frames = AnimeTable[kind][subType][anime];
        // The frame count is set in the first frame only and must match the two frames filled
        // below.
        frames[0].FrameCount = 2;
        for (int n = 0; n < 2; ++n) {
          AnimeFrame& f = frames[n];
          f.FrameDuration = 6;
          // Sub-types differ in size and speed: sub-type 7 is 48 wide with speeds 3 and 1.
          f.FrameWidth = 24 + 8 * (subType % 4);
          f.FrameHeight = 32;
          f.FrameImageW = f.FrameImageH = 32;
          f.FrameImage = 1;
          f.FrameLife = kind == 3 ? 60 : 3;
          f.FrameSpeed = 1 + subType % 5;
          f.FrameSpeedY = subType % 3;
          f.FrameHurts = f.FrameVulnerable = 1;
          f.FrameTerrain = 1;
          f.FrameGravity = 0.5f;
        }
      }
      AnimeTableAnimations[kind][subType] = 8;
    }
  }
  for (int type = 0; type < BlockTypes; ++type) {
    BlockAnimeTable[type][0] = {8, 0, 0, 1, 1, 32, 32};
  }
  for (int group = 0; group < SlotGroups; ++group) {
    for (int slot = 0; slot < SlotsPerGroup; ++slot) {
      for (int level = 0; level < SlotLevels; ++level) SlotTable[group][slot][level].CellWidth = 40;
    }
  }
}

void FuzzPlayArea(int erea, int frames) {
  StartEreaDirect(erea, 0);
  for (int frame = 1; frame <= frames; ++frame) {
    // The pad is set before the scene's work so that the work polls this frame's buttons.
    KitSetScriptedPad(PadFor(frame));
    RunSceneWork(Scene);
    FrameCounter += 1;
    UpdatePadHold();
  }
}
