// The boss of the fifth area. Both forms hover for 90 frames, firing at five moments, then dash
// for 30 back towards the middle of the arena. The first form fires aimed shots, sliding shots
// below 35 Life and doubled aimed shots below 20; the second form fires every shot also from
// each of its satellites, and now and then a straight needle instead of an aimed volley.
#include "actors/bosses.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "state/stage_globals.h"
#include "world/spawn.h"

namespace {

constexpr int NeedleSubType = 45;
constexpr int AimedSubType = 46;
constexpr int SliderSubType = 47;
constexpr int SatelliteSubType = 57;
constexpr int VolleyBeat = 60;

bool VolleyMoment(int c) {
  return c == 36 || c == 46 || c == 56;
}

bool SliderMoment(int c) {
  return c == 45 || c == 55;
}

// One shot from the boss's centre and, for the second form, the same from the centre of every
// satellite, in slot order. A satellite fires until its slot is freed.
void Fire(const Actor& boss, bool fromSatellites, int subType, float dx, float dy, int anime,
          int facing) {
  EmitEffect(subType, boss.CenterX[0] + dx, boss.CenterY[0] + dy, anime, facing);
  if (!fromSatellites) return;
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const Actor& a = ActorPool[s];
    if (a.Kind != KindEnemy || a.SubType != SatelliteSubType) continue;
    EmitEffect(subType, a.CenterX[0] + dx, a.CenterY[0] + dy, anime, facing);
  }
}

// The volleys of both forms at their moments of the beat, while she is standing.
void FireVolleys(const Actor& boss, bool secondForm) {
  if (ActorPool[0].Life == 0) return;
  const int c = boss.Timer % VolleyBeat;
  if (VolleyMoment(c)) {
    PlaySe(11);
    // The second form draws only below 35 Life: one volley in four is then straight needles.
    if (secondForm && boss.Life < 35 && RandomUpTo(3) == 3) {
      Fire(boss, secondForm, NeedleSubType, -12.0f, -2.0f, 0, boss.Facing);
    } else {
      Fire(boss, secondForm, AimedSubType, -6.0f, -6.0f, 0, 0);
    }
    // The second aimed shot is turned 10 degrees off the first.
    if (boss.Life <= 19) Fire(boss, secondForm, AimedSubType, -6.0f, -6.0f, 1, 0);
  } else if (SliderMoment(c) && boss.Life <= 34) {
    Fire(boss, secondForm, SliderSubType, -6.0f, -6.0f, 0, boss.Facing);
  }
}

}  // namespace

void UpdateBoss5() {
  Actor& boss = ActorPool[LoopIndex];
  FaceLastBossToPlayer(boss);
  ChooseLastBossDash(boss);
  FireVolleys(boss, false);
  RunLastBossDash(boss);
}

void UpdateBoss6() {
  Actor& boss = ActorPool[LoopIndex];
  FaceLastBossToPlayer(boss);
  ChooseLastBossDash(boss);
  FireVolleys(boss, true);
  RunLastBossDash(boss);
}
