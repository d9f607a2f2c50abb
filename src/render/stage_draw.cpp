#include "render/stage_draw.h"

int CurtainDone;
int BannerTyped;

void DrawStage() {}
