// A clean stage for the world, player, contact, effect and drawing tests: empty pool and blocks,
// zeroed tables, no images loaded, field 0 dark and unscrolled, the gate already spawned, a fixed
// random seed, and marked sound handles with an empty sound log (support/sound_log.h).
#pragma once

void ResetStageForTest();
