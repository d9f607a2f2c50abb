/*
 * Checks what a hit leaves behind: Life, dropped spheres, placement-row state, sounds and
 * ClearKind, and then the passes that match shots, blocks and spheres against each other. The
 * helpers put actors into chosen slots of the shared ActorPool, and each test calls DamageActor or
 * a contact pass directly. No stage frame runs in between, so a beaten actor keeps its slot and
 * its Life can still be read. Calling SetUp again inside a loop resets the shared state between
 * cases; without it, spheres from earlier hits stay in the counts.
 */
#include <cmath>

#include "actors/player_fixture.h"
#include "support/sound_log.h"
#include "world/spawn.h"

namespace {

using ContactsDamage = PlayerFixture;

// An enemy of sub-type 3 placed from row `row`, box 40x40 at (x, y), open to shots.
Actor& Enemy(int slot, float x, float y, int life, int row = 999, int spheres = 0) {
  // Opens only frame 0 of animation 0, so a test that moves the enemy to another animation closes
  // it to shots again.
  AnimeTable[KindEnemy][3][0][0].FrameVulnerable = 1;
  Actor& e = PlayerFixture::Put(slot, KindEnemy, 3, x, y, 40.0f, 40.0f);
  e.Life = life;
  e.PlacementRow = row;
  e.SphereCount = spheres;
  return e;
}

// The 80x80 box at (100, 100) puts the boss's centre at (140, 140), where tests expect its spheres
// to start.
Actor& Boss(int slot, int subType, int life) {
  AnimeTable[KindBoss][subType][0][0].FrameVulnerable = 1;
  Actor& b = PlayerFixture::Put(slot, KindBoss, subType, 100.0f, 100.0f, 80.0f, 80.0f);
  b.Life = life;
  return b;
}

// The 16x8 box decides the overlaps below: a weapon at x 150 reaches to 166. Tests that read its
// Life afterwards rely on it starting at 1.
Actor& Weapon(int slot, int subType, float x, float y) {
  return PlayerFixture::Put(slot, KindEffect, subType, x, y, 16.0f, 8.0f);
}

TEST_F(ContactsDamage, DropsGrowWithThePlayerLevel) {
  for (int level : {1, 3}) {
    SetUp();
    PlayerLevel = level;
    Enemy(9, 100.0f, 100.0f, 1, 999, 1);
    // The arguments are damage, slot and drop mode. One sphere carried gives 1 at level 1 and 3 at
    // level 3.
    DamageActor(1, 9, 1);
    EXPECT_EQ(Count(KindEffect, 11, 0), level) << level;
    EXPECT_FLOAT_EQ(ActorPool[8].Left[0], 120.0f);  // from the centre
    EXPECT_FLOAT_EQ(ActorPool[8].Top[0], 120.0f);
  }
  // Drop mode 2 scatters instead; drop mode 0 gives nothing.
  Enemy(40, 100.0f, 100.0f, 1, 999, 2);
  // PlayerLevel is still 3 from the last pass of the loop, and that pass's three spheres are still
  // in the pool.
  DamageActor(5, 40, 2);
  EXPECT_EQ(Count(KindEffect, 11, 1), 4);
  Enemy(41, 100.0f, 100.0f, 1, 999, 2);
  DamageActor(5, 41, 0);
  // Three spheres from the level 3 pass plus the four scattered ones; the defeat with drop mode 0
  // added none.
  EXPECT_EQ(Count(KindEffect, 11), 3 + 4);
}

TEST_F(ContactsDamage, AHurtEnemyDropsNothing) {
  Enemy(9, 0.0f, 0.0f, 10, 999, 5);
  DamageActor(3, 9, 1);
  EXPECT_EQ(ActorPool[9].Life, 7);
  EXPECT_EQ(Count(KindEffect, 11), 0);
}

TEST_F(ContactsDamage, PlacementRowStates) {
  // The last field decides what a defeat writes to Spawned: with 1 the row goes back to 0, with 0
  // it goes to 2, gone for good.
  EnemyPlacement[4] = EnemyRow{1, 1, 3, 1, 0, 0, 0, 1};  // respawns
  EnemyPlacement[5] = EnemyRow{1, 1, 3, 1, 0, 0, 0, 0};
  Enemy(9, 0.0f, 0.0f, 1, 4);
  Enemy(10, 0.0f, 0.0f, 1, 5);
  Enemy(11, 0.0f, 0.0f, 1, 999);
  DamageActor(1, 9, 0);
  DamageActor(1, 10, 0);
  DamageActor(1, 11, 0);
  EXPECT_EQ(EnemyPlacement[4].Spawned, 0);
  EXPECT_EQ(EnemyPlacement[5].Spawned, 2);
}

TEST_F(ContactsDamage, AnyDefeatedActorUpdatesTheRowItNames) {
  // Bosses and effects keep whatever row their slot last held; a defeat updates it all the same.
  // Rows outside the table, and 999 for an enemy not placed from it, are left alone.
  struct Case {
    int kind;
    int row;
    // Spawned starts at 1, so an expected 1 means the row was not touched. EnemyRows as an index
    // is one past the end of the table.
    int expected;  // Spawned of row 6 afterwards
  } cases[] = {{KindEnemy, 6, 2},  {KindBoss, 6, 2},    {KindEffect, 6, 2},
               {KindBoss, 999, 1}, {KindEffect, -1, 1}, {KindEnemy, EnemyRows, 1}};
  for (const Case& c : cases) {
    SetUp();
    EnemyPlacement[6] = EnemyRow{1, 1, 3, 1, 0, 0, 0, 0};
    Actor& a = Put(12, c.kind, 3, 0.0f, 0.0f, 4.0f, 4.0f);
    a.Life = 1;
    a.PlacementRow = c.row;
    // Life falls to 1 - 999 = -998. The row is updated even this far below zero, where the sound
    // test hears nothing for an enemy.
    DamageActor(999, 12, 0);
    EXPECT_EQ(EnemyPlacement[6].Spawned, c.expected) << "kind " << c.kind << " row " << c.row;
  }
}

TEST_F(ContactsDamage, TheLastOfAGroupBringsTheBonus) {
  PlayerLevel = 2;
  for (int r = 0; r < 3; ++r) EnemyPlacement[r] = EnemyRow{1, 1, 3, 1, 0, 0, 7, 0};
  // A group member already at 2 counts as beaten, so only rows 0 and 1 stand between the group and
  // its bonus.
  EnemyPlacement[2].Spawned = 2;  // already gone for good
  Enemy(9, 0.0f, 0.0f, 1, 0, 1);
  Enemy(10, 0.0f, 0.0f, 1, 1, 1);
  DamageActor(1, 9, 1);
  EXPECT_EQ(Count(KindEffect, 11), 2);  // row 1 is still out
  DamageActor(1, 10, 1);
  // Each enemy drops 1 sphere times level 2, which makes 2 + 2. The bonus adds 4 * 2 + 16 = 24,
  // for 28 in all.
  EXPECT_EQ(Count(KindEffect, 11), 2 + 2 + 4 * 2 + 16);
}

TEST_F(ContactsDamage, HitAndDefeatSounds) {
  std::string silence;
  for (int slot = 0; slot < 32; ++slot) silence += " -bgm" + std::to_string(slot);
  struct Case {
    int kind, life, damage;
    std::string heard;
  };
  // The sound follows the Life left, not the damage: 600 - 50 = 550 gives se9, while 550 - 50 =
  // 500 is no longer above 500 and gives se3. From 0 down to -499 it is se4, and from -500 on
  // there is silence.
  const Case cases[] = {
      {KindEnemy, 600, 50, "+se9"},  // still above 500
      {KindEnemy, 550, 50, "+se3"}, {KindEnemy, 10, 9, "+se3"},         {KindEnemy, 10, 10, "+se4"},
      {KindEnemy, 10, 509, "+se4"},  // -499
      {KindEnemy, 10, 510, ""},      // -500: a removal, not a defeat
      {KindEnemy, 1, 999, ""},      {KindBoss, 2, 2, "+se4" + silence},  // a boss's fall stops the
                                                                         // music
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.life) + " - " + std::to_string(c.damage));
    SetUp();
    Actor& a = c.kind == KindBoss ? Boss(8, 3, c.life) : Enemy(9, 0.0f, 0.0f, c.life);
    KitSoundLogClear();
    DamageActor(c.damage, c.kind == KindBoss ? 8 : 9, 0);
    EXPECT_EQ(a.Life, c.life - c.damage);
    EXPECT_EQ(SoundsHeard(), c.heard);
  }
}

