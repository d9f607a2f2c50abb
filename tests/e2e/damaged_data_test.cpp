// The runner plays the content pack with one file damaged, as a careless modder or a broken
// disk might leave it: the game must start, play and end its frames without a crash, a hang or
// (in the sanitizer build) a report. They play the content pack of the build they belong to; a
// missing pack fails them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/runner_driver.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using e2e::DataDir;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The table's text with column `column` of every row set to `value`: two header lines stay,
// comment lines stay.
std::string WithColumn(const std::string& text, int column, const std::string& value) {
  std::istringstream lines(text);
  std::string line, out;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n >= 2 && !line.empty() && line[0] != '/') {
      size_t start = 0;
      for (int c = 0; c < column && start != std::string::npos; ++c) {
        start = line.find(',', start);
        if (start != std::string::npos) ++start;
      }
      if (start != std::string::npos) {
        const size_t end = line.find(',', start);
        line.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
      }
    }
    out += line + "\n";
  }
  return out;
}

// A picture header claiming 100000 x 100000 pixels, and nothing behind it.
std::string HugePng() {
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0",
                     29);
}

class DamagedDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DataDir()) / "img")) FAIL() << "no content pack in " << DataDir();
    // The pack, linked folder by folder down to the file to damage, which becomes a copy.
    for (const auto& entry : fs::directory_iterator(DataDir())) {
      if (entry.path().filename() != "SaveData.dat") {
        fs::create_symlink(entry.path(), entry.path().filename());
      }
    }
  }

  // Replaces the linked file at `relative` (its folders become real ones) with `bytes`.
  void Damage(const std::string& relative, const std::string& bytes) {
    fs::path linked;
    for (const auto& part : fs::path(relative).parent_path()) {
      linked /= part;
      if (!fs::is_symlink(linked)) continue;
      const fs::path target = fs::read_symlink(linked);
      fs::remove(linked);
      fs::create_directory(linked);
      for (const auto& entry : fs::directory_iterator(target)) {
        fs::create_symlink(entry.path(), linked / entry.path().filename());
      }
    }
    fs::remove(relative);
    dir_.Write(relative, bytes);
  }

  std::string Pack(const std::string& relative) { return ReadFile(fs::path(DataDir()) / relative); }

  // Plays `frames` frames holding `keys` (from boot, or from area `erea`); true when the runner
  // ended by itself within a minute and wrote its state.
  bool Plays(int frames, const std::string& keys, int erea = -1) {
    dir_.Write("input.txt", std::to_string(frames) + " " + keys + "\n");
    std::string command = "timeout 60 " + std::string(ORVANTA_RUNNER) + " --data . --frames " +
                          std::to_string(frames) + " --input input.txt --state state.json";
    if (erea >= 0) command += " --erea " + std::to_string(erea);
    command += " > run.log 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << ReadFile("run.log");
    return status == 0 &&
           ReadFile("state.json").find("\"frame\": " + std::to_string(frames)) != std::string::npos;
  }

  ScratchDir dir_;
};

TEST_F(DamagedDataFolder, CellWidthsAsWideAsAnIntAllows) {
  Damage("img/slotsetting/Slot/Slot.csv",
         WithColumn(Pack("img/slotsetting/Slot/Slot.csv"), 3, "2147483647"));
  EXPECT_TRUE(Plays(300, "right+a", 0));
}

TEST_F(DamagedDataFolder, AWalkingSpeedAsHighAsAnIntAllows) {
  const std::string player = "img/chara/player/Player0Anime.csv";
  Damage(player, WithColumn(Pack(player), 7, "2147483647"));
  EXPECT_TRUE(Plays(120, "right", 5));
}

TEST_F(DamagedDataFolder, ABossLifeAsHighAsAnIntAllows) {
  // Bloodstone, the boss of the first arena; its life bar is drawn from the first frame.
  const std::string boss = "img/chara/boss/Boss04Anime.csv";
  Damage(boss, WithColumn(Pack(boss), 9, "2147483647"));
  EXPECT_TRUE(Plays(120, "right+a", 5));
}

TEST_F(DamagedDataFolder, EnemiesFacingTheLowestInt) {
  const std::string layout = "img/chara/enemy/EnemyPosition00.csv";
  Damage(layout, WithColumn(Pack(layout), 3, "-2147483648"));
  EXPECT_TRUE(Plays(600, "right", 0));
}

TEST_F(DamagedDataFolder, APictureClaimingTenBillionPixels) {
  Damage("img/bg/EreaBG0.png", HugePng());
  EXPECT_TRUE(Plays(60, "-", 0));
}

TEST_F(DamagedDataFolder, AFolderOrAPipeWhereTheSaveBelongs) {
  ASSERT_TRUE(fs::create_directory("SaveData.dat"));
  EXPECT_TRUE(Plays(60, "-"));
  fs::remove("SaveData.dat");
  ASSERT_EQ(mkfifo("SaveData.dat", 0644), 0);
  EXPECT_TRUE(Plays(60, "-"));
  EXPECT_TRUE(fs::is_fifo("SaveData.dat"));
}

// A save cut short at every length, and saves of random bytes: whatever they leave of the button
// binding, the default keys take the player from power-on to the area select.
TEST(DamagedSaveFile, AnyLengthOrRandomBytesStillLetTheDefaultKeysReachTheAreaSelect) {
  if (!fs::exists(fs::path(DataDir()) / "img")) FAIL() << "no content pack";
  ScratchDir dir;
  // Decide tapped every other frame: past the logo and the demo, then the menu's first item.
  std::string keys;
  for (int i = 0; i < 70; ++i) keys += "1 x\n1 -\n";
  dir.Write("input.txt", keys);
  std::string full;
  auto put = [&](int v) {
    for (int b = 0; b < 4; ++b) full += static_cast<char>((v >> (8 * b)) & 255);
  };
  put(1);
  put(55);
  put(40);
  for (int role = 0; role < 16; ++role) put(role + 1);
  put(3);
  put(1);
  std::vector<std::string> saves;
  for (size_t length = 0; length <= full.size(); ++length) saves.push_back(full.substr(0, length));
  std::mt19937 random(28);
  for (int n = 0; n < 15; ++n) {
    std::string bytes(random() % 121, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    saves.push_back(bytes);
  }
  for (size_t i = 0; i < saves.size(); ++i) dir.Write("save" + std::to_string(i), saves[i]);

  // Two runs at a time: each is a whole start of the game.
  std::atomic<size_t> next{0};
  std::vector<std::string> stuck(saves.size());
  auto play = [&] {
    for (size_t i = next++; i < saves.size(); i = next++) {
      const std::string n = std::to_string(i);
      const std::string command = "timeout 60 " + std::string(ORVANTA_RUNNER) + " --data " +
                                  DataDir() + " --frames 140 --input input.txt --save save" + n +
                                  " --state state" + n + ".json > run" + n + ".log 2>&1";
      const int status = std::system(command.c_str());
      const std::string state = ReadFile("state" + n + ".json");
      if (status != 0 || state.find("\"scene\": 2,") == std::string::npos) {
        stuck[i] = "status " + std::to_string(status) + ", " + state.substr(0, 60) + "\n" +
                   ReadFile("run" + n + ".log");
      }
    }
  };
  std::thread other(play);
  play();
  other.join();
  for (size_t i = 0; i < saves.size(); ++i) {
    EXPECT_EQ(stuck[i], "") << "save of " << saves[i].size() << " bytes"
                            << (i < full.size() + 1 ? " (cut short)" : " (random)");
  }
}

}  // namespace
