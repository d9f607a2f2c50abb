/*
 * Holds the upcall pointers, null until they are registered.
 */
#include "state/upcalls.h"

void (*StageSetUpCall)();
void (*PauseOverlayCall)();
void (*ResetGameCall)();
