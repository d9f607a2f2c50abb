// The screens around the stages. Each screen's body arrives with its own work; until then a
// scene shows an empty screen.
#pragma once

void LogoScreen();
void TitleScreen();
void EreaSelectScreen();
void PauseScreen();
// The pause overlay, drawn by the stage drawing over the frozen stage.
void PauseDraw();
void EreaClearScreen();
void EndingScreen();
void GameOverScreen();

// Areas whose field and boss have been cleared in this run; once the first four are, the
// area select offers the fifth.
extern int EreaCleared[5];
extern int AllFourCleared;

extern int EreaClearTimer;
extern int GameOverTimer;
