/*
 * Runs the pause menu of four entries, three of which open a yes/no question. PauseCursor serves
 * both the menu and the question, so it goes back to 0 whenever one replaces the other.
 * PauseUpdate turns input into cursor moves or a Decide, which resumes, opens a question or
 * carries out its answer. Leaving and resuming both clear Paused, and PauseUpdate tests that
 * before the pause button may act.
 */
#include "screens/pause.h"

#include "data/asset_catalogue.h"
#include "screens/erea_select.h"
#include "screens/screen_text.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "state/upcalls.h"

int ConfirmArea;
int ConfirmTitle;
int ConfirmExit;

namespace {

bool ConfirmOpen() {
  return ConfirmArea != 0 || ConfirmTitle != 0 || ConfirmExit != 0;
}

void CloseConfirms() {
  ConfirmArea = ConfirmTitle = ConfirmExit = 0;
}

// Leaves the stage for a menu scene with that scene's music; the game in progress is over.
void LeaveStage(int scene, int music) {
  Scene = scene;
  CursorPulse = 0;
  Paused = 0;
  // From a boss arena the area select offers its field again.
  if (Erea > 4) Erea -= 5;
  PauseCursor = 0;
  PlaySe(2);
  StopAllMusic();
  PlayMusic(music, 3);
  CarryOver = 0;
  CloseConfirms();
  if (scene == SceneTitle) EreaCursor = 0;
  if (ResetGameCall != nullptr) ResetGameCall();
}

void Resume() {
  ResumeStageMusic();
  Paused = 0;
  CloseConfirms();
  PauseCursor = 0;
  PlaySe(14);
}

void Decide() {
  if (ConfirmOpen()) {
    // Entry 0 is "no". A question opens with the cursor there, so pressing decide twice does not
    // leave the stage.
    if (PauseCursor == 0) {
      PlaySe(2);
      CloseConfirms();
    } else if (ConfirmArea != 0) {
      LeaveStage(SceneEreaSelect, 9);
    } else if (ConfirmTitle != 0) {
      LeaveStage(SceneTitle, 7);
    } else {
      PlaySe(2);
      WaitMs(30);
      KitShutdown();
    }
    return;
  }
  switch (PauseCursor) {
    case 0:
      Resume();
      break;
    case 1:
    case 2:
    case 3:
      PlaySe(2);
      // The cursor must be read for all three flags before it is cleared; cursor 2 gives 0, 1, 0,
      // so one question is open at a time.
      ConfirmArea = PauseCursor == 1 ? 1 : 0;
      ConfirmTitle = PauseCursor == 2 ? 1 : 0;
      ConfirmExit = PauseCursor == 3 ? 1 : 0;
      PauseCursor = 0;
      break;
    default:
      PauseCursor = 0;
      break;
  }
}

}  // namespace

void ResumeStageMusic() {
  // Areas 0 to 4 use the slot of their own number unless a case below overrides it, the first
  // match winning: area 7 gives 5, and area 2 with StageLit 0 gives 13.
  int music = Erea;
  if (ClearKind == 2) {
    music = 7;
  } else if (Erea >= 5) {
    music = 5;
  } else if (StageLit == 0) {
    music = 13;
  }
  // The last argument is 0 where PlayMusic passes 1: the piece goes on from where it stopped.
  if (music >= 0 && music < BgmSlots) StartSound(BgmSounds[music], 3, 0);
}

void PauseUpdate() {
  if (RoleHold[RoleDecide] != 0) {
    // Decide wins over the cursor keys held with it.
    if (RoleHold[RoleDecide] == 1) Decide();
  } else if (DownHold != 0) {
    const int last = ConfirmOpen() ? 1 : 3;
    if (DownHold == 1 && PauseCursor < last) {
      PauseCursor += 1;
      PlaySe(9);
    }
  } else if (UpHold == 1 && PauseCursor > 0) {
    PauseCursor -= 1;
    PlaySe(9);
  }
  // Once decide has left the pause, the pause button has nothing left to close.
  if (Paused == 0 || RoleHold[RolePause] != 1) return;
  // With a question open the pause button only moves the cursor to "no"; the game stays paused.
  if (!ConfirmOpen()) {
    PlaySe(14);
    ResumeStageMusic();
    Paused = 0;
  }
  PauseCursor = 0;
}

void PauseDraw() {
  constexpr int PanelX = 16;
  constexpr int PanelY = 471;
  SetBlendMode(1, 192);
  BlitImage(PanelX, PanelY, PauseImages[0], 1);
  // A cursor outside 0..3 is drawn as entry 0, which keeps the picture index below within 6..9.
  const int c = PauseCursor >= 0 && PauseCursor <= 3 ? PauseCursor : 0;
  const float half = static_cast<float>(CursorPulse) * 0.5f;
  const float centreY = static_cast<float>(502 + 34 * c);
  DrawCursorRing(static_cast<int>(71.0f - half), static_cast<int>(centreY - half),
                 static_cast<int>(71.0f + half), static_cast<int>(centreY + half));
  BlitImage(PanelX, PanelY, PauseImages[ConfirmOpen() ? 2 : 1], 1);
  int line = 6 + c;
  if (ConfirmArea != 0) {
    line = 3;
  } else if (ConfirmTitle != 0) {
    line = 4;
  } else if (ConfirmExit != 0) {
    line = 5;
  }
  BlitImage(PanelX, PanelY, PauseImages[line], 1);
  AdvanceCursorPulse();
}
