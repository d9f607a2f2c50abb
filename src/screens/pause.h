// The pause screen over the frozen stage.
#pragma once

void PauseScreen();
// The pause overlay, drawn by the stage drawing over the frozen stage.
void PauseDraw();
