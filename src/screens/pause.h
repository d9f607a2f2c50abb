// The pause screen over the frozen stage: resume, back to the area select, back to the title,
// quit; the last three ask yes or no first.
#pragma once

extern int ConfirmArea;   // the yes/no of "back to the area select" is open
extern int ConfirmTitle;  // ... of "back to the title"
extern int ConfirmExit;   // ... of "quit"

// Once per frame while the game is paused, instead of the player and stage updates.
void PauseUpdate();
// The pause overlay, drawn by the stage drawing over the frozen stage.
void PauseDraw();
// Starts the music of the stage again where it stopped.
void ResumeStageMusic();
