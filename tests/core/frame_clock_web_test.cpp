// The page's frame clock: 60 game frames a second on any screen, never faster.
#include "core/frame_clock_web.h"

#include <gtest/gtest.h>

namespace {

// Frames run in `seconds` when the browser calls every `refreshMs`, each call early or late by
// `jitterMs` in turn; the first frame's waits hold the clock back by `heldMsAtFirst`.
int FramesRun(double refreshMs, double seconds, double jitterMs = 0, int heldMsAtFirst = 0) {
  FrameClock clock;
  StartFrameClock(clock, 0);
  int frames = 0;
  int refresh = 0;
  for (double t = 0; t < seconds * 1000; t = ++refresh * refreshMs) {
    double now = t + (refresh % 2 == 0 ? jitterMs : -jitterMs);
    if (!FrameDue(clock, now)) continue;
    FrameRan(clock, now, frames == 0 ? heldMsAtFirst : 0);
    ++frames;
  }
  return frames;
}

TEST(WebFrameClock, SixtyFramesASecondWhateverTheScreen) {
  struct Case {
    double refreshHz;
    double jitterMs;
    int low, high;  // frames in 10 s
  } cases[] = {
      {60, 0, 598, 601},  {60, 1.5, 598, 601}, {59.94, 0.5, 597, 601}, {75, 0, 598, 601},
      {120, 0, 598, 601}, {120, 1, 598, 601},  {144, 0, 598, 601},     {144, 0.8, 598, 601},
      {240, 0, 598, 601}, {30, 0, 300, 301},   {50, 0, 500, 501},
  };
  for (const Case& c : cases) {
    int frames = FramesRun(1000.0 / c.refreshHz, 10, c.jitterMs);
    EXPECT_GE(frames, c.low) << c.refreshHz << " Hz";
    EXPECT_LE(frames, c.high) << c.refreshHz << " Hz";
  }
}

TEST(WebFrameClock, ALateFrameIsNotMadeUpFor) {
  FrameClock clock;
  StartFrameClock(clock, 0);
  ASSERT_TRUE(FrameDue(clock, 0));
  // The frame took 200 ms: the next is due a frame after it ended, not at once twelve times.
  FrameRan(clock, 200, 0);
  EXPECT_FALSE(FrameDue(clock, 207));
  EXPECT_TRUE(FrameDue(clock, 200 + GameFrameMs));
}

TEST(WebFrameClock, AWaitHoldsTheNextFrameBack) {
  // The logo's 1200 ms wait: no frame runs for that long, then frames go on at 60 a second.
  FrameClock clock;
  StartFrameClock(clock, 0);
  FrameRan(clock, 0, 1200);
  EXPECT_FALSE(FrameDue(clock, 1000));
  EXPECT_TRUE(FrameDue(clock, 1200 + GameFrameMs));
  EXPECT_NEAR(FramesRun(1000.0 / 144, 10, 0, 1200), 600 - 72, 2);
}

}  // namespace
