/*
 * Checks how the kit's message pump and pad sampling behave with a window, using window and key
 * messages the tests push themselves. One test times a single pump call while a second thread
 * supplies the message that ends the wait. The other alternates pumping and sampling to show that
 * only sampling changes what the pad reports.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/kit.h"
#include "support/dummy_window.h"
#include "support/window_messages.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Focus leaves the window; after 300 ms `then` arrives from elsewhere (focus back, or the window
// closed) while the kit handles its messages.
struct AwayCase {
  const char* name;
  int runInBackground;
  bool closed;  // the window is closed while away instead of getting the focus back
  bool waits;
  // Expected return of the pump: 1 once the window is closed, otherwise 0.
  int result;
};

TEST(KitWindowTest, AnInactiveWindowHoldsTheGameOnlyOnceItMustNotRunInTheBackground) {
  const AwayCase cases[] = {
      {"waits for the focus", 0, false, true, 0},
      {"closed while away", 0, true, true, 1},
      {"runs in the background", 1, false, false, 0},
  };
  for (const AwayCase& c : cases) {
    DummyWindowKit window;
    ASSERT_EQ(KitStartup(), 0);
    SetRunInBackground(c.runInBackground);
    PushWindowMessage(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread elsewhere([&c] {
      std::this_thread::sleep_for(milliseconds(300));
      if (c.closed) {
        PushQuit();
      } else {
        PushWindowMessage(SDL_WINDOWEVENT_FOCUS_GAINED);
      }
    });
    int tick = TickMs();
    // The thread's 300 ms began slightly earlier, so the 250 ms bound leaves slack for a late
    // start here.
    auto start = Clock::now();
    EXPECT_EQ(PumpWindowMessages(), c.result) << c.name;
    auto waited = Clock::now() - start;
    // Joined before the window goes, since in the background case the pump returns first and the
    // focus message is still to be pushed.
    elsewhere.join();
    if (c.waits) {
      EXPECT_GE(waited, milliseconds(250)) << c.name;
      EXPECT_LT(TickMs() - tick, 100) << c.name << ": the time away is not on the game's clock";
    } else {
      EXPECT_LT(waited, milliseconds(250)) << c.name;
    }
  }
}

TEST(KitWindowTest, ThePadHoldsItsSampleWhateverKeyMessagesComeInBetween) {
  DummyWindowKit window;
  ASSERT_EQ(KitStartup(), 0);
  PushKey(SDL_SCANCODE_Z, true);
  PushKey(SDL_SCANCODE_LEFT, true);
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(PollPad(4097), 0) << "not sampled yet";
  KitSampleInput();
  EXPECT_EQ(PollPad(4097), PadButtonBit(1) | PadLeft);
  // The release is pumped but not sampled, so Z still reads as held until the next sample.
  PushKey(SDL_SCANCODE_Z, false);
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(PollPad(4097), PadButtonBit(1) | PadLeft);
  KitSampleInput();
  EXPECT_EQ(PollPad(4097), PadLeft);
}

}  // namespace
