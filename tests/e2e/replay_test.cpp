// Replays from real play: the game records the pad state of every frame and writes it, with the
// seed and the save file it started from, as a runner input script; the runner plays it back to
// the same state, and refuses a damaged replay with the line at fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path OutDir = fs::path(ORVANTA_BINARY_DIR) / "e2e" / "replay";
const fs::path Pack = fs::path(ORVANTA_BINARY_DIR) / "game";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the runner; its exit status, with what it printed in `output`. CTest runs these tests
// side by side, so each keeps its own log.
int RunRunner(const std::string& arguments, std::string& output) {
  fs::path log =
      OutDir /
      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
  std::string command =
      std::string("'") + ORVANTA_RUNNER + "' " + arguments + " > '" + log.string() + "' 2>&1";
  int status = std::system(command.c_str());
  output = ReadFile(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keys a restless player might press, in runs of a few frames, the same every time.
std::string RestlessKeys(int frames) {
  static const char* const keys[] = {"-",       "right",   "left", "x", "c",      "a", "down", "up",
                                     "right+c", "right+a", "esc",  "z", "left+c", "x", "-"};
  std::string script;
  unsigned state = 12345;
  for (int done = 0; done < frames;) {
    state = state * 1103515245u + 12345u;
    int run = 1 + static_cast<int>((state >> 16) % 40);
    if (done + run > frames) run = frames - done;
    script +=
        std::to_string(run) + " " + keys[(state >> 8) % (sizeof keys / sizeof keys[0])] + "\n";
    done += run;
  }
  return script;
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Pack / "img"))
        << "no content pack in " << Pack << ": scripts/content builds it";
    fs::create_directories(OutDir);
  }
};

TEST_F(Replay, APlayRecordedFromPowerOnReplaysToTheSameState) {
  const int frames = 3000;
  WriteFile(OutDir / "restless.txt", RestlessKeys(frames));
  fs::path recorded = OutDir / "recorded.txt";
  fs::remove(recorded);
  const fs::path packSave = Pack / "SaveData.dat";
  const bool saved = fs::exists(packSave);
  const std::string savedBytes = ReadFile(packSave);
  std::string output;
  // The live run: the real frame loop with the keys, recording as the game does. Like every
  // scripted run it plays in a folder of its own, with no save file at start, so it neither
  // reads nor writes the pack's, which the other runs beside it may be reading.
  ASSERT_EQ(
      RunRunner("--data '" + Pack.string() + "' --save default --seed 7 --frames " +
                    std::to_string(frames) + " --input '" + (OutDir / "restless.txt").string() +
                    "' --state '" + (OutDir / "live.json").string() + "' --record '" +
                    recorded.string() + "'",
                output),
      0)
      << output;
  EXPECT_EQ(fs::exists(packSave), saved);
  EXPECT_EQ(ReadFile(packSave), savedBytes);
  std::string replay = ReadFile(recorded);
  EXPECT_NE(replay.find("# replay-seed 7\n"), std::string::npos);
  EXPECT_NE(replay.find("# replay-save none\n"), std::string::npos);
  EXPECT_NE(replay.find("# replay-frames 3000\n"), std::string::npos);
  // The replay alone, without the seed: it carries its own seed and save file.
  ASSERT_EQ(
      RunRunner("--data '" + Pack.string() + "' --frames " + std::to_string(frames) + " --input '" +
                    recorded.string() + "' --state '" + (OutDir / "replayed.json").string() + "'",
                output),
      0)
      << output;
  std::string live = ReadFile(OutDir / "live.json");
  ASSERT_FALSE(live.empty());
  EXPECT_EQ(ReadFile(OutDir / "replayed.json"), live);
  // The replay's own record of the state it ended in is the same summary.
  EXPECT_NE(replay.find("# state after the last frame: " + live.substr(0, live.find('\n'))),
            std::string::npos);
}

TEST_F(Replay, TheReplaysSaveFileNeverTouchesTheDataFolders) {
  fs::path save = Pack / "SaveData.dat";
  std::string before = ReadFile(save);
  WriteFile(OutDir / "nosave.txt",
            "# replay-seed 0\n# replay-save none\n# replay-frames 60\n60 x\n# replay-end\n");
  std::string output;
  ASSERT_EQ(RunRunner("--data '" + Pack.string() + "' --frames 60 --input '" +
                          (OutDir / "nosave.txt").string() + "'",
                      output),
            0)
      << output;
  EXPECT_EQ(ReadFile(save), before);
}

TEST_F(Replay, ADamagedReplayIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"# replay-frames 10\n5 x\n5 jump\n# replay-end\n", "line 3: unknown key \"jump\""},
      {"# replay-frames 10\n-5 x\n15 -\n# replay-end\n", "line 2: bad frame count \"-5\""},
      {"# replay-seed 1\n# replay-frames 100\n40 x\n20 -\n", "line 4: the replay is cut short"},
      {"# replay-frames 100\n40 x\n# replay-end\n", "line 3: the replay is cut short: 40 of 100"},
      {"# replay-frames 10\n10 x\n# replay-end\n5 c\n", "line 4: frames after the end"},
      {"# replay-save 0a1\n1 -\n", "line 1: bad save bytes"},
      {"# replay-seed -3\n1 -\n", "line 1: bad seed"},
      {"# replay-speed 2\n1 -\n", "line 1: unknown replay line"},
      {"# replay-seed 1\n# replay-save 0102\n", "line 2: the replay is cut short before its frame"},
      {"5 right+\n", "line 1: a key is missing in \"right+\""},
      {"5 +left\n", "line 1: a key is missing in \"+left\""},
      {"5 x++c\n", "line 1: a key is missing in \"x++c\""},
      {"6000000 x\n6000000 -\n", "line 2: the script would hold more than 10000000 frames"},
  };
  for (const auto& c : cases) {
    WriteFile(OutDir / "damaged.txt", c.text);
    std::string output;
    EXPECT_EQ(RunRunner("--data '" + Pack.string() + "' --frames 5 --input '" +
                            (OutDir / "damaged.txt").string() + "'",
                        output),
              2)
        << c.text;
    EXPECT_NE(output.find(c.error), std::string::npos) << c.text << "\nprinted: " << output;
  }
}

TEST_F(Replay, AFolderOrAHugeTokenIsRefusedInAFewWords) {
  std::string output;
  EXPECT_EQ(RunRunner("--data '" + Pack.string() + "' --frames 5 --input '" + OutDir.string() + "'",
                      output),
            2);
  EXPECT_NE(output.find("is a folder"), std::string::npos) << output;
  const std::string token(10'000'000, 'q');
  WriteFile(OutDir / "huge.txt", "5 " + token + "\n");
  EXPECT_EQ(RunRunner("--data '" + Pack.string() + "' --frames 5 --input '" +
                          (OutDir / "huge.txt").string() + "'",
                      output),
            2);
  EXPECT_NE(output.find("line 1: unknown key \"qqqq"), std::string::npos) << output.substr(0, 300);
  EXPECT_LT(output.size(), 1000u);
}

}  // namespace