TEST_F(ContactsDamage, ABossDefeatClearsTheArea) {
  Boss(8, 3, 2);
  DamageActor(2, 8, 1);
  EXPECT_EQ(ClearKind, 1);
  SetUp();
  Boss(8, 5, 2);
  DamageActor(2, 8, 0);
  // Sub-type 5 gets its own ClearKind, because its defeat leads to the second form instead of the
  // end of the arena.
  EXPECT_EQ(ClearKind, 2);
}

TEST_F(ContactsDamage, AShotHurtsEveryTargetItOverlapsButNotTheHardOnes) {
  PutPlayer().ShotPower = 2;
  Enemy(9, 100.0f, 100.0f, 5);
  Enemy(10, 110.0f, 100.0f, 5);
  Actor& hard = Put(11, KindEnemy, 4, 100.0f, 100.0f, 40.0f, 40.0f);  // not vulnerable
  hard.Life = 5;
  Weapon(20, 0, 120.0f, 110.0f);
  Weapon(21, 11, 120.0f, 110.0f);  // spheres do no harm
  ShotContactPass();
  EXPECT_EQ(ActorPool[9].Life, 3);
  EXPECT_EQ(ActorPool[10].Life, 3);
  EXPECT_EQ(hard.Life, 5);
  // The shot loses one Life for each target it hurts, 1 - 1 - 1 = -1, and reaching 0 on the first
  // does not keep it from the second. The hard enemy costs it nothing.
  EXPECT_EQ(ActorPool[20].Life, -1);
}

