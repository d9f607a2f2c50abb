#include "screens/erea_clear.h"

int EreaClearTimer;
int GameOverTimer;

void EreaClearScreen() {}
void GameOverScreen() {}
