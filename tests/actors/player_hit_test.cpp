/*
 * Checks what PlayerHit does to the player, the pool and the stage state, where argument 0 is an
 * ordinary hit and 1 a shove. An ordinary hit is taken by a barrier if there is one; otherwise it
 * scatters the spheres and costs a life, or is fatal when no spheres are held. A shove moves the
 * player without taking spheres or life.
 */
#include <cmath>

#include "actors/player_fixture.h"
#include "support/sound_log.h"

namespace {

using PlayerHitTest = PlayerFixture;

TEST_F(PlayerHitTest, AHitWithoutSpheresIsFatalWhateverTheLife) {
  Actor& p = PutPlayer();
  Erea = 2;
  p.SphereCount = 0;
  p.Life = 5;
  PlayerHit(0);
  EXPECT_EQ(p.Life, 0);
  EXPECT_EQ(PlayerDown, 1);
  EXPECT_EQ(p.Action, 21);
  EXPECT_EQ(EreaHits[2], 1);
  EXPECT_EQ(Count(KindEffect, 11), 0);
}

TEST_F(PlayerHitTest, AHitWithSevenSpheresScattersThemAndCostsOneLife) {
  Actor& p = PutPlayer(600.0f, 400.0f);
  p.SphereCount = 7;
  p.Life = 5;
  p.Facing = 1;
  PlayerHit(0);
  EXPECT_EQ(p.Life, 4);
  EXPECT_EQ(p.SphereCount, 0);
  EXPECT_EQ(PlayerDown, 0);
  EXPECT_EQ(p.Invincible, 1);
  EXPECT_EQ(p.Action, 21);
  EXPECT_EQ(Count(KindEffect, 11, 1), 7);
  for (int s = 8; s < 15; ++s) {
    EXPECT_FLOAT_EQ(ActorPool[s].Left[0], 616.0f);
    EXPECT_FLOAT_EQ(ActorPool[s].Top[0], 424.0f);
    // Only the limits of the spread are checked, so the test does not depend on the exact speed of
    // each sphere.
    EXPECT_LE(std::abs(ActorPool[s].VelX), 6.0f);
    EXPECT_LE(std::abs(ActorPool[s].VelY), 4.0f);
  }
  // Knocked back away from where it faces, and up.
  EXPECT_FLOAT_EQ(p.VelX, -2.0f);
  EXPECT_FLOAT_EQ(p.VelY, -10.0f);
}

TEST_F(PlayerHitTest, KnockBackAndSoundsByFacingAndOutcome) {
  // A defeat is expected to stop slots 0 to 31 in this order; each entry begins with a space so
  // the list can follow "+se7" directly.
  std::string silence;
  for (int slot = 0; slot < 32; ++slot) silence += " -bgm" + std::to_string(slot);
  struct Case {
    const char* name;
    int strong, facing, spheres, life;
    float velX;
    std::string heard;
  };
  // A hit throws the player at 2 against the facing, a shove at 6 along it. The last row shows
  // that a shove takes no life but still ends in defeat when Life is already 0.
  const Case cases[] = {
      {"hit facing right", 0, 1, 4, 3, -2.0f, "+se10"},
      {"hit facing left", 0, 0, 4, 3, 2.0f, "+se10"},
      {"shove facing right", 1, 1, 4, 3, 6.0f, "+se10"},
      {"shove facing left", 1, 0, 4, 3, -6.0f, "+se10"},
      // A defeat halts every music slot; the knock-back still happens.
      {"fatal hit", 0, 0, 0, 3, 2.0f, "+se7" + silence},
      {"shove on no life", 1, 1, 4, 0, 6.0f, "+se7" + silence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Actor& p = PutPlayer();
    p.Facing = c.facing;
    p.SphereCount = c.spheres;
    p.Life = c.life;
    KitSoundLogClear();
    PlayerHit(c.strong);
    EXPECT_FLOAT_EQ(p.VelX, c.velX);
    EXPECT_FLOAT_EQ(p.VelY, -10.0f);
    EXPECT_EQ(SoundsHeard(), c.heard);
  }
}

TEST_F(PlayerHitTest, TheLastLifeWithSpheresDefeats) {
  Actor& p = PutPlayer();
  p.SphereCount = 3;
  p.Life = 1;
  PlayerHit(0);
  EXPECT_EQ(p.Life, 0);
  EXPECT_EQ(PlayerDown, 1);
  // Unlike a hit without spheres, this defeat still scatters what was held.
  EXPECT_EQ(Count(KindEffect, 11), 3);
}

TEST_F(PlayerHitTest, AShovePushesTheWayThePlayerFacesAndCostsNothing) {
  Actor& p = PutPlayer();
  p.SphereCount = 9;
  p.Facing = 0;
  PlayerHit(1);
  EXPECT_FLOAT_EQ(p.VelX, -6.0f);
  EXPECT_FLOAT_EQ(p.VelY, -10.0f);
  EXPECT_EQ(p.Action, 21);
  EXPECT_EQ(p.SphereCount, 9);
  EXPECT_EQ(p.Life, 5);
  EXPECT_EQ(p.Invincible, 0);
  EXPECT_EQ(EreaHits[0], 0);
  EXPECT_EQ(PlayerDown, 0);
  p.Facing = 1;
  // The player is still hurt and moving at -6 from the first shove; the new speed replaces the old
  // one and is not added to it.
  PlayerHit(1);
  EXPECT_FLOAT_EQ(p.VelX, 6.0f);
}

TEST_F(PlayerHitTest, TheBarrierTakesTheHitAndMustBeBoughtAgain) {
  Gauge({10, 10, 10, 10, 10});
  Actor& p = PutPlayer();
  p.SphereCount = 7;
  p.Action = 3;
  p.VelX = 4.0f;
  SlotLevel[4] = 2;
  Put(20, KindEffect, 14, 0.0f, 0.0f, 32.0f, 32.0f);
  // With two barriers up, one hit uses only the one in the lower slot.
  Put(30, KindEffect, 14, 0.0f, 0.0f, 32.0f, 32.0f);
  PlayerHit(0);
  EXPECT_EQ(ActorPool[20].Life, 0);
  EXPECT_EQ(ActorPool[30].Life, 1);
  EXPECT_EQ(p.Invincible, 1);
  // The level drops from 2 straight to 0, not by one.
  EXPECT_EQ(SlotLevel[4], 0);
  EXPECT_EQ(p.SphereCount, 7);
  EXPECT_EQ(p.Life, 5);
  EXPECT_EQ(p.Action, 3);
  EXPECT_FLOAT_EQ(p.VelX, 4.0f);
  EXPECT_EQ(EreaHits[0], 0);
  EXPECT_EQ(Count(KindEffect, 11), 0);
}

}  // namespace
