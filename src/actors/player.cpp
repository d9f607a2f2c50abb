#include "actors/player.h"

void PlayerUpdate(int) {}
int PlayerFreeze() { return 0; }
