// The page's frame clock. The browser calls the page at every refresh of the screen, 60, 120 or
// 144 times a second; a game frame is due 60 times a second whatever the rate, a refresh between
// two frames does nothing, and nothing waits in a loop.
#pragma once

struct FrameClock {
  double nextAt = 0;  // ms: when the next frame is due
};

constexpr double GameFrameMs = 1000.0 / 60.0;

// Starts the clock: the first frame is due at once.
void StartFrameClock(FrameClock& clock, double now);
// Whether a refresh at `now` runs a frame.
bool FrameDue(const FrameClock& clock, double now);
// After a frame that ran at `now`: the next is due a frame later, and later still by the
// game's waits (heldMs). A frame run late is not made up for by running the next ones early.
void FrameRan(FrameClock& clock, double now, int heldMs);