TEST_F(ContactsDamage, VulnerabilityIsReadFromFrameZeroOfTheCurrentAnimation) {
  Actor& e = Enemy(9, 100.0f, 100.0f, 5);
  AnimeTable[KindEnemy][3][1][1].FrameVulnerable = 1;  // a later frame does not count
  // Animation 1 is vulnerable in frame 1 only, and the enemy is showing that very frame. Its frame
  // 0 is closed, so the shot passes through unspent.
  e.Anime = 1;
  e.FrameNo = 1;
  Weapon(20, 0, 120.0f, 110.0f);
  ShotContactPass();
  EXPECT_EQ(e.Life, 5);
  EXPECT_EQ(ActorPool[20].Life, 1);
}

TEST_F(ContactsDamage, ABlinkingBossSwallowsShots) {
  PutPlayer();
  Actor& b = Boss(8, 2, 50);
  Weapon(20, 0, 120.0f, 120.0f);
  Weapon(21, 0, 130.0f, 120.0f);
  ShotContactPass();
  // The first shot hurts and starts the blink; the second is used up for nothing.
  EXPECT_EQ(b.Life, 49);
  EXPECT_EQ(b.Invincible, 1);
  EXPECT_EQ(b.BlinkTimer, 100);
  EXPECT_EQ(ActorPool[20].Life, 0);
  EXPECT_EQ(ActorPool[21].Life, 0);
  EXPECT_EQ(Count(KindEffect, 11, 0), 20);
  // 140 is the boss's centre, 100 + 80 / 2, so the spheres burst from the boss and not from the
  // shot.
  EXPECT_FLOAT_EQ(ActorPool[22].Left[0], 140.0f);
}

