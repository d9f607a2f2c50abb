/*
 * Adds up the requested waits until one call takes the total and zeroes it.
 */
#include "platform/kit_web.h"

namespace {

int heldMs = 0;

}  // namespace

void KitHoldNextFrame(int ms) {
  if (ms > 0) heldMs += ms;
}

int KitTakeHeldMs() {
  int ms = heldMs;
  heldMs = 0;
  return ms;
}
