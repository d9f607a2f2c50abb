// What the kit does differently in a web page, where nothing may block the browser: a wait
// the game asks for holds the next frame back instead of stopping the page.
#pragma once

// WaitMs in a page: the next frame starts that much later.
void KitHoldNextFrame(int ms);
// The hold asked for since the last call, in ms; the page's frame clock takes it.
int KitTakeHeldMs();
