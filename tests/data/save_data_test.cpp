#include "data/save_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/kit.h"
#include "state/pad_hold.h"
#include "support/test_support.h"

namespace {

std::string DefaultBytes() {
  std::string bytes;
  auto put = [&](int v) {
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>((v >> (8 * b)) & 255);
  };
  put(1);
  put(30);
  put(30);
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
    DebugClear();
  }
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
  EXPECT_EQ(SaveData.BgmVolume, 0x50);
  EXPECT_EQ(SaveData.SeVolume, 0);
  EXPECT_EQ(RoleBinding[0], 0);
  EXPECT_EQ(dir_.Read("SaveData.dat").size(), 6u) << "reading never rewrites the file";
}

TEST_F(SaveDataTest, SaveRoundTripsBindingsAndFields) {
  LoadSaveData();
  RoleBinding[1] = 5;
  RoleBinding[4] = 2;
  SaveData.LastRank = 6;
  SaveData.PlayerLife = 2;
  SaveGame();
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
  std::filesystem::create_directory(temp);
  SaveData.BgmVolume = 99;
  SaveGame();
  EXPECT_TRUE(DebugTextShows("ファイルオープンエラー"));
  EXPECT_EQ(dir_.Read("SaveData.dat"), stored);
}

TEST_F(SaveDataTest, StoredValuesAreRangeCheckedWhereUsed) {
  std::string bytes = DefaultBytes();
  bytes[4] = '\xff';  // music volume 255 (and beyond, with the next bytes)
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

}  // namespace
