#include "render/stage_draw.h"

void DrawStage() {}
