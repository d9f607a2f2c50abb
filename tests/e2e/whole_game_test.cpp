// The whole game in one run, from power-on to the ending and back to the logo: the script in
// tests/e2e/whole/ was planned by whole-game-planner against the real game and notes the frame
// of every step ("# mark NAME FRAME"). One runner run writes the state summary and a screenshot
// at each of them (e2e/whole/ in the build folder), and the checks below read the milestones a
// player passes: the menu, each portrait picked, each field entered, each boss arena entered and
// its boss beaten, the tally, the fifth portrait, both forms of the last boss, the ending, the
// rank in the save file and the record of the game kept after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/marked_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path Script = fs::path(ORVANTA_SOURCE_DIR) / "tests" / "e2e" / "whole" / "whole_game.txt";
const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "whole";

using marked::ReadFile;
using marked::State;

// A list of the summary, "[1, 0, 2]", as numbers.
std::vector<int> Numbers(const std::string& raw) {
  std::vector<int> numbers;
  std::istringstream in(raw.size() > 2 ? raw.substr(1, raw.size() - 2) : "");
  std::string item;
  while (std::getline(in, item, ',')) numbers.push_back(std::stoi(item));
  return numbers;
}

// The cleared flags of the five fields after `count` of them, in the order she plays them.
std::string ClearedAfter(int count) {
  std::string list = "[";
  for (int i = 0; i < 5; ++i) list += std::string(i ? ", " : "") + (i < count ? "1" : "0");
  return list + "]";
}

class WholeGame : public marked::MarkedRun {};

TEST_F(WholeGame, PowerOnThroughEveryFieldAndBossToTheEndingAndTheRankSaved) {
  Run(Script, OutDir);
  if (HasFatalFailure()) return;
  const State& menu = At("titleMenu");
  EXPECT_EQ(menu.Value("scene"), 1);
  EXPECT_EQ(menu.Value("titleState"), 1);

  for (int area = 0; area < 5; ++area) {
    SCOPED_TRACE("area " + std::to_string(area));
    const std::string n = std::to_string(area);
    const State& select = At("select" + n);
    EXPECT_EQ(select.Value("scene"), 2);
    EXPECT_EQ(select.Raw("ereaCleared"), ClearedAfter(area));
    // The fifth portrait is offered only once the four fields are cleared.
    EXPECT_EQ(select.Value("allFourCleared"), area == 4 ? 1 : 0);

    const State& field = At("field" + n);
    EXPECT_EQ(field.Value("scene"), 3);
    EXPECT_EQ(field.Value("erea"), area);
    EXPECT_GE(field.Value("lives"), 1);

    const std::string arena = std::to_string(area + 5);
    const State& gate = At("arena" + arena);
    EXPECT_EQ(gate.Value("scene"), 3);
    EXPECT_EQ(gate.Value("erea"), area + 5) << "through the field's gate into its boss's arena";

    const State& cleared = At("cleared" + arena);
    EXPECT_EQ(cleared.Value("scene"), 4);
    EXPECT_EQ(cleared.Value("erea"), area + 5);
    EXPECT_EQ(cleared.Value("clearKind"), 1) << "the boss is beaten";
    if (area < 4) {
      const State& tallied = At("tallied" + arena);
      EXPECT_EQ(tallied.Value("tallyFinished"), 1);
      EXPECT_EQ(tallied.Value("tallyCounted"), tallied.Value("spheresGathered"));
      const State& next = At("select" + std::to_string(area + 1));
      EXPECT_EQ(next.Value("levelProgress"),
                tallied.Value("levelProgress") + tallied.Value("tallyCounted"))
          << "the tally's spheres go into the gauge";
    }
  }
  // The last boss rises again in a second form after the first falls.
  EXPECT_EQ(At("firstForm9").Value("clearKind"), 2);
  EXPECT_LT(marks_["arena9"], marks_["firstForm9"]);
  EXPECT_LT(marks_["firstForm9"], marks_["cleared9"]);

  const State& ending = At("ending");
  EXPECT_EQ(ending.Value("scene"), 5);
  EXPECT_EQ(ending.Raw("ereaCleared"), ClearedAfter(5));
  const State& closing = At("closingPage");
  EXPECT_GE(closing.Value("endingFrame"), 1500);
  // The rank counts the fields she took in one try, with fewer than three hits, within the
  // field's time.
  const std::vector<int> tries = Numbers(closing.Raw("ereaTries"));
  const std::vector<int> hits = Numbers(closing.Raw("ereaHits"));
  const std::vector<int> frames = Numbers(closing.Raw("ereaFrames"));
  ASSERT_GE(tries.size(), 5u);
  ASSERT_GE(hits.size(), 5u);
  ASSERT_GE(frames.size(), 5u);
  int rank = 0;
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(tries[i], 1) << "field " << i << " was played";
    if (tries[i] <= 1 && hits[i] < 3 && frames[i] < (i < 4 ? 8000 : 12000)) rank += 1;
  }
  EXPECT_EQ(closing.Value("rank"), rank);
  // What the planned play amounts to, so that a count that stops counting cannot go unseen
  // behind a rank worked out from its own figures. A new plan brings new figures.
  EXPECT_EQ(rank, 1);
  EXPECT_EQ(closing.Raw("ereaTries"), "[1, 1, 1, 1, 1, 0, 0, 0, 0, 0]");
  EXPECT_EQ(closing.Raw("ereaHits"), "[1, 1, 2, 0, 2, 10, 0, 0, 1, 0]");
  EXPECT_EQ(closing.Raw("ereaFrames"),
            "[8119, 14928, 7409, 12581, 15476, 7180, 5488, 5050, 5869, 19045]");

  const State& logo = At("logo");
  EXPECT_EQ(logo.Value("scene"), 0);
  EXPECT_EQ(logo.Value("lastRank"), rank + 1);
  const std::string saved = ReadFile(data_ / "SaveData.dat");
  ASSERT_EQ(saved.size(), 84u);
  EXPECT_EQ(saved.substr(76, 4),
            std::string(1, static_cast<char>(rank + 1)) + std::string(3, '\0'));
  // The game's record outlives the ending: a second game in this run would be ranked on both.
  const State& end = At("end");
  EXPECT_EQ(end.Value("scene"), 0);
  for (const char* kept : {"ereaTries", "ereaHits", "ereaFrames", "ereaCleared"}) {
    EXPECT_EQ(end.Raw(kept), closing.Raw(kept)) << kept;
  }
  EXPECT_EQ(end.Value("allFourCleared"), 1);
}

}  // namespace
