// The head-up display: sphere bar, power-up gauge, lives and life marks along the bottom band.
#pragma once

void DrawHud();
// The boss's Life as a bar at the right edge, green, yellow once its harder attacks come, then
// red; over everything else in a boss arena.
void DrawBossLifeBar();
