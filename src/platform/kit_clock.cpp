// Time: the frame clock (virtual offscreen, SDL's ticks in a window) and the waits.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/kit.h"
#include "platform/kit_state.h"

namespace kitsdl {

// No frame advances meanwhile, the sound pauses where it is, and the time away does not count on
// the game's clock.
void WaitForFocus() {
  Uint32 start = SDL_GetTicks();
  HoldSound(true);
  while (!kit.active && !kit.quit) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) TakeWindowMessage(event);
  }
  HoldSound(false);
  kit.inactiveMs += SDL_GetTicks() - start;
}

}  // namespace kitsdl

using namespace kitsdl;

int TickMs() {
  if (kit.offscreen) return static_cast<int>(kit.virtualMs & 0x7FFFFFFF);
  return static_cast<int>((SDL_GetTicks() - kit.inactiveMs) & 0x7FFFFFFF);
}

void WaitMs(int ms) {
  if (ms <= 0) return;
  if (kit.offscreen) {
    kit.virtualMs += static_cast<std::uint32_t>(ms);
    return;
  }
  Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
    PumpWindowMessages();
    SDL_Delay(1);
  }
}

void KitSleepMs(int ms) {
  // A kit shut down in mid-frame (leaving the game from its menu) has nothing left to pace, and
  // SDL's tick counter starts again from 0 once SDL has quit, which would make the pause as long
  // as the game had been running.
  if (ms <= 0 || !kit.started) return;
  if (kit.offscreen) {
    kit.virtualMs += static_cast<std::uint32_t>(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
