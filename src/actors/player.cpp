#include "actors/player.h"

#include "world/actor_pool.h"

void PlayerUpdate(int) {}
int PlayerFreeze() {
  return ActorPool[0].Freeze;
}
void PlayerHit(int) {}
void UpdateGauge() {}

int SlotLevel[GaugeGroups];
int SlotCursor = -1;
int SlotCost;
int SlotInstallable;
int GaugeTotal;
int PrevSlotCursor;
int SpecialLevel;
int EreaHits[EreaCount];
