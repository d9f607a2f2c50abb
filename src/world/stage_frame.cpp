/*
 * Defines the stage frame step as an empty function that returns at once.
 */
#include "world/stage_frame.h"

void UpdateStage() {}
