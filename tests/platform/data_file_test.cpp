#include "platform/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

std::string Read(const char* path) {
  std::vector<unsigned char> out;
  if (!ReadDataFile(path, out)) return "<none>";
  return std::string(out.begin(), out.end());
}

// Sets a folder's change time an hour back, as a data folder unpacked long ago has it.
void Age(const std::string& folder) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << folder;
}

TEST(LooseLookupTest, FoldersAndFilesInAnyLetterCase) {
  ScratchDir dir;
  dir.Write("IMG/Chara/BOSS/boss00_00_00.bmp", "boss");
  dir.Write("img2/a.txt", "lower");
  dir.Write("img2/A.TXT", "upper");
  dir.Write("img3/x/f", "in the folder");
  dir.Write("img3/X", "a file of the same name");
  EXPECT_EQ(Read("img/chara/Boss/Boss00_00_00.bmp"), "boss");
  EXPECT_EQ(Read("Img/CHARA/boss/BOSS00_00_00.BMP"), "boss");
  EXPECT_EQ(ResolveLoosePath("img/chara/boss/BOSS00_00_00.bmp"), "IMG/Chara/BOSS/boss00_00_00.bmp");
  // The spelling asked for wins over another that differs only in letter case.
  EXPECT_EQ(Read("img2/a.txt"), "lower");
  EXPECT_EQ(Read("img2/A.TXT"), "upper");
  EXPECT_NE(Read("img2/a.TXT"), "<none>");
  // A folder is looked for among folders, a file among files.
  EXPECT_EQ(Read("img3/X/f"), "in the folder");
  EXPECT_EQ(Read("IMG3/x"), "a file of the same name");
  EXPECT_EQ(Read("img/chara/boss"), "<none>");
  EXPECT_EQ(Read("img/chara/boss/missing.bmp"), "<none>");
  EXPECT_EQ(Read("nowhere/a.txt"), "<none>");
}

TEST(LooseLookupTest, RememberedFoldersFollowTheirChanges) {
  ScratchDir dir;
  dir.Write("img/chara/a.bmp", "a");
  for (const char* folder : {"img/chara", "img", "."}) Age(folder);
  EXPECT_EQ(Read("IMG/Chara/A.bmp"), "a");
  EXPECT_EQ(Read("img/chara/b.bmp"), "<none>");
  // A file added, a file removed and a folder renamed after the folders were read.
  dir.Write("img/chara/B.BMP", "b");
  EXPECT_EQ(Read("img/chara/b.bmp"), "b");
  for (const char* folder : {"img/chara", "img"}) Age(folder);
  EXPECT_EQ(Read("img/chara/b.bmp"), "b");
  ASSERT_EQ(unlink("img/chara/B.BMP"), 0);
  EXPECT_EQ(Read("img/chara/b.bmp"), "<none>");
  std::filesystem::rename("img/chara", "img/CHARA2");
  EXPECT_EQ(Read("img/chara/a.bmp"), "<none>");
  EXPECT_EQ(Read("img/chara2/a.bmp"), "a");
}

// A stamp may only be trusted once settled: a file rewritten within the same tick of the file
// system's clock keeps its times, and then only the first stamp's being unsettled tells.
TEST(DataFileStampTest, ASettledStampChangesWithItsFile) {
  ScratchDir dir;
  dir.Write("img/Shown.bmp", "one");
  DataFileStamp fresh, now;
  ASSERT_TRUE(StampDataFile("IMG/shown.BMP", fresh));
  EXPECT_EQ(fresh.file, "img/Shown.bmp");
  EXPECT_FALSE(fresh.settled) << "just written";
  dir.Write("img/Shown.bmp", "two");
  ASSERT_TRUE(StampDataFile("img/Shown.bmp", now));
  EXPECT_TRUE(now != fresh || !fresh.settled);

  // Past the margin of a clock that keeps fractions of a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  DataFileStamp settled, again;
  ASSERT_TRUE(StampDataFile("img/Shown.bmp", settled));
  ASSERT_TRUE(StampDataFile("img/shown.bmp", again));
  EXPECT_EQ(settled.file, again.file);
  EXPECT_EQ(settled.changedNs, again.changedNs) << "an unchanged file keeps its stamp";
  dir.Write("img/Shown.bmp", "333");  // the same length
  ASSERT_TRUE(StampDataFile("img/Shown.bmp", now));
  EXPECT_TRUE(now != settled || !settled.settled);
  if (settled.settled) {
    EXPECT_NE(now.changedNs, settled.changedNs);
  }
  ASSERT_EQ(unlink("img/Shown.bmp"), 0);
  EXPECT_FALSE(StampDataFile("img/Shown.bmp", now));
}

}  // namespace
