#include "screens/ending.h"

void EndingScreen() {}
