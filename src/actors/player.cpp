#include "actors/player.h"

#include "world/actor_pool.h"

void PlayerUpdate(int) {}
int PlayerFreeze() { return ActorPool[0].Freeze; }

int SlotLevel[6];
int SlotCursor = -1;
