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

extern int EreaClearTimer;
extern int GameOverTimer;
