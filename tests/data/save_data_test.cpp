/*
 * Drives LoadSaveData and SaveGame against real files in a scratch folder, comparing the bytes on
 * disk with the global SaveData and RoleBinding. The two calls share those globals, so tests wipe
 * or change them between a save and a load to see which side a value came from. Failures are not
 * returned to the caller; they are recognised by the error line in the kit's debug text. The later
 * tests put folders, pipes, links, leftover temporary files and a file size limit in the way.
 */
#include "data/save_data.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/kit.h"
#include "state/pad_hold.h"
#include "support/test_support.h"

namespace {

// The 84 bytes of a fresh save: 21 little-endian 32-bit ints. Window mode is at offset 0, music
// volume at 4, sound volume at 8, the 16 bindings from 12, the last rank at 76 and the life option
// at 80. Tests patch single bytes by these offsets.
std::string DefaultBytes() {
  std::string bytes;
  auto put = [&](int v) {
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>((v >> (8 * b)) & 255);
  };
  put(1);
  put(30);
  put(30);
  // Role r starts on button r + 1, so button numbers begin at 1 and 0 means none.
  for (int r = 0; r < 16; ++r) put(r + 1);
  put(0);
  put(0);
  return bytes;
}

bool DebugTextShows(const char* text) {
  for (int i = 0; i < KitDebugLineCount(); ++i) {
    if (std::strcmp(KitDebugLine(i), text) == 0) return true;
  }
  return false;
}

class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&SaveData, 0, sizeof SaveData);
    for (int& b : RoleBinding) b = 0;
    // An error line left by an earlier test would otherwise satisfy DebugTextShows.
    DebugClear();
  }
  // Plain relative names such as SaveData.dat resolve inside this folder, for the tests and the
  // code under test alike.
  ScratchDir dir_;
};

TEST_F(SaveDataTest, FirstStartWritesTheDefaultsByteForByte) {
  LoadSaveData();
  EXPECT_EQ(dir_.Read("SaveData.dat"), DefaultBytes());
  EXPECT_EQ(RoleBinding[0], 1);
  EXPECT_EQ(RoleBinding[15], 16);
  EXPECT_EQ(KitDebugLineCount(), 0);
}

TEST_F(SaveDataTest, ShortFileFillsOnlyItsLeadingBytes) {
  // Window mode 2, then two bytes of the music volume.
  dir_.Write("SaveData.dat", std::string("\x02\x00\x00\x00\x50\x00", 6));
  LoadSaveData();
  EXPECT_EQ(SaveData.WindowMode, 2);
  // Only the low two bytes of this int were in the file; the upper two are still 0 from SetUp,
  // which gives 80.
  EXPECT_EQ(SaveData.BgmVolume, 0x50);
  // A field beyond the end of the file keeps its old value and does not become the default 30.
  EXPECT_EQ(SaveData.SeVolume, 0);
  EXPECT_EQ(dir_.Read("SaveData.dat").size(), 6u) << "reading never rewrites the file";
}

