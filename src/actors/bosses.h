// The bosses of the five arenas, one behaviour per sub-type (1..6), each running on the actor in
// slot LoopIndex, and the frame that the bosses of sub-types 1 to 4 share.
#pragma once

#include "world/actor_pool.h"

// Black Opal's beam: the far end of the line, fixed once per beam a frame before it fires.
extern int LaserEndX;
extern int LaserEndY;
// Amethyst's wave: how far the wave's height has wandered; back to 0 when a wave ends.
extern int WaveOffset;

// The behaviour of the boss in slot LoopIndex, by its sub-type.
void UpdateBoss();
void UpdateBlackOpal();
void UpdateAmethyst();
void UpdateQuartz();
void UpdateBloodstone();
void UpdateBoss5();
void UpdateBoss6();

// The boss frame: turn to the player, and when resting on the beat of `period` pick the next
// attack by what is left of its Life.
void BossFrame(Actor& boss, int period);
// The end of an attack: back to rest, counting the rest from 0.
void EndAttack(Actor& boss);
// Shows animation n from its first frame.
void SetBossAnime(Actor& boss, int n);

// The last boss hovers, dashes and fires in the same rhythm in both forms.
void FaceLastBossToPlayer(Actor& boss);
void ChooseLastBossDash(Actor& boss);
void RunLastBossDash(Actor& boss);

// The slot of the boss the life bar shows: slot 8, where each arena's boss is made, or else
// the first boss after it; -1 when there is none.
int LiveBossSlot();
