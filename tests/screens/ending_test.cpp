/*
 * Plays the ending scene frame by frame and checks the rank it works out, what it draws, the save
 * it writes and the way back to the logo. The tests fill the records of starts, hits and frames
 * per area, then drive the scene through Frame, which sets the keys before the scene's work runs.
 * EndingFrame is the shared clock: tests run it up to a given frame and press decide there. A rank
 * already in SaveData changes what an early decide does.
 */
#include <sys/stat.h>

#include "core/scenes.h"
#include "data/anime_tables.h"
#include "render/render_fixture.h"
#include "screens/stage_screens_fixture.h"

namespace {

class EndingTest : public StageScreensTest {
 protected:
  void SetUp() override {
    StageScreensTest::SetUp();
    Scene = SceneEnding;
    Erea = 4;
  }
  void Frame(bool decide = false) {
    Press(decide ? &RoleHold[RoleDecide] : nullptr);
    // Starts from an empty picture, so a pixel read afterwards comes from this frame's drawing and
    // not from an earlier one.
    ASSERT_EQ(ClearBackBuffer(), 0);
    RunSceneWork(SceneEnding);
  }
  // Perfect play: every area started once, under 3 hits, in good time.
  static void PerfectRun() {
    for (int i = 0; i < 5; ++i) {
      EreaTries[i] = 1;
      EreaHits[i] = 2;
      // One below the limits: 8000 frames, or 12000 in the last area, already cost a rank, as a
      // third hit does.
      EreaFrames[i] = i < 4 ? 7999 : 11999;
    }
  }
};

TEST_F(EndingTest, RankCountsTheAreasPlayedOnOneStartWithFewHitsInGoodTime) {
  struct Case {
    const char* what;
    int area;
    int tries, hits, frames;
    int rank;
  };
  // A failing area takes one off the top rank of 5. Zero tries do not count as a failure, so the
  // row of zeros still gives 5.
  const Case cases[] = {
      {"perfect play", 0, 1, 2, 7999, 5},
      {"started twice", 2, 2, 0, 100, 4},
      {"three hits", 1, 1, 3, 100, 4},
      {"too slow", 3, 1, 0, 8000, 4},
      {"the last area has more time", 4, 1, 0, 11999, 5},
      {"the last area too slow", 4, 1, 0, 12000, 4},
      {"never played", 0, 0, 0, 0, 5},
  };
  for (const Case& c : cases) {
    PerfectRun();
    EreaTries[c.area] = c.tries;
    EreaHits[c.area] = c.hits;
    EreaFrames[c.area] = c.frames;
    // Boss arenas keep their own counts and never weigh in.
    EreaTries[c.area + 5] = 3;
    EreaFrames[c.area + 5] = 99999;
    EXPECT_EQ(ComputeRank(), c.rank) << c.what;
    // PerfectRun refills entries 0 to 4 and leaves the arena entries alone, so they are cleared by
    // hand.
    EreaTries[c.area + 5] = EreaFrames[c.area + 5] = 0;
  }
}

TEST_F(EndingTest, PerfectPlayShowsTheTopRankPictureAndSavesIt) {
  for (int i = 0; i < 6; ++i) {
    // A different grey per picture lets one pixel tell which was drawn: index 5 gives 0x101010 * 6
    // = 0x606060.
    dir_.Write("rank" + std::to_string(i) + ".bmp", SolidBmp(8, 8, 0x101010 * (i + 1)));
    RankImages[i] = LoadImageFile(("rank" + std::to_string(i) + ".bmp").c_str(), 0);
  }
  PerfectRun();
  while (EndingFrame < 1481) Frame();
  EXPECT_EQ(Rank, 5);
  EXPECT_EQ(KitReadPixel(721, 398), 0x606060u);
  Frame(true);
  EXPECT_EQ(Scene, SceneEnding) << "with no rank saved before, decide waits for frame 1801";
  while (EndingFrame <= 1800) Frame();
  Frame(true);
  EXPECT_EQ(Scene, SceneLogo);
  EXPECT_EQ(TitleState, TitleDemo);
  EXPECT_EQ(SaveData.LastRank, 6);
  const std::string saved = dir_.Read("SaveData.dat");
  ASSERT_EQ(saved.size(), 84u);
  // The length is passed because a plain C string would end at the first zero byte. Rank 5 is
  // stored as 6, low byte first, at offset 76.
  EXPECT_EQ(saved.substr(76, 4), std::string("\x06\0\0\0", 4));
  EXPECT_EQ(EndingFrame, 0);
}

TEST_F(EndingTest, TheRecordOutlivesTheEndingSoASecondEndingRanksOnBothGames) {
  PerfectRun();
  std::memset(EreaCleared, 0, sizeof EreaCleared);
  EreaCleared[0] = EreaCleared[1] = EreaCleared[2] = EreaCleared[3] = 1;
  while (EndingFrame <= 1800) Frame();
  ASSERT_EQ(Rank, 5);
  Frame(true);
  ASSERT_EQ(Scene, SceneLogo);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(EreaTries[i], 1) << i;
    EXPECT_EQ(EreaHits[i], 2) << i;
    EXPECT_EQ(EreaFrames[i], i < 4 ? 7999 : 11999) << i;
    EXPECT_EQ(EreaCleared[i], 1) << i;
  }
  EXPECT_EQ(AllFourCleared, 1) << "the fifth portrait stays open";
  // The second game plays the first and the last area once more, each well on its own: one
  // start, no hit, a few hundred frames. Summed with the first game, both are started twice
  // and the first has 2 + 1 hits.
  for (int area : {0, 4}) {
    // Area 0 ends with 2 starts, 3 hits and 8299 frames, area 4 with 2 starts and 12299 frames.
    // Area 0 breaks all three limits but costs one rank, so 5 - 2 = 3.
    EreaTries[area] += 1;
    EreaFrames[area] += 300;
  }
  EreaHits[0] += 1;
  Scene = SceneEnding;
  Erea = 4;
  Frame();
  Frame();
  EXPECT_EQ(Rank, 3);
}

