// A clean stage for the world, player, contact and effect tests: empty pool and blocks, zeroed
// tables, field 0 dark and unscrolled, the gate already spawned, a fixed random seed.
#pragma once

void ResetStageForTest();
