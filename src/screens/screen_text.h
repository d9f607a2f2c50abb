// What the menu screens share: the pulsing cursor ring, menu texts at screen pixels and the
// menu sounds.
#pragma once

// The ring's counter, shared by every menu: 0..59, one grow-and-fade of the ring a second.
extern int CursorPulse;

// One frame of the ring's beat: +1, back to 0 at 60.
void AdvanceCursorPulse();
// The cursor ring stretched over the given corners, fading as it grows (alpha 255 - 5 *
// CursorPulse); the alpha is set back to opaque afterwards.
void DrawCursorRing(int x1, int y1, int x2, int y2);
// A menu text in white without an edge, its top-left corner at a screen pixel, at the given
// alpha (0..255); the alpha is set back to opaque afterwards.
void DrawMenuText(int x, int y, const char* text, int alpha = 255);
// Music slot `slot` from the start, once (mode 1) or looping (mode 3); outside the table,
// nothing.
void PlayMusic(int slot, int mode);
void HaltMusic(int slot);