TEST_F(EndingTest, ARankSavedBeforeLetsTheFirstDecideSkipToTheClosingPage) {
  SaveData.LastRank = 3;
  for (int i = 0; i < 5; ++i) Frame();
  Frame(true);
  EXPECT_EQ(EndingFrame, 1600);
  Frame(true);
  EXPECT_EQ(EndingFrame, 1601) << "a second press before frame 1801 does nothing";
  while (EndingFrame <= 1800) Frame();
  EXPECT_STREQ(CreditTexts[9], "YOUR RANK IS ...");
  // All 16 characters of the line above, dots and spaces included.
  EXPECT_EQ(CreditTyped[9], 16) << "the closing page is typed out whole after the skip";
  Frame(true);
  EXPECT_EQ(Scene, SceneLogo);
  EXPECT_STREQ(CreditTexts[9], "");
}

TEST_F(EndingTest, AReadOnlySaveFileShowsTheErrorAndKeepsItsBytes) {
  std::string stored(84, '\0');
  stored[0] = 1;
  stored[76] = 2;
  dir_.Write("SaveData.dat", stored);
  chmod("SaveData.dat", 0444);
  LoadSaveData();
  ASSERT_EQ(SaveData.LastRank, 2);
  // LastRank was loaded as 2, so this press skips ahead; the save is attempted later, on the way
  // out.
  Frame(true);
  while (EndingFrame <= 1800) Frame();
  Frame(true);
  EXPECT_EQ(Scene, SceneLogo);
  bool shown = false;
  for (int i = 0; i < KitDebugLineCount(); ++i) {
    if (std::strcmp(KitDebugLine(i), "ファイルオープンエラー") == 0) shown = true;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(dir_.Read("SaveData.dat"), stored);
}

}  // namespace
