#include "actors/effects.h"

void UpdateEffect() {}
