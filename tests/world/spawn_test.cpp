/*
 * Checks how actors, the player and installed blocks get their slots and starting values, and how
 * system effects then run. A test prepares frames, placement rows and globals, calls SpawnActor,
 * SpawnPlayer or InstallBlock, and finds the result through SpawnedSlot. LoopIndex is a hidden
 * input: it gives spawns their placement row or volley number, and tells UpdateSystemEffect which
 * slot to work on. It therefore has to be set before such calls.
 */
#include "world/spawn.h"

#include <cmath>

#include "actors/system_effects.h"
#include "data/save_data.h"
#include "support/sound_log.h"
#include "world/world_fixture.h"

namespace {

using SpawnTest = WorldTest;

// Takes both ends inclusive. Any kind other than KindFree makes a slot count as taken.
void FillSlots(int from, int to) {
  for (int s = from; s <= to; ++s) ActorPool[s].Kind = KindItem;
}

TEST_F(SpawnTest, ActorTakesItsBoxAndSpeedFromFrameZeroOfItsAnimation) {
  Frame(KindEnemy, 3, 2, 30, 40, 5, -7, 9, 1.5f);
  LoopIndex = 0;
  // After the position come sub-type, animation and facing. The last two arguments are extras
  // whose use depends on the kind and sub-type.
  SpawnActor(8, KindEnemy, 100.0f, 50.0f, 3, 2, 1, 0, 0);
  ASSERT_EQ(SpawnedSlot, 8);
  const Actor& a = ActorPool[8];
  EXPECT_EQ(a.Anime, 2);
  EXPECT_FLOAT_EQ(a.Right[0], 130.0f);
  EXPECT_FLOAT_EQ(a.Bottom[0], 90.0f);
  EXPECT_FLOAT_EQ(a.CenterX[0], 115.0f);
  EXPECT_FLOAT_EQ(a.CenterY[0], 70.0f);
  EXPECT_EQ(a.Speed, 5);
  EXPECT_EQ(a.SpeedY, -7);
  EXPECT_FLOAT_EQ(a.VelX, -5.0f);  // facing right: a non-player moves by minus VelX
  EXPECT_FLOAT_EQ(a.VelY, -7.0f);
  EXPECT_FLOAT_EQ(a.Gravity, 1.5f);
  EXPECT_EQ(a.Life, 9);
  EXPECT_EQ(a.JumpCount, 1);
}

// Facing is used as a number: 2 × (1 - 2 × 2000000000) is about -8.0e9. That is past a 32-bit int,
// so the speed must be worked out in floating point.
TEST_F(SpawnTest, AnyFacingFromALayoutFileGivesASpeed) {
  Frame(KindEnemy, 3, 0, 10, 10, 2);
  SpawnActor(8, KindEnemy, 0.0f, 0.0f, 3, 0, 2000000000, 0, 0);
  EXPECT_FLOAT_EQ(ActorPool[8].VelX, -8.0e9f);
}

TEST_F(SpawnTest, ActorSpawnsNeverUsePlayerSlotsAndAFullPoolChangesNothing) {
  FillSlots(8, 510);
  SpawnActor(8, KindEffect, 1.0f, 2.0f, 3, 0, 0, 0, 0);
  EXPECT_EQ(SpawnedSlot, 511);
  EXPECT_EQ(ActorPool[511].Kind, KindEffect);
  EXPECT_EQ(ActorPool[0].Kind, KindFree);

  // Static keeps a copy of the whole pool off the stack.
  static Actor before[ActorSlots];
  std::memcpy(before, ActorPool, sizeof before);
  SpawnActor(8, KindEffect, 1.0f, 2.0f, 3, 0, 0, 0, 0);
  EmitEffect(3, 1.0f, 2.0f, 0, 0);
  // 512 is one past the last slot: callers must check SpawnedSlot before using it as an index.
  EXPECT_EQ(SpawnedSlot, 512);
  EXPECT_EQ(std::memcmp(before, ActorPool, sizeof before), 0);
}

TEST_F(SpawnTest, PlayerSpawnerReportsAFullSetOfPlayerSlotsOncePerCall) {
  FillSlots(0, 7);
  SpawnPlayer(0, KindPlayer, 0.0f, 0.0f, 1, -1);
  EXPECT_EQ(SpawnedSlot, 8);
  EXPECT_EQ(DebugLinesWith("生成オーバー"), 1);
  SpawnPlayer(0, KindPlayer, 0.0f, 0.0f, 1, -1);
  EXPECT_EQ(KitDebugLine(0), std::string("生成オーバー生成オーバー"));
  EXPECT_EQ(ActorPool[8].Kind, KindFree);
}

TEST_F(SpawnTest, PlayerStartsInTheAirWithLifeFromTheOptions) {
  Frame(KindPlayer, 0, 0, 32, 48, 4, 0, 99);
  SaveData.PlayerLife = 2;
  // The last argument -1 asks for a free player slot; 0 or more names the slot to overwrite.
  SpawnPlayer(0, KindPlayer, 200.0f, 300.0f, 1, -1);
  const Actor& p = ActorPool[0];
  EXPECT_EQ(p.Action, 8);
  EXPECT_EQ(p.JumpCount, 1);
  EXPECT_EQ(p.SpeedY, 10);
  // 2 × 2 + 3 = 7 from the option; the frame's life of 99 is not used.
  EXPECT_EQ(p.Life, 7);
  EXPECT_EQ(p.SphereCount, 20);
  EXPECT_EQ(p.MaxJumps, 1);
  EXPECT_EQ(p.ShotPower, 1);
  EXPECT_FLOAT_EQ(p.VelX, -4.0f);  // the spawn's rule for every kind; the controls set it anew

  // Through the gate the power-ups stay: speed keeps its installed level.
  Erea = 5;
  CarryOver = 1;
  SlotLevel[0] = 2;
  SpawnPlayer(0, KindPlayer, 200.0f, 300.0f, 1, -1);
  EXPECT_EQ(SpawnedSlot, 1);  // slot 0 is taken
  // The frame's speed 4 plus the installed level 2.
  EXPECT_EQ(ActorPool[1].Speed, 6);
  // ResetStageForTest does not touch SaveData, so the test puts the option back itself.
  SaveData.PlayerLife = 0;
}

TEST_F(SpawnTest, ADamagedLifeOptionStartsHerWithTheNearestLifeThereIs) {
  // Life is option × 2 + 3 for the options 0..2; a stored value outside them counts as the
  // nearest option.
  Frame(KindPlayer, 0, 0, 32, 48, 4, 0, 99);
  const struct {
    int stored;
    int life;
  } cases[] = {{9, 7}, {3, 7}, {2, 7}, {1, 5}, {0, 3}, {-1, 3}};
  for (const auto& c : cases) {
    // Frees slot 0, so that each case spawns there again and the check reads the new player.
    ActorPool[0] = Actor{};
    SaveData.PlayerLife = c.stored;
    SpawnPlayer(0, KindPlayer, 200.0f, 300.0f, 1, -1);
    EXPECT_EQ(ActorPool[0].Life, c.life) << "stored option " << c.stored;
  }
  SaveData.PlayerLife = 0;
}

// The named slot belongs to the collector, whose motion she takes over. A spawn into a free slot
// would have set VelX to -4 from the frame.
TEST_F(SpawnTest, PlayerSpawnIntoAGivenSlotKeepsItsVelocities) {
  Frame(KindPlayer, 0, 0, 32, 48, 4);
  Actor& collector = Put(0, KindEffect, 48, 0, 0, 10, 10);
  collector.VelX = 1.5f;
  collector.VelY = -2.5f;
  SpawnPlayer(0, KindPlayer, 562.0f, 320.0f, 1, 0);
  EXPECT_EQ(ActorPool[0].Kind, KindPlayer);
  EXPECT_FLOAT_EQ(ActorPool[0].VelX, 1.5f);
  EXPECT_FLOAT_EQ(ActorPool[0].VelY, -2.5f);
}

// Sub-types with a fixed drop get row 999; the others take drop and row from the placement row in
// LoopIndex, here 40. The area can decide as well: sub-type 9 drops 1 in area 5 but 6 in area 0,
// and sub-type 5 drops 1 in area 2 but 6 in area 1.
TEST_F(SpawnTest, EnemyDropsComeFromItsSubTypeOrItsPlacementRow) {
  EnemyPlacement[40].SphereCount = 6;
  struct Case {
    int erea;
    int subType;
    int spheres;
    int row;
  } cases[] = {
      {0, 14, 1, 999}, {0, 38, 1, 999}, {0, 18, 10, 999}, {0, 28, 10, 999}, {5, 9, 1, 999},
      {0, 9, 6, 40},   {0, 7, 6, 40},   {2, 5, 1, 999},   {1, 5, 6, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subType);
    std::memset(ActorPool, 0, sizeof ActorPool);
    Erea = c.erea;
    LoopIndex = 40;
    SpawnActor(8, KindEnemy, 0.0f, 0.0f, c.subType, 0, 0, 7, 0);
    EXPECT_EQ(ActorPool[8].SphereCount, c.spheres);
    EXPECT_EQ(ActorPool[8].PlacementRow, c.row);
  }
  // The last case was sub-type 5, which ignores the 7 it was given; sub-type 28 stores it as its
  // link.
  EXPECT_EQ(ActorPool[8].LinkSlot, 0);
  SpawnActor(8, KindEnemy, 0.0f, 0.0f, 28, 0, 0, 7, 0);
  EXPECT_EQ(ActorPool[SpawnedSlot].LinkSlot, 7);
}

TEST_F(SpawnTest, SiblingCountIncludesTheNewcomer) {
  Put(20, KindEffect, 57, 0, 0, 1, 1);  // the count looks at sub-types only
  SpawnActor(8, KindEnemy, 0.0f, 0.0f, 57, 0, 0, 0, 0);
  SpawnActor(8, KindEnemy, 0.0f, 0.0f, 57, 0, 0, 0, 0);
  // The effect in slot 20 and the newcomer make 2. The second spawn gets 3, while the first keeps
  // its 2: earlier siblings are not updated.
  EXPECT_EQ(ActorPool[8].SiblingCount, 2);
  EXPECT_EQ(ActorPool[9].SiblingCount, 3);
}

// LoopIndex is the shot's number. Numbers 1 to 4 go up and down in pairs, -2 and 2, then -4 and 4;
// number 5 is past the fan and flies like number 0.
TEST_F(SpawnTest, ShotsOfAVolleyFanOutByTheirNumber) {
  Frame(KindEffect, 0, 0, 8, 8, 10, 1);
  const float expected[] = {1.0f, -2.0f, 2.0f, -4.0f, 4.0f, 1.0f};
  for (int k = 0; k < 6; ++k) {
    LoopIndex = k;
    SpawnActor(8, KindEffect, 0.0f, 0.0f, 0, 0, 1, 0, 0);
    EXPECT_FLOAT_EQ(ActorPool[SpawnedSlot].VelY, expected[k]) << "shot " << k;
    // The frame has no life, yet a shot starts with 1.
    EXPECT_EQ(ActorPool[SpawnedSlot].Life, 1);
  }
}

// Speeds are random, so the largest of 1000 spawns per animation is held against the bounds. The
// lower checks catch a range that has become too narrow.
TEST_F(SpawnTest, SphereSpeedsStayWithinTheirBoundsByAnimation) {
  float maxY[2] = {0, 0}, maxX[2] = {0, 0};
  for (int i = 0; i < 2000; ++i) {
    int anime = i % 2;
    SpawnActor(8, KindEffect, 0.0f, 0.0f, 11, anime, 0, 0, 0);
    ASSERT_EQ(SpawnedSlot, 8);
    maxY[anime] = std::fmax(maxY[anime], std::fabs(ActorPool[8].VelY));
    maxX[anime] = std::fmax(maxX[anime], std::fabs(ActorPool[8].VelX));
    EXPECT_EQ(ActorPool[8].JumpCount, 1);
    // Frees the slot, or the next spawn would land in slot 9 and the assertion above would stop
    // the test.
    ActorPool[8].Kind = KindFree;
  }
  EXPECT_LE(maxY[0], 20.0f);
  EXPECT_LE(maxX[0], 15.0f);
  EXPECT_GT(maxY[0], 15.0f);  // the wide range is really used
  EXPECT_LE(maxY[1], 4.0f);
  EXPECT_LE(maxX[1], 6.0f);
  EXPECT_GT(maxX[1], 4.0f);
}

TEST_F(SpawnTest, SpecialAttackStandsAtThePlayersSide) {
  Frame(KindEffect, 2, 0, 100, 20);
  // Gives frame 1 a width of its own, so the last check can tell which frame the box was taken
  // from.
  AnimeTable[KindEffect][2][0][1].FrameWidth = 160;
  Actor& p = Put(0, KindPlayer, 0, 300, 200, 40, 40);  // centre x 320
  p.Facing = 0;
  SpawnActor(8, KindEffect, 0.0f, 0.0f, 2, 0, 0, 0, 0);
  // The player's facing decides, not the argument, which is 0 throughout. Facing 0 puts the box
  // left of her centre: 320 - 100 = 220.
  EXPECT_FLOAT_EQ(ActorPool[8].Left[0], 220.0f);
  EXPECT_FLOAT_EQ(ActorPool[8].Right[0], 320.0f);
  p.Facing = 1;
  SpawnActor(8, KindEffect, 0.0f, 0.0f, 2, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(ActorPool[9].Left[0], 320.0f);
  SpawnActor(8, KindEffect, 0.0f, 0.0f, 2, 1, 0, 0, 0);
  // Animation 1 starts at 220 although she still faces 1, and is 160 wide: 220 + 160 = 380.
  EXPECT_FLOAT_EQ(ActorPool[10].Left[0], 220.0f);
  EXPECT_FLOAT_EQ(ActorPool[10].Right[0], 380.0f);
}

TEST_F(SpawnTest, KindExtrasForItemsSystemEffectsAndTheReveal) {
  // Nothing is freed in between, so the five spawns take slots 8 to 12 in order. Items remember
  // LoopIndex as their owner, and sub-type 50 records its own slot in RevealSlot.
  LoopIndex = 17;
  SpawnActor(8, KindItem, 0.0f, 0.0f, 0, 0, 0, 5, 0);
  SpawnActor(8, KindItem, 0.0f, 0.0f, 1, 0, 0, 5, 0);
  SpawnActor(8, KindSystemEffect, 0.0f, 0.0f, 0, 0, 0, 4, 0);
  SpawnActor(8, KindEffect, 0.0f, 0.0f, 1, 0, 0, 0, 33);
  SpawnActor(8, KindEffect, 0.0f, 0.0f, 50, 0, 0, 0, 0);
  EXPECT_EQ(ActorPool[8].OwnerSlot, 17);
  EXPECT_EQ(ActorPool[8].Param, 0);  // a key holder takes no parameter
  EXPECT_EQ(ActorPool[9].Param, 5);
  EXPECT_EQ(ActorPool[10].Param, 4);
  EXPECT_EQ(ActorPool[10].Life, 1);
  EXPECT_EQ(ActorPool[11].Param2, 33);
  EXPECT_EQ(RevealSlot, 12);
}

// With four records in use, only record 2 is both invisible and not solid, so the block goes
// there. It measures 32 × 32: 50 + 32 = 82 and 60 + 32 = 92.
TEST_F(SpawnTest, InstallBlockReusesOnlyEmptyRecordsBelowTheCount) {
  Wall(0, 0, 0, 8, 8);
  BlockTable[1].Solid = 1;  // invisible but solid: not empty
  Wall(3, 0, 0, 8, 8);
  InstallBlock(50.0f, 60.0f);
  ASSERT_EQ(SpawnedSlot, 2);
  const Block& k = BlockTable[2];
  EXPECT_EQ(k.Type, 14);
  EXPECT_EQ(k.Visible, 1);
  EXPECT_EQ(k.Solid, 1);
  EXPECT_EQ(k.Installed, 1);
  EXPECT_FLOAT_EQ(k.Right, 82.0f);
  EXPECT_FLOAT_EQ(k.Bottom, 92.0f);

  InstallBlock(0.0f, 0.0f);
  // Equal to BlockCount, which means no record was free; nothing is written at that index.
  EXPECT_EQ(SpawnedSlot, 4);  // the table never grows
  EXPECT_EQ(BlockCount, 4);
  EXPECT_EQ(BlockTable[4].Visible, 0);
}

TEST_F(SpawnTest, KeyDisplayFliesToItsGaugeCellAndUnlocksALevel) {
  // By key number: the cell it flies to (an x offset from HudX) and the group whose first locked
  // level it opens, above the group's first level (level 0 for key 9, which brings group 4 in).
  struct Key {
    int param, targetX, group, firstLevel, lastLevel;
  };
  const Key keys[] = {
      {0, 35, 0, 1, 6},  {1, 35, 0, 1, 6},  {2, 105, 1, 1, 4}, {3, 105, 1, 1, 4},
      {4, 175, 2, 1, 4}, {5, 175, 2, 1, 4}, {6, 175, 2, 1, 4}, {7, 245, 3, 1, 4},
      {8, 245, 3, 1, 4}, {9, 315, 4, 0, 0}, {10, 0, -1, 0, 0}, {-1, 0, -1, 0, 0},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE("key " + std::to_string(k.param));
    // Run again by hand, since one test goes through all the keys and each must start with closed
    // levels.
    SetUp();
    Frame(KindSystemEffect, 0, 2, 20, 20);
    // With the first level open, the key has to open the next one: key 2 finds level 1 of group 1
    // open and opens level 2.
    if (k.group >= 0) SlotTable[k.group][0][k.firstLevel].Usable = 1;  // one level already open
    Actor& key = Put(8, KindSystemEffect, 0, 300, 400, 20, 20);
    key.Anime = 2;
    key.Timer = 1;
    key.Param = k.param;
    LoopIndex = 8;
    UpdateSystemEffect();
    // Numbers outside 0 to 9 have no cell: the key gets no speed, but the arrival below still
    // plays the sound and shows the flash.
    if (k.group < 0) {
      EXPECT_EQ(key.VelX, 0.0f) << "no turn";
      EXPECT_EQ(key.VelY, 0.0f);
    } else {
      // Aimed from its centre (310, 410) at the cell; a non-player moves by minus VelX.
      double angle = std::atan2(694.0 - 410.0, 20.0 + k.targetX - 310.0);
      // Key 0 aims at (55, 694) from (310, 410), so dx is -255 and dy 284. At speed 10 that gives
      // VelX 6.68 and VelY 7.44.
      EXPECT_NEAR(key.VelX, -std::cos(angle) * 10, 1e-4);
      EXPECT_NEAR(key.VelY, std::sin(angle) * 10, 1e-4);
    }

    key.Timer = 2;
    // One pixel below HudY (694) counts as arrived.
    key.CenterY[0] = 695.0f;
    KitSoundLogClear();
    UpdateSystemEffect();
    EXPECT_EQ(key.Life, 0);
    EXPECT_EQ(SoundsHeard(), "+se16");
    EXPECT_EQ(ActorPool[9].Kind, KindSystemEffect);  // the flash at the gauge
    EXPECT_EQ(ActorPool[9].SubType, 1);
    EXPECT_FLOAT_EQ(ActorPool[9].Left[0], 286.0f);
    EXPECT_FLOAT_EQ(ActorPool[9].Top[0], 654.0f);
    // Goes through all groups and levels, so a level opened in the wrong place fails too.
    for (int g = 0; g < GaugeGroups; ++g) {
      for (int level = 0; level < SlotLevels; ++level) {
        const int open = SlotTable[g][0][level].Usable;
        int expected = 0;
        if (g == k.group && k.group == 4) {
          expected = level == 0 ? 1 : 0;
          EXPECT_EQ(SlotTable[4][0][0].Equipped, 1);
        } else if (g == k.group) {
          expected = level == k.firstLevel || level == k.firstLevel + 1 ? 1 : 0;
        }
        EXPECT_EQ(open, expected) << "group " << g << " level " << level;
      }
    }
  }
}

TEST_F(SpawnTest, AKeyOpensNoLevelBeyondItsGroupsLast) {
  struct Key {
    int param, group, lastLevel;
  };
  for (const Key& k : {Key{0, 0, 6}, Key{2, 1, 4}, Key{8, 3, 4}}) {
    SCOPED_TRACE("key " + std::to_string(k.param));
    SetUp();
    for (int level = 1; level <= k.lastLevel; ++level) SlotTable[k.group][0][level].Usable = 1;
    // The centre starts at 710, already past the gauge's 694, so the first update is the arrival.
    Actor& key = Put(8, KindSystemEffect, 0, 300, 700, 20, 20);
    key.Param = k.param;
    LoopIndex = 8;
    UpdateSystemEffect();
    EXPECT_EQ(key.Life, 0);
    // Levels past the group's last must stay closed even when all the real ones are open.
    for (int level = k.lastLevel + 1; level < SlotLevels; ++level)
      EXPECT_EQ(SlotTable[k.group][0][level].Usable, 0) << level;
  }
}

// The timer is set by hand to either side of the first limit: at 90 the key still waits, at 91 it
// turns to animation 1. There a timer of 49 turns it to animation 2, which aims within the same
// update.
TEST_F(SpawnTest, KeyDisplayWaitsThenShrinksThenAims) {
  Actor& key = Put(8, KindSystemEffect, 0, 300, 400, 20, 20);
  key.Param = 9;
  LoopIndex = 8;
  key.Timer = 90;
  UpdateSystemEffect();
  EXPECT_EQ(key.Anime, 0);
  key.Timer = 91;
  UpdateSystemEffect();
  EXPECT_EQ(key.Anime, 1);
  EXPECT_FLOAT_EQ(key.VelX, 0.0f);
  key.Timer = 49;
  UpdateSystemEffect();
  EXPECT_EQ(key.Anime, 2);
  EXPECT_NE(key.VelY, 0.0f);  // aimed in the frame it turned
  key.CenterY[0] = 700.0f;
  UpdateSystemEffect();
  EXPECT_EQ(SlotTable[4][0][0].Equipped, 1);  // the barrier's group comes into the gauge
  EXPECT_EQ(SlotTable[4][0][0].Usable, 1);
}

TEST_F(SpawnTest, FlashAndEmptyGaugeSignLeaveWhenTheirTimeComes) {
  Actor& flash = Put(8, KindSystemEffect, 1, 0, 0, 4, 4);
  Actor& sign = Put(9, KindSystemEffect, 2, 0, 0, 4, 4);
  Actor& p = Put(0, KindPlayer, 0, 100, 200, 30, 40);
  // The flash stays at 39 and leaves at 40.
  flash.Timer = 39;
  LoopIndex = 8;
  UpdateSystemEffect();
  EXPECT_EQ(flash.Life, 1);
  flash.Timer = 40;
  UpdateSystemEffect();
  EXPECT_EQ(flash.Life, 0);

  LoopIndex = 9;
  UpdateSystemEffect();
  // The sign keeps 40 px left of and 30 px above the player's corner: 100 - 40 and 200 - 30.
  EXPECT_FLOAT_EQ(sign.Left[0], 60.0f);
  EXPECT_FLOAT_EQ(sign.Top[0], 170.0f);
  EXPECT_FLOAT_EQ(sign.Right[0], 4.0f);  // only the top-left corner follows
  EXPECT_EQ(sign.Life, 1);
  // One sphere is enough to end the sign, whatever its timer says.
  p.SphereCount = 1;
  UpdateSystemEffect();
  EXPECT_EQ(sign.Life, 0);
}

}  // namespace
