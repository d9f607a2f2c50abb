// What the enemy behaviour families share: the catalogue calls one behaviour per sub-type with
// the enemy in LoopIndex, and the families read the player, the table and angles the same way.
#pragma once

#include "data/anime_tables.h"
#include "world/actor_pool.h"

// Random whole degrees become radians with the game's own pi of 3.14.
constexpr double DegreeToRadian = 0.017444444444444446;

using EnemyBehaviour = void (*)(Actor& e);

// Frame 0 of animation `anime` of an enemy sub-type; numbers outside the table read as an
// empty frame, as a missing animation file does.
const AnimeFrame& EnemyFrame(int subType, int anime);
// The player as behaviours see it: always slot 0, whatever it holds.
inline const Actor& Player() {
  return ActorPool[0];
}
// How far the player's centre is from the enemy's, across and absolute.
float DistanceAcross(const Actor& e);
// Restarts the animation on `anime`.
void SwitchAnime(Actor& e, int anime);
// The aimed single shot of swallows, walkers and turrets: effect 1 that turns toward the player
// on its first update.
void AimedShot(float x, float y);
// Truncating remainder, as every timetable reads it.
inline bool AtPhase(const Actor& e, int cycle, int phase) {
  return e.Timer % cycle == phase;
}

// Oscillators, hoppers, ambushers and chasers.
void Wisp(Actor& e);
void FrostWisp(Actor& e);
void Splitter(Actor& e);
void GustSpirit(Actor& e);
void Swallow(Actor& e);
void Hopper(Actor& e);
void Leaper(Actor& e);
void RingJumper(Actor& e);
void Charger(Actor& e);
void Pouncer(Actor& e);
void CeilingDropper(Actor& e);
void Sleeper(Actor& e);
void Floater(Actor& e);
void RearGunner(Actor& e);
void Darter(Actor& e);
void Seeker(Actor& e);
void Lunger(Actor& e);
void HomingSwimmer(Actor& e);
void HeightTracker(Actor& e);
void Escort(Actor& e);

// Shooters and spawners.
void EyeTurret(Actor& e);
void Mortar(Actor& e);
void BubblePod(Actor& e);
void Puffer(Actor& e);
void StreamTurret(Actor& e);
void Bellows(Actor& e);
void Mole(Actor& e);
void Goblin(Actor& e);
void Volcano(Actor& e);
void WindFunnel(Actor& e);
void Firework(Actor& e);
void BloodEmber(Actor& e);
void StopShooter(Actor& e);
void WatchEye(Actor& e);
void HangingEye(Actor& e);
void EggBomber(Actor& e);
void Hive(Actor& e);
void Hatcher(Actor& e);
void Fountain(Actor& e);
void SwallowNest(Actor& e);

// The special sub-types.
void Burster(Actor& e);
void Spark(Actor& e);
void MoodFlier(Actor& e);
void TriangleOwner(Actor& e);
void TriangleCorner(Actor& e);
void Satellite(Actor& e);
