/*
 * Checks how layout files fill the stage's tables and how a stage is set up. The layout tests
 * write small CSV files through dir_, call LoadStageFile with 0 for blocks, 1 for enemies or 2 for
 * items, and read the global tables back. The set-up tests fill globals such as Erea, Checkpoint
 * and CarryOver, call SetUpStage, and look at the scroll, the limits, the actor slots and the
 * sounds. Input and result both pass through globals, so what is set before a call matters as much
 * as the files do.
 */
#include "stage/stage_setup.h"

#include "core/game.h"
#include "support/sound_log.h"
#include "world/placements.h"
#include "world/world_fixture.h"

namespace {

// Three heading lines; the first row after them lands in record 0.
constexpr const char* Header = "h1\nh2\nh3\n";

class StageLayoutTest : public WorldTest {
 protected:
  void SetUp() override {
    // The base goes first: a stage reset zeroes BlockAnimeTable and would wipe the two flags if it
    // came later.
    WorldTest::SetUp();
    BlockAnimeTable[1][0].Solid = 1;
    BlockAnimeTable[14][0].Solid = 1;
  }
};

// Positions lose the scroll and sizes count in steps of 8 px: the first row gives Left 300 - 100 =
// 200, Right 200 + 4 × 8 = 232 and Bottom 400 + 2 × 8 = 416.
TEST_F(StageLayoutTest, BlockFileRowsBecomeTerrainShiftedByTheScroll) {
  ScrollX = 100.0f;
  BlockCount = 8192;
  dir_.Write("img/block/BlockPosition00.csv", std::string(Header) +
                                                  "300,400,1,4,2,0,0,0,3,0\n"
                                                  "/ a comment leaves a row empty\n"
                                                  "0,0,14,4,4,0,0,0,0,0\n"
                                                  "200,50,2,1,1,0,0,0,0,0\n");
  LoadStageFile(0);
  const Block& k = BlockTable[0];
  EXPECT_FLOAT_EQ(k.Left, 200.0f);
  EXPECT_FLOAT_EQ(k.Top, 400.0f);
  EXPECT_FLOAT_EQ(k.Right, 232.0f);
  EXPECT_FLOAT_EQ(k.Bottom, 416.0f);
  EXPECT_FLOAT_EQ(k.MoveSpeed, 3.0f);
  EXPECT_EQ(k.Visible, 1);
  EXPECT_EQ(k.Solid, 1);
  EXPECT_EQ(BlockTable[1].Visible, 0);  // the comment's row
  EXPECT_EQ(BlockTable[1].Solid, 0);
  // Written 0,0 but stored at -ScrollX: a real block, and an installed one.
  EXPECT_FLOAT_EQ(BlockTable[2].Left, -100.0f);
  EXPECT_EQ(BlockTable[2].Visible, 1);
  EXPECT_EQ(BlockTable[2].Installed, 1);
  EXPECT_EQ(BlockTable[3].Solid, 0);  // type 2 is not solid in the block table
  // Record 3 is the last with a left edge other than 0, so the count comes down from 8192 to 3 +
  // 1.
  EXPECT_EQ(BlockCount, 4);
}

// With no scroll a written 0 stays 0, so the two rows after the first have no left edge and fall
// outside the count: 0 + 1 = 1.
TEST_F(StageLayoutTest, BlockCountEndsAfterTheLastRowWithALeftEdge) {
  BlockCount = 50;
  // The last row breaks off after three values and has no line end; the loader has to cope with
  // both.
  dir_.Write("img/block/BlockPosition00.csv",
             std::string(Header) + "8,8,1,1,1,0,0,0,0,0\n0,0,1,1,1,0,0,0,0,0\n0,5,1");
  LoadStageFile(0);
  EXPECT_EQ(BlockCount, 1);

  // No row with a left edge: the count stays where it was, plus one.
  BlockCount = 50;
  dir_.Write("img/block/BlockPosition00.csv", std::string(Header) + "0,8,1,1,1,0,0,0,0,0\n");
  LoadStageFile(0);
  EXPECT_EQ(BlockCount, 51);
  EXPECT_EQ(BlockTable[0].Visible, 1);  // Top 8: not an empty record
}

TEST_F(StageLayoutTest, PlacementFilesFillTheirRowsAndCommentsSkipOne) {
  dir_.Write("img/chara/enemy/EnemyPosition03.csv",
             std::string(Header) + "1500,320,7,1,4,2,1\n/\n1600,100,8,0,2,0,0\n");
  dir_.Write("img/item/ItemPosition03.csv", std::string(Header) + "900,200,1,1,5,0,0\n");
  // Erea picks the file by its two-digit number, here the ones ending in 03.
  Erea = 3;
  LoadStageFile(1);
  LoadStageFile(2);
  const EnemyRow& r = EnemyPlacement[0];
  EXPECT_EQ(r.X, 1500);
  EXPECT_EQ(r.Y, 320);
  EXPECT_EQ(r.SubType, 7);
  EXPECT_EQ(r.Facing, 1);
  EXPECT_EQ(r.SphereCount, 4);
  EXPECT_EQ(r.Group, 2);
  EXPECT_EQ(r.Respawns, 1);
  EXPECT_EQ(EnemyPlacement[1].SubType, 0);
  EXPECT_EQ(EnemyPlacement[2].X, 1600);
  const ItemRow& item = ItemPlacement[0];
  EXPECT_EQ(item.X, 900);
  EXPECT_EQ(item.SubType, 1);
  EXPECT_EQ(item.Param, 1);
  EXPECT_EQ(item.Key, 5);
}

// Each file has ten rows too many. Every block row has its own Left (8 + r), so a surplus row
// written over the last record would show up in the check.
TEST_F(StageLayoutTest, RowsBeyondATablesCapacityAreIgnored) {
  std::string blocks = Header, enemies = Header;
  for (int r = 0; r < MaxBlocks + 10; ++r) blocks += std::to_string(8 + r) + ",8,1,1,1,0,0,0,0,0\n";
  // Sub-types run from 1 to 60 and start again, so none is 0: row 59 gets 60 and row 60 gets 1.
  for (int r = 0; r < EnemyRows + 10; ++r)
    enemies += "5,5," + std::to_string(r % 60 + 1) + ",0,0,0,0\n";
  dir_.Write("img/block/BlockPosition00.csv", blocks);
  dir_.Write("img/chara/enemy/EnemyPosition00.csv", enemies);
  LoadStageFile(0);
  LoadStageFile(1);
  EXPECT_EQ(BlockCount, MaxBlocks);
  EXPECT_FLOAT_EQ(BlockTable[MaxBlocks - 1].Left, 8.0f + MaxBlocks - 1);
  EXPECT_EQ(EnemyPlacement[EnemyRows - 1].SubType, (EnemyRows - 1) % 60 + 1);
}

// A failed read must not clear the table first: the 9 put in by hand is still there afterwards.
TEST_F(StageLayoutTest, MissingLayoutFileIsReportedAndLeavesTheTable) {
  EnemyPlacement[0].SubType = 9;
  LoadStageFile(1);
  EXPECT_EQ(DebugLinesWith("read error"), 1);
  EXPECT_EQ(EnemyPlacement[0].SubType, 9);
}

TEST_F(StageLayoutTest, FieldSetUpPlacesTheCollectorSpheresAndItems) {
  Frame(KindEffect, 48, 0, 40, 40);
  Checkpoint = 1;
  // Rows are placed in order from slot 28, at X minus the scroll: 17000 - 16383 = 617. Rows 1 and
  // 2 are passed over without using up a slot, so row 3 follows in slot 29. Row 4 has X 0 and ends
  // the list, which leaves slot 30 free.
  ItemPlacement[0] = {17000, 300, 0, 0, 2, 0};
  ItemPlacement[1] = {17100, 300, 0, 0, 3, 0};  // its key was taken
  ItemPlacement[2] = {17200, 300, 0, 0, 4, 1};  // collected
  ItemPlacement[3] = {17300, 300, 2, 1, 5, 0};
  ItemPlacement[5] = {17500, 300, 2, 1, 5, 0};  // after the row whose X is 0
  KeysTaken[3] = 1;
  EnemyPlacement[4] = {1, 2, 3, 1, 0, 7, 1, 1};
  PlayerDown = 1;
  DeathTimer = 99;
  SetUpStage();

  EXPECT_FLOAT_EQ(ScrollX, 16383.0f);
  EXPECT_EQ(ScrollLimitLeft, 750);
  EXPECT_EQ(ScrollLimitRight, 24928);
  EXPECT_EQ(LightUpX, 8576);
  EXPECT_EQ(GateX, 26080);
  EXPECT_EQ(GateY, 192);
  EXPECT_EQ(IntroRunning, 1);
  EXPECT_EQ(PlayerDown, 0);
  EXPECT_EQ(DeathTimer, 0);
  EXPECT_EQ(ActorPool[0].Kind, KindEffect);
  EXPECT_EQ(ActorPool[0].SubType, 48);
  EXPECT_FLOAT_EQ(ActorPool[0].Left[0], 560.0f);
  EXPECT_FLOAT_EQ(ActorPool[0].Top[0], 320.0f);
  // Twenty intro spheres fill slots 8 to 27, which is why the items begin at 28. Their heights are
  // checked as a range, not as fixed values.
  for (int s = 8; s < 28; ++s) {
    EXPECT_EQ(ActorPool[s].SubType, 11) << s;
    EXPECT_GE(ActorPool[s].Top[0], 50.0f);
    EXPECT_LE(ActorPool[s].Top[0], 600.0f);
  }
  EXPECT_EQ(ActorPool[28].Kind, KindItem);
  EXPECT_FLOAT_EQ(ActorPool[28].Left[0], 617.0f);
  // OwnerSlot holds the placement row, not a pool slot: the item in slot 29 came from row 3.
  EXPECT_EQ(ActorPool[28].OwnerSlot, 0);
  EXPECT_EQ(ActorPool[29].OwnerSlot, 3);
  EXPECT_EQ(ActorPool[30].Kind, KindFree);
  EXPECT_FLOAT_EQ(ActorPool[40].Left[0], -50.0f);  // emptied slots lie off screen
  EXPECT_EQ(ActorPool[40].PlacementRow, -1);
  // Placement rows are cleared but keep their drop.
  EXPECT_EQ(EnemyPlacement[4].SubType, 0);
  EXPECT_EQ(EnemyPlacement[4].SphereCount, 7);
  // The test writes no layout file, so each of the three loads reports once. That also lets the
  // item rows set by hand survive until they are placed.
  EXPECT_EQ(DebugLinesWith("read error"), 3);
}

// An arena writes the scroll and the right limit only; the left limit, LightUpX and the gate must
// come through unchanged. The player stands in slot 0 at once, where a field has the collector,
// and the boss takes slot 8 with the life of its frame.
TEST_F(StageLayoutTest, ArenaSetUpBringsThePlayerAndTheBossAndKeepsFieldValues) {
  Frame(KindBoss, 2, 0, 100, 100, 0, 0, 60);
  LightUpX = 1234;
  GateX = 4321;
  ScrollLimitLeft = 750;
  ScrollLimitRight = 5000;
  Erea = 6;
  SetUpStage();
  EXPECT_FLOAT_EQ(ScrollX, 767.0f);
  EXPECT_EQ(ScrollLimitRight, 0);
  EXPECT_EQ(ScrollLimitLeft, 750);
  EXPECT_EQ(LightUpX, 1234);
  EXPECT_EQ(GateX, 4321);
  EXPECT_EQ(ActorPool[0].Kind, KindPlayer);
  EXPECT_FLOAT_EQ(ActorPool[0].Left[0], 200.0f);
  EXPECT_FLOAT_EQ(ActorPool[0].Top[0], 512.0f);
  EXPECT_EQ(ActorPool[0].Facing, 1);
  EXPECT_EQ(ActorPool[0].SphereCount, 0);
  EXPECT_EQ(ActorPool[8].Kind, KindBoss);
  EXPECT_EQ(ActorPool[8].SubType, 2);
  EXPECT_EQ(ActorPool[8].Life, 60);
  EXPECT_EQ(ActorPool[8].SphereCount, 100);
  EXPECT_FLOAT_EQ(ActorPool[8].Left[0], 1040.0f);
}

TEST_F(StageLayoutTest, EveryAreaAndRestartPointTakesItsOwnConstants) {
  MakeStandardColors();
  const int Kept = -7;  // marks what the set-up leaves as the previous stage left it
  // Two inputs, then what SetUpStage must leave behind. The arena rows use different restart
  // points to show that these don't move the arena's scroll of 767.
  struct Area {
    int erea, checkpoint;
    float scroll;  // Kept: the scroll stays
    int limitLeft, limitRight, lightUp, gateX, gateY;
    // True when the FPS colour ends up black.
    bool darkFps;
    // Top of the actor in slot 0, whether that is the collector or the player.
    int startY;
    int boss;  // sub-type of the arena's boss in slot 8; 0 for a field
  };
  // Black Opal's gate (area 3) stands 24 px higher than 544 so that its feet are on the floor.
  const Area areas[] = {
      {0, 0, 767, 750, 24928, 8576, 26080, 192, false, 320, 0},
      {0, 1, 16383, 750, 24928, 8576, 26080, 192, false, 320, 0},
      {0, 2, Kept, 750, 24928, 8576, 26080, 192, false, 320, 0},
      {1, 0, 553, 552, 24990, 9024, 26080, 192, false, 512, 0},
      {1, 1, 15499, 552, 24990, 9024, 26080, 192, false, 512, 0},
      {1, 2, Kept, 552, 24990, 9024, 26080, 192, false, 512, 0},
      {2, 0, 767, 750, 26912, 9184, 27808, 128, false, 320, 0},
      {2, 1, 16159, 750, 26912, 9184, 27808, 128, false, 320, 0},
      {2, 2, Kept, 750, 26912, 9184, 27808, 128, false, 320, 0},
      {3, 0, 767, 750, 25728, 8832, 26560, 520, true, 320, 0},
      {3, 1, 16479, 750, 25728, 8832, 26560, 520, true, 320, 0},
      {3, 2, Kept, 750, 25728, 8832, 26560, 520, true, 320, 0},
      {4, 0, 767, 750, 37824, 10080, 38816, 512, false, 64, 0},
      {4, 1, 17311, 750, 37824, 10080, 38816, 512, false, 64, 0},
      {4, 2, 27647, 750, 37824, 10080, 38816, 512, false, 64, 0},
      {5, 0, 767, Kept, 0, Kept, Kept, Kept, true, 512, 4},
      {6, 1, 767, Kept, 0, Kept, Kept, Kept, true, 512, 2},
      {7, 2, 767, Kept, 0, Kept, Kept, Kept, true, 512, 3},
      {8, 0, 767, Kept, 0, Kept, Kept, Kept, true, 512, 1},
      {9, 0, 767, Kept, 0, Kept, Kept, Kept, true, 512, 5},
  };
  for (const Area& area : areas) {
    // Both light states are needed because a field's music depends on StageLit; an arena's must
    // not.
    for (int lit = 0; lit <= 1; ++lit) {
      SCOPED_TRACE("area " + std::to_string(area.erea) + " from restart point " +
                   std::to_string(area.checkpoint) + (lit ? ", lit" : ", dark"));
      // Also empties the sound log, so the music check at the end hears this pass alone.
      ResetStageForTest();
      Erea = area.erea;
      Checkpoint = area.checkpoint;
      StageLit = lit;
      // What a previous stage left behind; an arena keeps it.
      ScrollX = 5555.0f;
      // ScrollLimitRight is left out because fields and arenas both write it.
      ScrollLimitLeft = LightUpX = GateX = GateY = Kept;
      // Black beforehand, so a white result proves that the set-up wrote it.
      FpsColor = ColorBlack;
      SetUpStage();
      // The old scroll is 5555, not Kept, so a Kept in the table is translated here.
      EXPECT_FLOAT_EQ(ScrollX, area.scroll == Kept ? 5555.0f : area.scroll);
      EXPECT_EQ(ScrollLimitLeft, area.limitLeft);
      EXPECT_EQ(ScrollLimitRight, area.limitRight);
      EXPECT_EQ(LightUpX, area.lightUp);
      EXPECT_EQ(GateX, area.gateX);
      EXPECT_EQ(GateY, area.gateY);
      EXPECT_EQ(FpsColor, area.darkFps ? ColorBlack : ColorWhite);
      EXPECT_FLOAT_EQ(ActorPool[0].Top[0], static_cast<float>(area.startY));
      const bool field = area.boss == 0;
      EXPECT_EQ(ActorPool[0].Kind, field ? KindEffect : KindPlayer);  // the collector or she
      EXPECT_EQ(IntroRunning, field ? 1 : 0);
      EXPECT_EQ(ActorPool[8].Kind, field ? KindEffect : KindBoss);
      EXPECT_EQ(ActorPool[8].SubType, field ? 11 : area.boss);  // the first intro sphere
      // The area's music; a field plays its dark tune until it has been lit.
      const int music = !field ? 5 : lit ? area.erea : 13;
      // Compares the whole log, so a second sound or a stop would fail too. Field 4 gives
      // "+bgm4:loop" when lit and "+bgm13:loop" when dark.
      EXPECT_EQ(SoundsHeard(), "+bgm" + std::to_string(music) + ":loop");
    }
  }
}

TEST_F(StageLayoutTest, PowerUpsSurviveOnlyACarryOver) {
  Erea = 5;
  SlotLevel[2] = 3;
  SpecialLevel = 1;
  CarryOver = 1;
  SetUpStage();
  EXPECT_EQ(SlotLevel[2], 3);
  EXPECT_EQ(SpecialLevel, 1);
  // The set-up reads the flag without clearing it; the second call needs it set to 0 by hand.
  EXPECT_EQ(CarryOver, 1);
  CarryOver = 0;
  SetUpStage();
  EXPECT_EQ(SlotLevel[2], 0);
  EXPECT_EQ(SpecialLevel, 0);
}

// The last value marks the row as collected. ResetGame clears that mark but keeps the row, so the
// next set-up places the item in slot 28.
TEST_F(StageLayoutTest, CollectedItemsStayCollectedUntilANewGame) {
  ItemPlacement[0] = {900, 300, 0, 0, 1, 1};
  SetUpStage();
  EXPECT_EQ(ActorPool[28].Kind, KindFree);
  ResetGame();
  SetUpStage();
  EXPECT_EQ(ActorPool[28].Kind, KindItem);
}

}  // namespace
