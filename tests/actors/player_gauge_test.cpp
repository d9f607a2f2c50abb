#include <climits>

#include "actors/player_fixture.h"
#include "data/table_files.h"
#include "support/sound_log.h"

namespace {

using PlayerGauge = PlayerFixture;

// Groups of 10, 20, 30 and 40 spheres, as the default slot set-up equips four groups.
void FourGroups() {
  PlayerFixture::Gauge({10, 20, 30, 40});
}

TEST_F(PlayerGauge, CursorAndCostFollowTheSpheresHeld) {
  FourGroups();
  Actor& p = PutPlayer();
  UpdateGauge();
  EXPECT_EQ(GaugeTotal, 100);
  struct Case {
    int spheres, cursor, cost;
  };
  const Case cases[] = {
      {5, -1, 0},  {10, 0, 10}, {29, 0, 10},   {30, 1, 30}, {59, 1, 30},
      {99, 2, 60}, {1, -1, 0},  {100, 3, 100}, {0, -1, 0},
  };
  for (const Case& c : cases) {
    p.SphereCount = c.spheres;
    UpdateGauge();
    EXPECT_EQ(SlotCursor, c.cursor) << c.spheres;
    EXPECT_EQ(SlotCost, c.cost) << c.spheres;
  }
}

TEST_F(PlayerGauge, TheCursorChimesOnlyWhenItClimbsOntoAGroupThatCanBeInstalled) {
  FourGroups();
  SlotTable[1][0][0].Usable = 0;  // group 1 cannot be installed at its first level
  Actor& p = PutPlayer();
  p.SphereCount = 5;
  UpdateGauge();
  ASSERT_EQ(SlotCursor, -1);
  struct Step {
    int spheres, cursor;
    const char* heard;
  };
  const Step steps[] = {
      {15, 0, "+se5 +se5"},  // up onto group 0
      {16, 0, ""},           // staying on it
      {35, 1, ""},           // up onto a group that cannot be installed
      {65, 2, "+se5 +se5"},  // up again
      {12, 0, ""},           // down, as after spending
      {99, 2, "+se5 +se5"},  // up by two groups at once
      {100, 3, ""},          // a full gauge offers its last group without a chime
      {0, -1, ""},
  };
  for (const Step& step : steps) {
    KitSoundLogClear();
    p.SphereCount = step.spheres;
    UpdateGauge();
    EXPECT_EQ(SlotCursor, step.cursor) << step.spheres;
    EXPECT_EQ(SoundsHeard(), step.heard) << step.spheres;
  }
}

TEST_F(PlayerGauge, MoreThanTheWholeGaugeKeepsThePreviousOffer) {
  FourGroups();
  Actor& p = PutPlayer();
  p.SphereCount = 40;
  UpdateGauge();
  ASSERT_EQ(SlotCursor, 1);
  p.SphereCount = 125;  // a large sphere can overfill the gauge
  UpdateGauge();
  EXPECT_EQ(SlotCursor, 1);
  EXPECT_EQ(SlotCost, 30);
}

TEST_F(PlayerGauge, AFullGaugeOffersTheLastGroupFromItsFirstSlot) {
  FourGroups();
  // The last group's first slot is locked at its level; the flag comes from slot 0 even though
  // slot 2 is the equipped one.
  SlotTable[3][0][0].Equipped = 0;
  SlotTable[3][2][0].Equipped = 1;
  SlotTable[3][2][0].CellWidth = 40;
  SlotTable[3][2][0].Usable = 1;
  SlotTable[3][0][0].Usable = 0;
  Actor& p = PutPlayer();
  UpdateGauge();
  p.SphereCount = 100;
  UpdateGauge();
  EXPECT_EQ(SlotCursor, 3);
  EXPECT_EQ(SlotCost, 100);
  EXPECT_EQ(SlotInstallable, 0);
}

TEST_F(PlayerGauge, CostsFollowInstalledLevelsAndAGapEndsTheGauge) {
  FourGroups();
  SlotTable[1][0][1].CellWidth = 50;  // the second jump costs more
  SlotLevel[1] = 1;
  SlotTable[2][0][0].Equipped = 0;  // group 2 empty: the gauge ends after group 1
  Actor& p = PutPlayer();
  p.SphereCount = 55;
  UpdateGauge();
  EXPECT_EQ(SlotCursor, 0);
  EXPECT_EQ(SlotCost, 10);
  // Groups beyond the gap still count towards the whole gauge.
  EXPECT_EQ(GaugeTotal, 10 + 50 + 40);
  p.SphereCount = 60;  // beyond the gap: no group matches, nothing changes
  UpdateGauge();
  EXPECT_EQ(SlotCursor, 0);
}

TEST_F(PlayerGauge, InstallableFollowsTheLevelOfTheOfferedGroup) {
  FourGroups();
  SlotTable[0][0][1].Usable = 0;  // the second speed level waits for a key
  Actor& p = PutPlayer();
  p.SphereCount = 12;
  UpdateGauge();
  EXPECT_EQ(SlotInstallable, 1);
  SlotLevel[0] = 1;
  UpdateGauge();
  EXPECT_EQ(SlotInstallable, 0);
}

TEST_F(PlayerGauge, AnEmptyGaugeShowsItsSignOverALivingPlayer) {
  FourGroups();
  Actor& p = PutPlayer(300.0f, 200.0f);
  UpdateGauge();
  ASSERT_EQ(Count(KindSystemEffect, 2), 1);
  EXPECT_FLOAT_EQ(ActorPool[8].Left[0], 260.0f);
  EXPECT_FLOAT_EQ(ActorPool[8].Top[0], 170.0f);
  p.Life = 0;
  UpdateGauge();
  p.Life = 1;
  p.Kind = KindEffect;  // the intro collector gets no sign
  UpdateGauge();
  EXPECT_EQ(Count(KindSystemEffect, 2), 1);
}

using DamagedSlotTable = PlayerFixture;

TEST_F(DamagedSlotTable, HugeCellWidthsNeitherOverflowNorMoveTheCursor) {
  // Two groups as wide as an int allows, between two groups of 10 spheres.
  dir_.Write("img/slotsetting/Slot/Slot.csv",
             "group,slot,level,cost,name,\n\n0,0,0,10,SPEED,\n1,0,0,2147483647,JUMP,\n"
             "2,0,0,2147483647,SHOT,\n3,0,0,10,POWER,\n");
  LoadSlotTable();
  for (int g = 0; g < 4; ++g) SlotTable[g][0][0].Equipped = 1;
  Actor& p = PutPlayer();
  p.SphereCount = 20;
  UpdateGauge();
  EXPECT_EQ(SlotCursor, 0) << "20 spheres cover the first group and end inside the second";
  EXPECT_EQ(SlotCost, 10);
  EXPECT_EQ(GaugeTotal, INT_MAX) << "the whole gauge is more than an int holds";
}

}  // namespace
