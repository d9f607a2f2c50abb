// The stage frame: timers, end conditions, spawning from the placement rows, the world step and
// the behaviour pass.
#pragma once

void UpdateStage();
