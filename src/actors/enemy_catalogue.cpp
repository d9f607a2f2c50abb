// The enemy framework: the catalogue of sub-types with their behaviours, the off-screen rule,
// and the state the behaviours share outside the actors.
#include <cmath>
#include <cstring>

#include "actors/contacts.h"
#include "actors/enemies.h"
#include "actors/enemy_behaviours.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

CornerPoint TriangleCorners[ActorSlots][3];
int TriangleStarted[ActorSlots];
int TriangleAge[ActorSlots];
int RingJumperCount;
int RingJumperVelX;
int EscortCount;
int StopShooterCount;

namespace {

constexpr int CatalogueSize = 58;  // sub-types 0..57; anything above only drifts

// What each sub-type does beyond drifting with its table velocity; empty entries have no
// behaviour of their own.
const EnemyBehaviour Catalogue[CatalogueSize] = {
    nullptr,         // 0 crawler
    nullptr,         // 1 glider
    nullptr,         // 2 jelly
    EyeTurret,       // 3
    nullptr,         // 4 roller
    Hopper,          // 5
    Mortar,          // 6
    Wisp,            // 7
    nullptr,         // 8 thorn mine
    nullptr,         // 9 opal shard
    BubblePod,       // 10
    FrostWisp,       // 11
    Puffer,          // 12
    Splitter,        // 13
    Darter,          // 14
    Charger,         // 15
    Seeker,          // 16
    EggBomber,       // 17
    nullptr,         // 18 bomb egg
    Hive,            // 19
    nullptr,         // 20 wasp
    GustSpirit,      // 21
    StreamTurret,    // 22
    Pouncer,         // 23
    Burster,         // 24
    CeilingDropper,  // 25
    nullptr,         // 26 spiderling
    TriangleOwner,   // 27
    TriangleCorner,  // 28
    MoodFlier,       // 29
    Leaper,          // 30
    nullptr,         // 31 armored knight
    nullptr,         // 32 dandelion
    Bellows,         // 33
    Mole,            // 34
    Goblin,          // 35
    Volcano,         // 36
    Hatcher,         // 37
    Lunger,          // 38
    Sleeper,         // 39
    Floater,         // 40
    WindFunnel,      // 41
    HomingSwimmer,   // 42
    Firework,        // 43
    nullptr,         // 44 ghost
    RearGunner,      // 45
    BloodEmber,      // 46
    Fountain,        // 47
    Spark,           // 48
    HeightTracker,   // 49
    RingJumper,      // 50
    SwallowNest,     // 51
    Swallow,         // 52
    StopShooter,     // 53
    WatchEye,        // 54
    HangingEye,      // 55
    Escort,          // 56
    Satellite,       // 57
};

// An enemy whose centre is this far off the screen is gone for good, without spheres.
bool FarOffScreen(const Actor& e) {
  return e.CenterX[0] > static_cast<float>(ScreenW + 500) || e.CenterX[0] < -500.0f ||
         e.CenterY[0] < -1000.0f || e.CenterY[0] > static_cast<float>(ScreenH + 1000);
}

}  // namespace

const AnimeFrame& EnemyFrame(int subType, int anime) {
  static const AnimeFrame none{};
  if (subType < 0 || subType >= AnimeSubTypes || anime < 0 || anime >= AnimeCount) return none;
  return AnimeTable[KindEnemy][subType][anime][0];
}

float DistanceAcross(const Actor& e) {
  return std::fabs(e.CenterX[0] - Player().CenterX[0]);
}

void SwitchAnime(Actor& e, int anime) {
  e.Anime = anime;
  e.FrameTick = 0;
  e.FrameNo = 0;
}

void AimedShot(float x, float y) {
  SpawnActor(PlayerSlots, KindEffect, x, y, 1, 0, 0, 0, 8);
}

void FacePlayer() {
  if (LoopIndex < 0 || LoopIndex >= ActorSlots) return;
  Actor& e = ActorPool[LoopIndex];
  e.Facing = e.CenterX[0] - Player().CenterX[0] < 0.0f ? 1 : 0;
}

void ClearTriangles() {
  std::memset(TriangleCorners, 0, sizeof TriangleCorners);
  std::memset(TriangleStarted, 0, sizeof TriangleStarted);
  std::memset(TriangleAge, 0, sizeof TriangleAge);
}

void UpdateEnemy(int subType) {
  if (LoopIndex < 0 || LoopIndex >= ActorSlots) return;
  Actor& e = ActorPool[LoopIndex];
  if (subType >= 0 && subType < CatalogueSize && Catalogue[subType] != nullptr) {
    Catalogue[subType](e);
  }
  // The triangle's pieces stay wherever they were flung.
  if (e.SubType != 27 && e.SubType != 28 && FarOffScreen(e)) DamageActor(4999, LoopIndex, 0);
}
