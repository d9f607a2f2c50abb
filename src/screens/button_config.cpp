/*
 * Moves a cursor round the rows, binds the pressed pad button to the role under it, and on the
 * last two rows restores the default or saves and returns to the title menu. The steps share
 * TitleCursor, RoleBinding and ConfigArmed, and a button is bound only once arming has happened.
 */
#include "screens/button_config.h"

#include <cstdio>

#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "screens/screen_text.h"
#include "screens/title.h"
#include "state/game_state.h"

char RoleName[ConfigRows][256];
char ButtonName[ButtonCount + 1][64];
int ConfigArmed;

namespace {

constexpr const char* RoleTexts[ConfigRows] = {
    "None",  "Install & Decide", "Jump & Cancel", "Shot", "None", "None", "None", "None",
    "Pause", "Default",          "Exit"};
constexpr const char* ButtonTexts[10] = {
    "BUTTON1     Z", "BUTTON2     X", "BUTTON3     C", "BUTTON4     A",   "BUTTON5     S",
    "BUTTON6     D", "BUTTON7     Q", "BUTTON8     W", "BUTTON9     ESC", "BUTTON10   SPACE"};

// Up and down walk the shown rows only (1, 2, 3, 8, 9, 10), round in a ring.
struct RowMove {
  int row;
  int up;
  int down;
};
constexpr RowMove RowMoves[] = {{1, 10, 2}, {2, 1, 3},  {3, 2, 8},
                                {8, 3, 9},  {9, 8, 10}, {10, 9, 1}};

// A number outside 1..ButtonCount gives an empty text, so such a binding prints blank and never
// indexes past the table.
const char* NameOfButton(int button) {
  if (button < 1 || button > ButtonCount) return "";
  return ButtonName[button];
}

}  // namespace

void SetUpConfigTexts() {
  for (int r = 0; r < ConfigRows; ++r)
    std::snprintf(RoleName[r], sizeof RoleName[r], "%s", RoleTexts[r]);
  for (int b = 1; b <= 10; ++b) {
    std::snprintf(ButtonName[b], sizeof ButtonName[b], "%s", ButtonTexts[b - 1]);
  }
}

void ConfigArming() {
  // Pad 1 must first read fully released, so a button still down on entry is not taken as a new
  // binding.
  if (ConfigArmed == 0 && PollPad(1) == 0) ConfigArmed = 1;
}

void ConfigMoveCursor() {
  bool up = UpHold == 1;
  bool down = DownHold == 1;
  if (!up && !down) return;
  PlaySe(9);
  CursorPulse = 0;
  for (const RowMove& move : RowMoves) {
    if (move.row != TitleCursor) continue;
    // Both pressed at once: up moves first, then down from where up left the cursor.
    int row = TitleCursor;
    // From row 3 with both, up gives 2 and down from 2 gives 3: the cursor ends where it began.
    if (up) row = move.up;
    if (down) {
      for (const RowMove& next : RowMoves) {
        if (next.row == row) {
          row = next.down;
          break;
        }
      }
    }
    TitleCursor = row;
    return;
  }
}

void ConfigDecide() {
  if (TitleCursor == ConfigDefaultRow) {
    SetDefaultRoleBinding();
    ConfigArmed = 0;
    PlaySe(2);
  } else if (TitleCursor == ConfigExitRow) {
    SaveGame();
    TitleState = TitleMenu;
    TitleCursor = 1;
    ConfigArmed = 0;
    PlaySe(2);
  }
}

void ConfigAssign() {
  int pad = PollPad(4097);
  if (pad < 16 || TitleCursor < 0 || TitleCursor >= ConfigDefaultRow || ConfigArmed != 1) return;
  for (int k = 0; k < ButtonCount; ++k) {
    // The whole pad value must equal one button's bit, so two buttons held together change
    // nothing.
    if (pad != PadButtonBit(k + 1)) continue;
    int button = k + 1;
    int& row = RoleBinding[TitleCursor];
    for (int role = 0; role < RoleCount; ++role) {
      if (RoleBinding[role] != button) continue;
      // The role that had the button takes this row's old one: the two swap.
      if (row != button) PlaySe(2);
      // The old button is handed over before row, a reference into the same table, is overwritten.
      // With roles 1 and 2 on buttons 1 and 2, pressing 2 on row 1 leaves them on 2 and 1.
      RoleBinding[role] = row;
      break;
    }
    row = button;
  }
}

void ConfigDraw() {
  for (int r = 0; r < ConfigDefaultRow; ++r) {
    PrintFormatted(ButtonSprites[r].x, ButtonSprites[r].y, ColorWhite, "%s",
                   NameOfButton(RoleBinding[r]));
  }
  for (int r = 0; r < ConfigRows; ++r) {
    PrintText(ButtonActionSprites[r].x, ButtonActionSprites[r].y, RoleName[r], ColorWhite, 0);
  }
  // The column header stands over the first shown row.
  PrintText(ButtonSprites[1].x - 2, ButtonSprites[1].y - 64, "PAD　　　　KEY", ColorWhite, 1);
}
