// Contacts between actors: shots against enemies and bosses, the player against hazards,
// items and effects, the intro collector gathering spheres; and DamageActor, the one way
// enemies and bosses lose Life.
#pragma once

extern int SpheresGathered;  // homing spheres picked up since the area was chosen

// Takes `damage` from the enemy or boss in `slot`; on defeat drops spheres with Anime drop - 1
// (drop 0: none).
void DamageActor(int damage, int slot, int drop);

// The passes the world step runs after movement, in this order.
void ShotContactPass();
void TerrainDestructionPass();
void SphereCollectionPass();
void PlayerContactPass();
