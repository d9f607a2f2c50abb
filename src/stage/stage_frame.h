// The stage frame: timers, end conditions, spawning from the placement rows, the world step and
// the behaviour pass.
#pragma once

// Once per unpaused stage frame, after the player updates.
void UpdateStage();
// Player 1's pose housekeeping: animation for a new action, timed returns, the airborne pose.
void PlayerActionStep();
// Starts area `erea` as the area select does (three tries, the stage dark), from restart point
// `checkpoint`, and switches to stage play.
void StartEreaDirect(int erea, int checkpoint);
// Once per stage frame: terrain probes, movement, light-up, scrolling, then the contact passes.
void WorldStep();
