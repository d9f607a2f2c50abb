// Calls a lower floor makes into a higher one in mid-pass. The application registers them at
// start-up; until then such a call does nothing.
#pragma once

// The gate starts the boss arena's stage set-up inside the touch test.
extern void (*StageSetUpCall)();
// The stage drawing draws the pause overlay over the frozen stage.
extern void (*PauseOverlayCall)();
// The screens that end a game in progress (pause menu, tally, ending) start a new one.
extern void (*ResetGameCall)();
