// Drawing of the stage, its actors and the head-up display.
#pragma once

void DrawStage();
