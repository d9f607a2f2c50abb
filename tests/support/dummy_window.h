// The kit with a window of its own and SDL's real clock, under SDL's dummy video and audio
// drivers: what only a window does (its messages, its clock, its renderer) can be tested on a
// machine without a display. Start the kit while an object lives; it is shut down afterwards
// and the kit is offscreen again, as the other tests expect.
#pragma once

#include <cstdlib>

#include "platform/kit.h"

class DummyWindowKit {
 public:
  DummyWindowKit() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    KitSetOffscreen(false);
    ChangeWindowMode(1);
  }
  ~DummyWindowKit() {
    KitShutdown();
    KitSetOffscreen(true);
    ChangeWindowMode(0);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }
  DummyWindowKit(const DummyWindowKit&) = delete;
  DummyWindowKit& operator=(const DummyWindowKit&) = delete;
};