TEST_F(SaveDataTest, ABindingThatLocksOutAMenuRoleFallsBackToTheDefaults) {
  struct Case {
    const char* what;
    int role;
    int button;
    bool kept;
  };
  // Each case changes one binding of the default set, so a button given twice clashes with the
  // role that has it by default. One bad binding resets all of them.
  const Case cases[] = {
      {"decide on no button", RoleDecide, 0, false},
      {"cancel on a button the pad never presses", RoleCancel, 11, false},
      {"shot below every button", RoleShot, -5, false},
      {"pause past every button", RolePause, 17, false},
      {"cancel on decide's button", RoleCancel, 2, false},
      {"role 0 on pause's button, which it then takes", 0, 9, false},
      {"a role nobody reads on shot's button", 12, 4, false},
      {"decide and role 4 swapped, as the configuration swaps them", RoleDecide, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = DefaultBytes();
    // These three differ from the defaults, to show that the fallback touches the bindings and
    // nothing else.
    bytes[4] = 77;  // music volume
    bytes[76] = 3;  // last rank
    bytes[80] = 2;  // life option
    // Role 4, for instance, occupies bytes 28 to 31.
    auto bind = [&](int role, int button) {
      for (int b = 0; b < 4; ++b)
        bytes[12 + 4 * role + b] = static_cast<char>((button >> (8 * b)) & 255);
    };
    bind(c.role, c.button);
    // The other half of the swap; without it two roles would share button 5 and the set would be
    // refused.
    if (c.kept) bind(4, 2);
    dir_.Write("SaveData.dat", bytes);
    LoadSaveData();
    for (int r = 0; r < RoleCount; ++r) {
      // In the swapped case the changed role expects 5 and role 4 expects 2; everything else
      // expects r + 1.
      const int expected = c.kept && r == c.role ? c.button : c.kept && r == 4 ? 2 : r + 1;
      EXPECT_EQ(RoleBinding[r], expected) << "role " << r;
      EXPECT_EQ(SaveData.Bindings[r], expected) << "saved role " << r;
    }
    EXPECT_EQ(SaveData.BgmVolume, 77);
    EXPECT_EQ(SaveData.LastRank, 3);
    EXPECT_EQ(SaveData.PlayerLife, 2);
    EXPECT_EQ(dir_.Read("SaveData.dat"), bytes) << "reading never rewrites the file";
  }
}

TEST_F(SaveDataTest, SaveRoundTripsBindingsAndFields) {
  LoadSaveData();
  // The live bindings are changed, not SaveData.Bindings, so SaveGame has to carry them over. They
  // are swapped because a duplicate button could be refused on loading.
  RoleBinding[1] = 5;
  RoleBinding[4] = 2;
  SaveData.LastRank = 6;
  SaveData.PlayerLife = 2;
  SaveGame();
  // Without this wipe the rank and life checks would pass on values still in memory.
  std::memset(&SaveData, 0, sizeof SaveData);
  LoadSaveData();
  EXPECT_EQ(RoleBinding[1], 5);
  EXPECT_EQ(RoleBinding[4], 2);
  EXPECT_EQ(SaveData.LastRank, 6);
  EXPECT_EQ(SaveData.PlayerLife, 2);
  EXPECT_EQ(dir_.Read("SaveData.dat").size(), 84u);
}

TEST_F(SaveDataTest, ReadOnlyFileIsReadButNeverRewritten) {
  std::string stored = DefaultBytes();
  stored[4] = 77;  // music volume
  dir_.Write("SaveData.dat", stored);
  chmod("SaveData.dat", 0444);
  LoadSaveData();
  EXPECT_EQ(SaveData.BgmVolume, 77);
  SaveData.BgmVolume = 10;
  SaveGame();
  EXPECT_TRUE(DebugTextShows("ファイルオープンエラー"));
  EXPECT_EQ(dir_.Read("SaveData.dat"), stored);
}

TEST_F(SaveDataTest, FailedSaveKeepsThePreviousFileWhole) {
  std::string stored = DefaultBytes();
  dir_.Write("SaveData.dat", stored);
  LoadSaveData();
  // Something in the way of the temporary file makes the write fail part-way.
  std::string temp = "SaveData.dat." + std::to_string(getpid()) + ".tmp";
  // The name must equal the one SaveGame builds from its process id. A folder standing there
  // cannot be opened as a file for writing.
  std::filesystem::create_directory(temp);
  SaveData.BgmVolume = 99;
  SaveGame();
  EXPECT_TRUE(DebugTextShows("ファイルオープンエラー"));
  EXPECT_EQ(dir_.Read("SaveData.dat"), stored);
}

TEST_F(SaveDataTest, StoredValuesAreRangeCheckedWhereUsed) {
  std::string bytes = DefaultBytes();
  bytes[4] = '\xff';  // music volume 255 (and beyond, with the next bytes)
  // With byte 11 below, the int reads 0x80000080, whose top bit makes it negative.
  bytes[8] = '\x80';
  bytes[11] = '\x80';  // sound volume negative
  bytes[80] = 9;       // life option 9
  dir_.Write("SaveData.dat", bytes);
  LoadSaveData();
  EXPECT_EQ(SavedVolume(SaveData.BgmVolume), 100);
  EXPECT_EQ(SavedVolume(SaveData.SeVolume), 0);
  EXPECT_EQ(SavedPlayerLife(SaveData.PlayerLife), 2);
  EXPECT_EQ(SaveData.PlayerLife, 9) << "the stored value itself is kept";
}

// Damaged saves: whatever stands at the save's name, the game starts with usable settings, never
// waits for ever, never leaves litter and never turns a link or a file's permissions into
// something else.
using DamagedSave = SaveDataTest;

namespace fs = std::filesystem;

void ExpectDefaults() {
  EXPECT_EQ(SaveData.WindowMode, 1);
  EXPECT_EQ(SaveData.BgmVolume, 30);
  EXPECT_EQ(SaveData.SeVolume, 30);
  for (int r = 0; r < RoleCount; ++r) EXPECT_EQ(RoleBinding[r], r + 1) << "role " << r;
}

std::vector<std::string> TempFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The length test comes first because size() - 4 would wrap round for a shorter name and
    // compare would throw.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(name);
  }
  return found;
}

