#include "core/frame_clock_web.h"

namespace {

// Refreshes of a 60 Hz screen do not come exactly 16.7 ms apart: one a little early still runs
// the frame that is due, or the game would drop to 30 frames a second on such a screen.
constexpr double EarlyMs = 4.0;

}  // namespace

void StartFrameClock(FrameClock& clock, double now) {
  clock.nextAt = now;
}

bool FrameDue(const FrameClock& clock, double now) {
  return now + EarlyMs >= clock.nextAt;
}

void FrameRan(FrameClock& clock, double now, int heldMs) {
  clock.nextAt += GameFrameMs;
  // Behind by more than a frame (a slow frame, a hidden tab): on from now.
  if (clock.nextAt < now) clock.nextAt = now + GameFrameMs;
  if (heldMs > 0) clock.nextAt += heldMs;
}
