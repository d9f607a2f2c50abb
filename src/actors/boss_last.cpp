// The boss of the fifth area. Both forms hover for 90 frames, firing at five moments, then dash
// for 30 back towards the middle of the arena. The first form fires aimed shots, sliding shots
// below 35 Life and doubled aimed shots below 20; the second form fires every shot also from
// each of its satellites, and now and then a straight needle instead of an aimed volley.
#include "actors/bosses.h"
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

// One shot from the boss's centre, then the same from the centre of every satellite, in slot
// order. A satellite fires until its slot is freed.
void FromAll(const Actor& boss, int subType, float dx, float dy, int anime, int facing) {
  EmitEffect(subType, boss.CenterX[0] + dx, boss.CenterY[0] + dy, anime, facing);
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const Actor& a = ActorPool[s];
    if (a.Kind != KindEnemy || a.SubType != SatelliteSubType) continue;
    EmitEffect(subType, a.CenterX[0] + dx, a.CenterY[0] + dy, anime, facing);
  }
}

}  // namespace

void UpdateBoss5() {
  Actor& boss = ActorPool[LoopIndex];
  FaceLastBossToPlayer(boss);
  ChooseLastBossDash(boss);
  if (ActorPool[0].Life != 0) {
    const int c = boss.Timer % VolleyBeat;
    if (VolleyMoment(c)) {
      BossSound(11);
      EmitEffect(AimedSubType, boss.CenterX[0] - 6.0f, boss.CenterY[0] - 6.0f, 0, 0);
      // The second shot is turned 10 degrees off the first.
      if (boss.Life <= 19) {
        EmitEffect(AimedSubType, boss.CenterX[0] - 6.0f, boss.CenterY[0] - 6.0f, 1, 0);
      }
    } else if (SliderMoment(c) && boss.Life <= 34) {
      EmitEffect(SliderSubType, boss.CenterX[0] - 6.0f, boss.CenterY[0] - 6.0f, 0, boss.Facing);
    }
  }
  RunLastBossDash(boss);
}

void UpdateBoss6() {
  Actor& boss = ActorPool[LoopIndex];
  FaceLastBossToPlayer(boss);
  ChooseLastBossDash(boss);
  if (ActorPool[0].Life != 0) {
    const int c = boss.Timer % VolleyBeat;
    if (VolleyMoment(c)) {
      BossSound(11);
      // The draw is made only below 35 Life: one volley in four is then straight needles.
      if (boss.Life < 35 && RandomUpTo(3) == 3) {
        FromAll(boss, NeedleSubType, -12.0f, -2.0f, 0, boss.Facing);
      } else {
        FromAll(boss, AimedSubType, -6.0f, -6.0f, 0, 0);
      }
      if (boss.Life <= 19) FromAll(boss, AimedSubType, -6.0f, -6.0f, 1, 0);
    } else if (SliderMoment(c) && boss.Life <= 34) {
      FromAll(boss, SliderSubType, -6.0f, -6.0f, 0, boss.Facing);
    }
  }
  RunLastBossDash(boss);
}
