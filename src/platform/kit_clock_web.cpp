// Time in a web page, in place of kit_clock.cpp: nothing may block the browser, so the page's
// own frame clock paces the frames (the pacing sleep returns at once) and a wait the game asks
// for holds the next frame back instead of stopping the page.
#include <SDL.h>

#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/kit_web.h"

namespace {

int heldMs = 0;

}  // namespace

int TickMs() {
  return static_cast<int>(SDL_GetTicks() & 0x7FFFFFFF);
}

void WaitMs(int ms) {
  if (ms > 0) heldMs += ms;
}

void KitSleepMs(int) {}

namespace kitsdl {

// A page cannot wait for its focus; a browser stops the frames of a page that is not shown.
void WaitForFocus() {}

}  // namespace kitsdl

int KitTakeHeldMs() {
  int ms = heldMs;
  heldMs = 0;
  return ms;
}
