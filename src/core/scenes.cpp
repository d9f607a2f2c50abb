#include "core/scenes.h"

#include "actors/player.h"
#include "core/frame_cost.h"
#include "core/game.h"
#include "data/asset_catalogue.h"
#include "render/stage_draw.h"
#include "screens/key_hints.h"
#include "screens/screens.h"
#include "stage/stage_frame.h"
#include "state/stage_globals.h"

// The logo's frame is one routine; what it costs is the loading it does, counted as update.
void LogoSceneWork() {
  LogoScreen();
}

void TitleSceneWork() {
  TitlePreUpdate();
  TitleUpdate();
  FrameCostPhase(FramePhase::Draw);
  TitleDraw();
  if (TitleState == TitleMenu) DrawKeyHint(HintTitleMenu);
  if (TitleState == TitleConfig) DrawKeyHint(HintButtonConfig);
}

void EreaSelectSceneWork() {
  EreaSelectTick();
  EreaSelectUpdate();
  FrameCostPhase(FramePhase::Draw);
  EreaSelectDraw();
  // Once an area is chosen the stripes close over the screen, the hint with it.
  if (StartClock == 0) DrawKeyHint(HintEreaSelect);
}

void StageSceneWork() {
  // Boss arenas reuse the backgrounds of their fields.
  const int background = ((Erea % 5) + 5) % 5;
  // Decoded in the background while the stage is still dark, so they are ready when it lights
  // up or is paused: the background first, then the pause panel, each made on a frame of its own.
  if (KitPrepareImage(EreaBackgrounds[background])) KitPrepareImage(PauseImages[0]);
  if (StageLit == 1) {
    FrameCostPhase(FramePhase::Draw);
    BlitImage(0, 0, EreaBackgrounds[background], 0);
    DrawCount += 1;
    FrameCostPhase(FramePhase::Update);
  }
  if (Paused == 0) {
    if (DeathTimer == 0 && IntroRunning == 0 && PlayerFreeze() == 0) {
      PlayerUpdate(0);
      PlayerUpdate(1);
    }
    UpdateStage();
    StageFrame += 1;
  } else {
    PauseUpdate();
  }
  FrameCostPhase(FramePhase::Draw);
  DrawStage();
  // Not under the pause panel: the hint looks at the pause itself.
  DrawStageKeyHint();
}

void EreaClearSceneWork() {
  EreaClearFrame += 1;
  EreaClearUpdate();
  FrameCostPhase(FramePhase::Draw);
  EreaClearDraw();
}

void EndingSceneWork() {
  EndingTick();
  EndingUpdate();
  FrameCostPhase(FramePhase::Draw);
  EndingDraw();
}

void GameOverSceneWork() {
  if (GameOverFrame == 0) {
    StartSound(BgmSounds[12], 1, 1);
    // The count starts here, not only on the first drawn frame: a decide on the first frame
    // skips that frame, and a count left larger by an earlier screen would never finish.
    TallyCounted = 0.0f;
  }
  GameOverFrame += 1;
  GameOverUpdate();
  FrameCostPhase(FramePhase::Draw);
  GameOverDraw();
}

void RunSceneWork(int scene) {
  static void (*const work[])() = {LogoSceneWork,    TitleSceneWork,     EreaSelectSceneWork,
                                   StageSceneWork,   EreaClearSceneWork, EndingSceneWork,
                                   GameOverSceneWork};
  if (scene < 0 || scene >= static_cast<int>(sizeof work / sizeof work[0])) return;
  work[scene]();
}
