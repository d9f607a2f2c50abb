#include "screens/pause.h"

void PauseScreen() {}
void PauseDraw() {}
