/*
 * Shared helpers for the menu screens: the cursor ring, white text and music by slot. Callers work
 * out the ring's corners from CursorPulse and advance it once a frame; the ring takes its alpha
 * from the same counter.
 */
#include "screens/screen_text.h"

#include "data/asset_catalogue.h"
#include "state/game_state.h"

int CursorPulse;

void AdvanceCursorPulse() {
  CursorPulse += 1;
  if (CursorPulse >= 60) CursorPulse = 0;
}

void DrawCursorRing(int x1, int y1, int x2, int y2) {
  SetBlendMode(1, 255 - 5 * CursorPulse);
  BlitImageStretched(x1, y1, x2, y2, TitleSelectIconImage, 1);
  SetBlendMode(1, 255);
}

void DrawMenuText(int x, int y, const char* text, int alpha) {
  SetBlendMode(1, alpha);
  PrintText(x, y, text, ColorWhite, 0);
  SetBlendMode(1, 255);
}

void PlayMusic(int slot, int mode) {
  if (slot >= 0 && slot < BgmSlots) StartSound(BgmSounds[slot], mode, 1);
}

void HaltMusic(int slot) {
  if (slot >= 0 && slot < BgmSlots) HaltSound(BgmSounds[slot]);
}
