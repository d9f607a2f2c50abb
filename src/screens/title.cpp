// The title scene's frame: it hands each frame to the sub-screen shown (the demo, the menu, the
// button configuration, the options or the music room) and keeps the cursor shared by them.
#include "screens/title.h"

#include "data/asset_catalogue.h"
#include "screens/button_config.h"
#include "screens/key_hints.h"
#include "screens/screen_text.h"
#include "screens/title_parts.h"
#include "state/game_state.h"
#include "state/pad_hold.h"

int TitleState;
int TitleCursor;
int CursorIconX;
int CursorIconY;
int DemoFrame;
int MenuIdle;
int OptionEditing;
int OptionChoice;
int MusicRoomPlaying;
int MusicRoomTrack;
ImageHandle DemoImage;
float ZoomY;

namespace {

bool RolePressed(int role) {
  return RoleHold[role] == 1;
}

// Added to a line's top edge, this puts the ring at the middle of the text's height.
int HalfFont() {
  return static_cast<int>(CurrentFontSize() * 0.5);
}

void Decide() {
  switch (TitleState) {
    case TitleDemo:
      SkipDemo();
      break;
    case TitleMenu:
      MenuDecide();
      break;
    case TitleConfig:
      ConfigDecide();
      break;
    case TitleOptions:
      OptionsDecide();
      break;
    case TitleMusicRoom:
      MusicRoomDecide();
      break;
    default:
      break;
  }
}

void Cancel() {
  switch (TitleState) {
    case TitleDemo:
      SkipDemo();
      break;
    case TitleOptions:
      OptionsCancel();
      break;
    case TitleMusicRoom:
      MusicRoomCancel();
      break;
    default:
      break;
  }
}

// The ring is centred on the icon's place and grows to 59 pixels while it fades.
void DrawTitleCursor() {
  // Only the left edge is halved as a double: at p = 59 and CursorIconX = 100 it is 70.5, cut to
  // 70, and the right edge is 129.
  int p = CursorPulse;
  DrawCursorRing(static_cast<int>(CursorIconX - p / 2.0), CursorIconY - p / 2, CursorIconX + p / 2,
                 CursorIconY + p / 2);
}

}  // namespace

void TitlePreUpdate() {
  switch (TitleState) {
    case TitleDemo:
      if (RoleName[0][0] == '\0') SetUpConfigTexts();
      // The equality needs DemoFrame to start from 0. A demo that runs out leaves it at 2311, so
      // each way back to the demo has to clear it.
      if (DemoFrame == DemoEndFrame) {
        TitleState = TitleMenu;
        StartTitleMusic();
      }
      DemoFrame += 1;
      break;
    case TitleMenu: {
      if (MenuIdle == MenuIdleFrames) {
        // Left alone, the title goes back to the logo and its demo.
        Scene = SceneLogo;
        // The rest of this case still runs, but TitleUpdate and TitleDraw already see the demo at
        // frame 0 in this same frame.
        TitleState = TitleDemo;
        MenuIdle = DemoFrame = CursorPulse = TitleCursor = 0;
        HaltMusic(TitleMusic);
      }
      // This count also times the slide-in of DrawMenu; MenuDecide clears it on entering a
      // sub-screen, so the slide plays again on the return.
      MenuIdle += 1;
      AdvanceCursorPulse();
      // TitleUpdate moves the cursor without wrapping, so it may stand at -1 or MenuLines until
      // the next frame. It has to be back in range before it indexes the sprites.
      TitleCursor = Wrap(TitleCursor, MenuLines - 1);
      const Sprite& item = TitleItemSprites[TitleCursor];
      CursorIconX = item.x - 32;
      CursorIconY = item.y + HalfFont();
      break;
    }
    case TitleConfig: {
      AdvanceCursorPulse();
      TitleCursor = Wrap(TitleCursor, ButtonRows - 1);
      const Sprite& row = ButtonActionSprites[TitleCursor];
      CursorIconX = row.x - 32;
      CursorIconY = row.y + HalfFont();
      break;
    }
    case TitleOptions:
      AdvanceCursorPulse();
      TitleCursor = Wrap(TitleCursor, OptionLines - 1);
      CursorIconX = ButtonActionSprites[TitleCursor].x - 32;
      CursorIconY = OptionItems[TitleCursor].y + HalfFont();
      break;
    case TitleMusicRoom:
      AdvanceCursorPulse();
      TitleCursor = Wrap(TitleCursor, MusicRoomLines - 1);
      CursorIconX = ButtonActionSprites[TitleCursor].x - 32;
      // The same 120 + 48 per line as in DrawMusicRoom; the two must change together.
      CursorIconY = 120 + 48 * TitleCursor + HalfFont();
      break;
    default:
      break;
  }
}

void TitleUpdate() {
  if (TitleState == TitleConfig) ConfigArming();
  // While an option is being edited the cursor stays put, because EditOption and ConfirmOption use
  // it to tell which option is meant.
  bool lines = TitleState == TitleMenu || TitleState == TitleMusicRoom ||
               (TitleState == TitleOptions && OptionEditing == 0);
  if (TitleState == TitleConfig) {
    ConfigMoveCursor();
  } else if (lines) {
    if (Pressed(UpHold)) {
      PlaySe(9);
      TitleCursor -= 1;
      CursorPulse = 0;
    }
    if (Pressed(DownHold)) {
      PlaySe(9);
      TitleCursor += 1;
      CursorPulse = 0;
    }
  }
  // Runs before Decide, so a change made on the confirming frame is included in what is saved.
  if (TitleState == TitleOptions && OptionEditing == 1) EditOption();
  if (RolePressed(RoleDecide)) Decide();
  if (RolePressed(RoleCancel)) Cancel();
  // TitleState is read afresh here: if Decide or Cancel has just skipped the demo, it is TitleMenu
  // and the title music is not started a second time.
  if (TitleState == TitleDemo && (RolePressed(RoleNone0) || RolePressed(RoleShot))) SkipDemo();
  if (TitleState == TitleConfig) ConfigAssign();
}

void TitleDraw() {
  LoadDemoImage();
  switch (TitleState) {
    case TitleDemo:
      DrawDemo();
      break;
    case TitleMenu:
      DrawMenu();
      break;
    case TitleConfig:
      ConfigDraw();
      break;
    case TitleOptions:
      DrawOptions();
      break;
    case TitleMusicRoom:
      DrawMusicRoom();
      break;
    default:
      break;
  }
  DrawTitleCursor();
}

void TitleScreen() {
  TitlePreUpdate();
  TitleUpdate();
  TitleDraw();
}

void PrepareTitleAhead() {
  DecodeDemoImageAhead();
}

void PrepareTitleText(int step) {
  // The logo passes its piece count minus 6, so step 0 falls on the sixth piece and step 1 on the
  // seventh; the other steps do nothing.
  if (step == 0) PrepareDemoText();
  if (step == 1) PrepareKeyHint(HintTitleMenu);
}

void ClearTitleTimers() {
  TitleCursor = 0;
  CursorPulse = 0;
  DemoFrame = 0;
  MenuIdle = 0;
}
