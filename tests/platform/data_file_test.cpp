#include "platform/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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

}  // namespace
