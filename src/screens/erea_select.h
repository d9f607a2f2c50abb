// The area select: one portrait per area, a typed card about each area's boss, and the short
// start animation that slides the chosen portrait aside and closes the stripes over the screen.
#pragma once

constexpr int EreaFaces = 5;  // four fields, and the fifth once those four are cleared
constexpr int CardLines = 3;  // NAME, TYPE, JOB
constexpr int CardBytes = 256;

extern int EreaCursor;  // selected area 0..4
// Areas whose field and boss have been cleared in this run; once the first four are, the
// area select offers the fifth.
extern int EreaCleared[EreaFaces];
extern int AllFourCleared;
extern int EreaClock;     // +1 every frame of the area select, never reset
extern int StartClock;    // EreaClock when an area was confirmed; 0 = no start pending
extern int StripeFrames;  // frames of the closing stripes; 0 = not running
extern int FramePhase;    // which of the two frame pictures the selected portrait wears
extern char BossCard[CardLines][CardBytes];
extern int BossCardTyped[CardLines];
extern char StartCaption[CardBytes];
extern int StartCaptionTyped;

// Once per frame in this order: the clock, the start animation and the start itself; input;
// drawing.
void EreaSelectTick();
void EreaSelectUpdate();
void EreaSelectDraw();

// Empties the boss card, so it is typed again from its first byte.
void RestartBossCard();
// Back to no start pending with the cursor on the first area, and the portraits laid out for
// the areas cleared so far (a row of five once the four fields are cleared).
void ResetEreaSelect();