TEST_F(ContactsDamage, SpecialAttackAndMissileAgainstABoss) {
  Actor& p = PutPlayer();
  p.ShotPower = 3;
  Actor& b = Boss(8, 2, 50);
  b.Invincible = 1;
  Weapon(20, 2, 120.0f, 120.0f);
  ShotContactPass();
  EXPECT_EQ(b.Life, 35);  // five times the shot power, blinking or not
  EXPECT_EQ(ActorPool[20].Life, 0);
  EXPECT_EQ(Count(KindEffect, 11), 0);

  ActorPool[20].Kind = KindFree;  // the next frame frees the spent slash
  // A missile takes 1 Life whatever the ShotPower, here 35 to 34. It is not used up but starts
  // blinking itself, which keeps it from striking on every pass.
  Actor& missile = Weapon(21, 49, 120.0f, 120.0f);
  Weapon(22, 49, 120.0f, 120.0f).Invincible = 1;  // still blinking from its last strike
  ShotContactPass();
  EXPECT_EQ(b.Life, 34);
  EXPECT_EQ(missile.Life, 1);
  EXPECT_EQ(missile.Invincible, 1);
  EXPECT_EQ(missile.BlinkTimer, 175);
  EXPECT_EQ(Count(KindEffect, 11, 0), 20);
}

TEST_F(ContactsDamage, ADefeatedTargetIsNotShotAgainInTheSameFrame) {
  PutPlayer();
  Enemy(9, 100.0f, 100.0f, 1, 999, 1);
  Weapon(20, 0, 120.0f, 110.0f);
  Weapon(21, 0, 120.0f, 110.0f);
  ShotContactPass();
  EXPECT_EQ(ActorPool[9].Life, 0);
  // A target at Life 0 no longer takes part in the pass, so the second shot keeps its Life and the
  // drop is not made twice.
  EXPECT_EQ(ActorPool[21].Life, 1);
  EXPECT_EQ(Count(KindEffect, 11), 1);
}

TEST_F(ContactsDamage, EffectsDieOnBlocksNearTheScreenOnly) {
  Block& wall = BlockTable[0];
  wall = Block{100.0f, 300.0f, 164.0f, 332.0f, 0.0f, 8, 4, 1, 1, 0, 0, 0, 1, 0};
  BlockTable[1] = Block{1390.0f, 300.0f, 1454.0f, 332.0f, 0.0f, 8, 4, 1, 1, 0, 0, 0, 1, 0};
  BlockCount = 2;
  Actor& shot = Weapon(8, 0, 150.0f, 310.0f);
  Actor& far = Weapon(9, 1, 1400.0f, 310.0f);       // the block is too far right to count
  Actor& edge = Weapon(10, 13, 164.0f, 310.0f);     // touching edges do not touch
  Actor& spinner = Weapon(11, 31, 150.0f, 310.0f);  // not one that breaks
  TerrainDestructionPass();
  EXPECT_EQ(shot.Life, -999);
  EXPECT_EQ(far.Life, 1);
  EXPECT_EQ(edge.Life, 1);
  EXPECT_EQ(spinner.Life, 1);

  // Only blocks whose left edge lies strictly between -100 and ScreenW + 100 break shots.
  struct Near {
    float left;
    bool breaks;
  };
  for (const Near& n :
       {Near{-100.0f, false}, Near{-99.0f, true}, Near{1379.0f, true}, Near{1380.0f, false}}) {
    SetUp();
    BlockTable[0] = Block{n.left, 300.0f, n.left + 64.0f, 332.0f, 0.0f, 8, 4, 1, 1, 0, 0, 0, 1, 0};
    BlockCount = 1;
    // The shot lies 10 pixels inside the block in every case, so only the position of the block's
    // left edge decides the result.
    Actor& s = Weapon(8, 0, n.left + 10.0f, 310.0f);
    TerrainDestructionPass();
    EXPECT_EQ(s.Life, n.breaks ? -999 : 1) << "block at " << n.left;
  }
}

TEST_F(ContactsDamage, TheBlockShotStandsANewBlockOnTheOneItHit) {
  BlockTable[0] = Block{};  // an empty record free for the new block
  BlockTable[1] = Block{100.0f, 300.0f, 164.0f, 332.0f, 0.0f, 8, 4, 1, 1, 0, 0, 0, 1, 0};
  BlockCount = 2;
  Weapon(8, 15, 120.0f, 295.0f);
  TerrainDestructionPass();
  const Block& placed = BlockTable[0];
  EXPECT_EQ(placed.Solid, 1);
  EXPECT_EQ(placed.Type, 14);
  // The new block's left edge follows the shot, 2 pixels left of its 120, and not the hit block's
  // 100. Its top is 32 above the hit block's top: 300 - 32 = 268.
  EXPECT_FLOAT_EQ(placed.Left, 118.0f);
  EXPECT_FLOAT_EQ(placed.Top, 268.0f);
}

