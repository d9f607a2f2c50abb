#include "actors/contacts.h"

int SpheresGathered;

void DamageActor(int, int, int) {}
void ShotContactPass() {}
void TerrainDestructionPass() {}
void SphereCollectionPass() {}
void PlayerContactPass() {}
