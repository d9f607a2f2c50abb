#include "screens/erea_select.h"

int EreaCleared[5];
int AllFourCleared;

void EreaSelectScreen() {}