TEST_F(ContactsDamage, EnemiesBreakUpOrSplitOnBlocks) {
  // One wide block whose top at 300 cuts through all four enemies, which reach from 290 to 310.
  BlockTable[0] = Block{0.0f, 300.0f, 1200.0f, 332.0f, 0.0f, 150, 4, 1, 1, 0, 0, 0, 1, 0};
  BlockCount = 1;
  Frame(KindEnemy, 13, 0, 20, 20, 0, 0, 3);
  Frame(KindEnemy, 18, 0, 20, 20, 0, 0, 3);
  Frame(KindEnemy, 25, 0, 20, 20, 0, 0, 3);
  Frame(KindEnemy, 14, 0, 10, 10, 0, 0, 1);
  Frame(KindEnemy, 3, 0, 20, 20, 0, 0, 3);
  LoopIndex = 0;
  SpawnActor(8, KindEnemy, 100.0f, 290.0f, 13, 0, 0, 0, 0);
  SpawnActor(8, KindEnemy, 300.0f, 290.0f, 18, 0, 0, 0, 0);
  SpawnActor(8, KindEnemy, 500.0f, 290.0f, 25, 0, 0, 0, 0);
  SpawnActor(8, KindEnemy, 700.0f, 290.0f, 3, 0, 0, 0, 0);  // an ordinary walker stays
  TerrainDestructionPass();
  // Breaking up takes 300 from the Life of 3 that the enemy got from its table row.
  EXPECT_EQ(ActorPool[8].Life, 3 - 300);
  EXPECT_EQ(ActorPool[9].Life, 3 - 300);
  EXPECT_EQ(ActorPool[10].Life, 3 - 300);
  EXPECT_EQ(ActorPool[11].Life, 3);
  EXPECT_EQ(Count(KindEnemy, 14), 5);
  EXPECT_EQ(Count(KindEnemy, 26), 1);
  EXPECT_EQ(Count(KindEffect, 19, 0) + Count(KindEffect, 19, 1) + Count(KindEffect, 19, 2), 3);
  // The bits fill the first free slots after the four enemies, 12 to 16. They scatter around (110,
  // 300), the centre of the 20x20 enemy spawned at (100, 290).
  for (int s = 12; s < 17; ++s) {
    const Actor& bit = ActorPool[s];
    ASSERT_EQ(bit.SubType, 14);
    EXPECT_LE(std::abs(bit.Left[0] - 110.0f), 32.0f);
    EXPECT_LE(std::abs(bit.Top[0] - 300.0f), 16.0f);
  }
  EXPECT_EQ(Count(KindEffect, 11), 0);  // breaking up drops nothing
}

TEST_F(ContactsDamage, TheCollectorGathersIntroSpheres) {
  Put(0, KindEffect, 48, 500.0f, 300.0f, 64.0f, 64.0f).SphereCount = 18;
  Weapon(8, 11, 520.0f, 320.0f);
  Weapon(9, 11, 900.0f, 320.0f);
  Weapon(10, 11, 540.0f, 330.0f);
  SphereCollectionPass();
  // The spheres at x 520 and 540 lie inside the collector's box, 500 to 564, and the one at 900
  // does not: 18 + 2 = 20. A gathered sphere loses 999 Life, 1 - 999 = -998.
  EXPECT_EQ(ActorPool[0].SphereCount, 20);
  EXPECT_EQ(ActorPool[8].Life, -998);
  EXPECT_EQ(ActorPool[9].Life, 1);
  // Once the player stands in slot 0 the collection stops.
  PutPlayer(500.0f, 300.0f).SphereCount = 0;
  SphereCollectionPass();
  EXPECT_EQ(ActorPool[0].SphereCount, 0);
}

}  // namespace
