#include "screens/title.h"

void TitleScreen() {}
