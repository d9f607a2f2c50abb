// The application: start-up, the frame loop and a new game.
#pragma once

#include "state/game_state.h"

void ResetGame();
void LoadAllAssets();
void DrawFps();

// Start-up up to the main loop; false when the kit cannot start (the program then returns -1).
bool StartUp();
// One pass of the main loop (clear, scene work, counters, frame-rate text, present, pacing,
// messages); false when the loop must end.
bool RunFrame();
// The whole program: start-up, the loop, shut-down. Returns the program's exit code.
int RunGame();
