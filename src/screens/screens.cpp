/*
 * Defines four shared globals and gives the screen functions empty bodies that do nothing.
 */
#include "screens/screens.h"

int EreaCleared[5];
int AllFourCleared;
int EreaClearTimer;
int GameOverTimer;

void LogoScreen() {}
void TitleScreen() {}
void EreaSelectScreen() {}
void PauseScreen() {}
void PauseDraw() {}
void EreaClearScreen() {}
void EndingScreen() {}
void GameOverScreen() {}
