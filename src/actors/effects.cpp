#include "actors/effects.h"

int RingCounter;
int RingBase;
float RingStep;

void UpdateEffect() {}
