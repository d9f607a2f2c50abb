#include "screens/logo.h"

void LogoScreen() {}
