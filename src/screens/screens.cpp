#include "screens/screens.h"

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
