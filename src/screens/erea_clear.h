// Area clear and game over, with the tally of the stage's spheres.
#pragma once

void EreaClearScreen();
void GameOverScreen();

extern int EreaClearTimer;
extern int GameOverTimer;
