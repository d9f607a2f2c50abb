// The planners' chains of forked copies: an outcome passed on comes back as it was, and a copy
// the system ends (as it does when memory runs out) stops the whole search with a word on the
// terminal instead of reading as "no way on" and sending the plan back a field.
#include "e2e/forked_copy.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// Carries `depth` copies deep; the deepest ends as `last` says and every other copy passes on
// what came back to it.
[[noreturn]] void Chain(int depth, void (*last)()) {
  int outcome = -1;
  if (planned::Carry(&outcome)) {
    if (depth > 1) Chain(depth - 1, last);
    last();
  }
  std::exit(outcome);
}

void PassFive() {
  planned::PassOn(5);
}
void Killed() {
  std::raise(SIGKILL);
}
void Crashed() {
  std::raise(SIGSEGV);
}

}  // namespace

TEST(ForkedCopyTest, AnOutcomeComesBackThroughTheChain) {
  for (int depth : {1, 3}) {
    EXPECT_EXIT(Chain(depth, PassFive), ::testing::ExitedWithCode(5), "") << depth;
  }
}

TEST(ForkedCopyTest, ACopyEndedByTheSystemStopsTheWholeSearch) {
  struct Case {
    void (*last)();
    const char* said;
  } cases[] = {
      {Killed, "signal 9 .*most often the system out of memory.*last mark"},
      {Crashed, "signal 11"},
  };
  for (const Case& c : cases) {
    for (int depth : {1, 4}) {
      EXPECT_EXIT(Chain(depth, c.last), ::testing::ExitedWithCode(planned::BrokenExit), c.said)
          << depth;
    }
  }
}

// The whole-game planner starts a copy afresh (exec) at every field and arena: that process must
// pass a break on to the copy before it, as the copy it stands for would.
TEST(ForkedCopyTest, AProcessStartedAfreshInACopysPlacePassesABreakOn) {
  EXPECT_EXIT(
      {
        planned::ActAsCopy();
        Chain(2, Killed);
      },
      ::testing::ExitedWithCode(planned::BrokenOutcome), "signal 9");
}
