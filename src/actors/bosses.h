// The boss behaviours, by sub-type 1..6; each runs on the actor in slot LoopIndex.
#pragma once

void UpdateBoss();
