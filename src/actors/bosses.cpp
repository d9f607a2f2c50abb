/*
 * Supplies the boss update entry point; calling it changes no state.
 */
#include "actors/bosses.h"

void UpdateBoss() {}
