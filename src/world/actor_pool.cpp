/*
 * Storage for actors and blocks, zeroed, so every slot starts free.
 */
#include "world/actor_pool.h"

Actor ActorPool[ActorSlots];
Block BlockTable[MaxBlocks];
