// The head-up display: sphere bar, power-up gauge, lives and life marks along the bottom band.
#pragma once

void DrawHud();