TEST_F(DamagedSave, AFolderOrAPipeInThePlaceOfTheSaveGivesTheDefaults) {
  const fs::path save = fs::path(dir_.Path()) / "SaveData.dat";
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    // SetUp runs once per test, not once per pass, so the second pass has to start clean by
    // itself.
    std::memset(&SaveData, 0, sizeof SaveData);
    for (int& b : RoleBinding) b = 0;
    DebugClear();
    fs::remove(save);
    ASSERT_EQ(pipe ? mkfifo(save.c_str(), 0644) : mkdir(save.c_str(), 0755), 0);
    // Should the loader wait on the pipe, a writer that comes and goes lets it carry on, so a
    // hang shows as a failure here instead of stopping the suite.
    std::atomic<bool> loaded{false};
    std::thread watchdog([&] {
      // 300 waits of 10 ms make 3 seconds, longer than the 2 allowed below, so a load that needed
      // rescuing still fails.
      for (int i = 0; i < 300 && !loaded; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (loaded) return;
      // Opening for writing releases a reader stuck in open, and closing gives it end of file.
      // O_NONBLOCK makes the open fail at once if nobody is reading.
      const int fd = open(save.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    LoadSaveData();
    loaded = true;
    watchdog.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "it waited";
    ExpectDefaults();
    EXPECT_TRUE(DebugTextShows("ファイルオープンエラー")) << "it cannot be repaired";
    EXPECT_EQ(fs::symlink_status(save).type(),
              pipe ? fs::file_type::fifo : fs::file_type::directory);
    EXPECT_TRUE(TempFiles(dir_.Path()).empty());
  }
}

TEST_F(DamagedSave, TemporaryFilesNeverOutliveTheSaveThatMadeThem) {
  dir_.Write("SaveData.dat", DefaultBytes());
  // A save stopped part-way by a process that has ended since, one of a process still running,
  // and a file of the player's own with a similar name.
  const pid_t child = fork();
  // _exit skips the exit handlers and buffered output the child inherited from the test program.
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // Until it is reaped, an ended child still occupies its process id and could pass for running.
  waitpid(child, nullptr, 0);
  const std::string stale = "SaveData.dat." + std::to_string(child) + ".tmp";
  const std::string running = "SaveData.dat." + std::to_string(getppid()) + ".tmp";
  dir_.Write(stale, "half");
  dir_.Write(running, "busy");
  dir_.Write("SaveData.dat.old.tmp", "mine");
  LoadSaveData();
  SaveData.BgmVolume = 50;
  SaveGame();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists("SaveData.dat.old.tmp"));
  EXPECT_EQ(dir_.Read("SaveData.dat")[4], 50);

  // A write that fails part-way (the disk will take no more than 10 bytes) takes its temporary
  // file with it and leaves the save whole.
  fs::remove(running);
  fs::remove("SaveData.dat.old.tmp");
  const std::string before = dir_.Read("SaveData.dat");
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit drops, so it can be raised again without privileges. Ten bytes cannot hold
  // the 84 of a save.
  small.rlim_cur = 10;
  // By default this signal ends the process; ignored, it lets the write fail with an error
  // instead.
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveData.BgmVolume = 60;
  SaveGame();
  // The limit covers every file the process writes, so it is lifted before the checks.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_TRUE(DebugTextShows("ファイルオープンエラー"));
  EXPECT_EQ(dir_.Read("SaveData.dat"), before);
  EXPECT_TRUE(TempFiles(dir_.Path()).empty());
}

TEST_F(DamagedSave, ALinkedSaveIsWrittenThroughAndEveryFileKeepsItsPermissions) {
  struct Case {
    bool linked;
    mode_t mode;
  };
  // Under this mask an ordinary new file would not get mode 0600 or 0640 by itself, so matching
  // modes must have been carried over.
  const mode_t mask = umask(022);
  for (const Case c : {Case{false, 0600}, Case{true, 0640}}) {
    SCOPED_TRACE(c.linked ? "linked" : "plain");
    fs::remove_all("SaveData.dat");
    fs::remove_all("keep");
    const std::string file = c.linked ? "keep/save.bin" : "SaveData.dat";
    dir_.Write(file, DefaultBytes());
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    if (c.linked) fs::create_symlink("keep/save.bin", "SaveData.dat");
    LoadSaveData();
    SaveData.SeVolume = 12;
    SaveGame();
    EXPECT_EQ(dir_.Read(file)[8], 12);
    // Renaming a temporary file over the link would have left a plain file here.
    EXPECT_EQ(fs::is_symlink("SaveData.dat"), c.linked);
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_TRUE(TempFiles(dir_.Path()).empty());
    if (c.linked) {
      // A temporary file could also be left beside the link's target, and TempFiles does not look
      // into subfolders.
      EXPECT_TRUE(TempFiles(dir_.Path() + "/keep").empty());
    }
  }
  umask(mask);
}

}  // namespace
