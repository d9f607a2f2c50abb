// What the web entry asks of the kit in a page (kit_clock_web.cpp).
#pragma once

// The time the game's waits asked for since the last call, in ms: the page starts the next
// frame that much later, since a page must not block.
int KitTakeHeldMs();
