// The screen pictures, terrain blocks and the block and slot tables: every file the screens
// load is there, at the sizes their fixed positions assume, and the game's own loaders read
// the two tables into what the stage and the gauge need.
#include "screens/screen_art.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/image.h"
#include "data/anime_tables.h"
#include "data/table_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Temp() {
  std::string pattern = (fs::temp_directory_path() / "orvanta-screens-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? made : pattern;
}

// The game opens its tables relative to the working directory.
struct InFolder {
  fs::path previous = fs::current_path();
  explicit InFolder(const std::string& dir) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(previous); }
};

class ScreenArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = Temp();
    ok_ = BuildScreenArt(ORVANTA_CONTENT_DIR, out_, &error_);
  }
  static void TearDownTestSuite() { fs::remove_all(out_); }
  void SetUp() override { ASSERT_TRUE(ok_) << error_; }

  static Image Read(const std::string& rel) { return ReadImageFile(out_ + "/" + rel); }

  static std::string out_;
  static std::string error_;
  static bool ok_;
};
std::string ScreenArt::out_;
std::string ScreenArt::error_;
bool ScreenArt::ok_ = false;

bool HasKey(const Image& img) {
  for (auto p : img.px)
    if ((p | 0xFF000000u) == KeyGreen) return true;
  return false;
}

std::string Numbered(const char* pattern, int n) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

std::string BlockPath(int type, int frame) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "img/block/Block%02d_%02d.bmp", type, frame);
  return buffer;
}

TEST_F(ScreenArt, PicturesFitTheirFixedPlaces) {
  // Logo pieces follow one another from x 310 at one height: 660 wide keeps the logo centred.
  int logoW = 0, logoH = -1;
  for (int i = 1; i <= 12; ++i) {
    Image piece = Read(Numbered("img/title/CPLG/CampanyLogo_%02d.png", i));
    ASSERT_GT(piece.w, 0) << i;
    logoW += piece.w;
    if (logoH < 0) logoH = piece.h;
    EXPECT_EQ(piece.h, logoH) << i;
  }
  EXPECT_EQ(logoW, 1280 - 2 * 310);
  // The title's pieces sit at x 93, 177 and 272: each ends where the next begins.
  EXPECT_LE(Read("img/title/TitleText0.png").w, 177 - 93);
  EXPECT_LE(Read("img/title/TitleText1.png").w, 272 - 177);
  // The reveal band of the end screens covers exactly 629 and 541 pixels, 100 high.
  Image clear = Read("img/end/EndText0.bmp"), over = Read("img/end/EndText1.bmp");
  EXPECT_EQ(clear.w, 629);
  EXPECT_EQ(over.w, 541);
  EXPECT_LE(clear.h, 100);
  EXPECT_LE(over.h, 100);
  // Labels end before their digits: the level's at +106, the spheres' at +324.
  EXPECT_LE(Read("img/end/EndText3.bmp").w, 106);
  EXPECT_LE(Read("img/end/EndText4.bmp").w, 324);
  // Digits step 24 pixels in the tally; the lives mark covers only a digit's empty left edge.
  Image period = Read("img/etc/NumberPeriod.bmp");
  for (int d = 0; d < 10; ++d) {
    Image digit = Read(Numbered("img/etc/Number%d.bmp", d));
    ASSERT_EQ(digit.w, 24) << d;
    for (int y = 0; y < digit.h; ++y)
      for (int x = 0; x < period.w; ++x) ASSERT_EQ(digit.Get(x, y), Rgb(0, 0, 0)) << d;
  }
  EXPECT_LE(period.h, Read("img/etc/Number0.bmp").h);
  // Life marks are 40 apart and stand in the band below the stage (y 682 to 720).
  Image tri = Read("img/Tri.tga");
  EXPECT_LE(tri.w, 40);
  EXPECT_LE(694 - 12 + tri.h, 720);
  // Portraits and their frames fill the 144-pixel squares of the area select; exactly five
  // portraits, since the loader stops at the first missing one.
  for (int i = 0; i < 5; ++i) {
    Image face = Read(Numbered("img/title/Erea/erea%dface.bmp", i));
    EXPECT_EQ(face.w, 144) << i;
    EXPECT_EQ(face.h, 144) << i;
  }
  EXPECT_FALSE(fs::exists(out_ + "/img/title/Erea/erea5face.bmp"));
  for (int i = 0; i < 2; ++i) {
    Image frame = Read(Numbered("img/title/Erea/EreaSelect%02d.bmp", i));
    EXPECT_EQ(frame.w, 144);
    EXPECT_EQ(frame.h, 144);
  }
  // The heading, card panel and badge stack in the middle of the area select.
  EXPECT_EQ(Read("img/etc/StageSelect.bmp").w, 352);
  EXPECT_LE(235 + Read("img/etc/StageSelect.bmp").h, 280);
  EXPECT_EQ(Read("img/title/Erea/EreaSelectTextBG.bmp").w, 400);
  EXPECT_LE(280 + Read("img/title/Erea/EreaSelectTextBG.bmp").h, 430);
  EXPECT_EQ(Read("img/etc/EreaClear0.bmp").w, 352);
  // The pause panel and its texts, all drawn at (16, 471), end above the display band.
  for (int i = 0; i <= 9; ++i) {
    Image pic =
        Read(i ? Numbered("img/pause/PauseScreenText%d.png", i) : "img/pause/PauseScreen.png");
    ASSERT_GT(pic.w, 0) << i;
    EXPECT_LE(471 + pic.h, 672) << i;
    EXPECT_LE(16 + pic.w, 1280) << i;
  }
  // Gauge labels fit the label strip inside the frames of a 70-pixel cell.
  for (int g = 0; g < 6; ++g)
    for (int s = 0; s < 6; ++s)
      for (int hi = 0; hi < 2; ++hi) {
        char path[64];
        std::snprintf(path, sizeof path, "img/slotsetting/Slot/Slot%02d_%02d_%02d.bmp", g, s, hi);
        Image label = Read(path);
        ASSERT_GT(label.w, 0) << path;
        EXPECT_LE(label.w, 70 - 3) << path;
        EXPECT_LE(label.h, 14) << path;
      }
  for (const char* name : {"SoltSettingText00.png", "SoltSettingText01.png", "Cursol00.png",
                           "Cursol01.png", "Cursol02.png", "OK00.png", "OK01.png"})
    EXPECT_GT(Read(std::string("img/slotsetting/") + name).w, 0) << name;
}

TEST_F(ScreenArt, PicturesDrawnWithoutTransparencyHoldNoKeyColour) {
  std::vector<std::string> opaque = {
      "img/title/Demo.bmp",      "img/etc/StageSelect.bmp", "img/title/Erea/EreaSelectTextBG.bmp",
      "img/etc/EreaClear0.bmp",  "img/etc/EreaClear1.bmp",  "img/etc/NumberPeriod.bmp",
      "img/block/Block00_00.bmp"};
  for (int i = 0; i < 10; ++i) opaque.push_back(Numbered("img/etc/Number%d.bmp", i));
  for (int i = 0; i < 5; ++i) opaque.push_back(Numbered("img/end/EndText%d.bmp", i));
  for (int i = 0; i < 5; ++i) opaque.push_back(Numbered("img/bg/EreaBG%d.png", i));
  for (const std::string& path : opaque) {
    Image img = Read(path);
    ASSERT_GT(img.w, 0) << path;
    EXPECT_FALSE(HasKey(img)) << path;
  }
  for (int i = 0; i < 5; ++i) {
    Image bg = Read(Numbered("img/bg/EreaBG%d.png", i));
    EXPECT_EQ(bg.w, 1280);
    EXPECT_EQ(bg.h, 720);
  }
}

TEST_F(ScreenArt, BlockTableGivesEveryTypeItsPictures) {
  InFolder in(out_);
  std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
  LoadBlockAnimeTable();
  int types = 0;
  while (types < BlockTypes && BlockAnimeTable[types][0].FrameCount > 0) ++types;
  ASSERT_GT(types, 74);
  // The game measures block pictures only up to the first type without a duration, and
  // culls a wide block by that size: no gaps before the last type.
  for (int t = types; t < BlockTypes; ++t) EXPECT_EQ(BlockAnimeTable[t][0].FrameCount, 0) << t;
  for (int t = 0; t < types; ++t) {
    const BlockFrame& first = BlockAnimeTable[t][0];
    EXPECT_GT(first.FrameDuration, 0) << t;
    Image frame0 = Read(BlockPath(t, 0));
    ASSERT_GT(frame0.w, 0) << t;
    // Blocks are laid out in 8-pixel cells; only surface pieces reach above their block.
    EXPECT_EQ(frame0.w % 8, 0) << t;
    EXPECT_EQ((frame0.h - first.FrameOffsetY) % 8, 0) << t;
    for (int f = 1; f < first.FrameCount; ++f) {
      Image img = Read(BlockPath(t, f));
      EXPECT_EQ(img.w, frame0.w) << t << " " << f;
      EXPECT_EQ(img.h, frame0.h) << t << " " << f;
      EXPECT_GT(BlockAnimeTable[t][f].FrameDuration, 0) << t << " " << f;
    }
    EXPECT_FALSE(fs::exists(out_ + "/" + BlockPath(t, first.FrameCount))) << t;
  }
  // The wallpaper tiles the area select at 32-pixel steps; the player's block is 32 x 32 and
  // solid; the dark opening's block and the switching pair exist.
  Image wallpaper = Read("img/block/Block00_00.bmp");
  EXPECT_EQ(wallpaper.w, 32);
  EXPECT_EQ(wallpaper.h, 32);
  Image installed = Read("img/block/Block14_00.bmp");
  EXPECT_EQ(installed.w, 32);
  EXPECT_EQ(installed.h, 32);
  EXPECT_EQ(BlockAnimeTable[14][0].Solid, 1);
  EXPECT_EQ(BlockAnimeTable[10][0].Solid, 1);
  EXPECT_EQ(BlockAnimeTable[55][0].Solid, 1);
  EXPECT_EQ(Read("img/block/Block73_00.bmp").w, Read("img/block/Block74_00.bmp").w);
  EXPECT_GT(BlockAnimeTable[74][0].FrameCount, 1);
}

TEST_F(ScreenArt, SlotTableFitsTheGaugeAndItsKeys) {
  InFolder in(out_);
  std::memset(SlotTable, 0, sizeof SlotTable);
  LoadSlotTable();
  // Level 0 cells are 70 wide: the key display aims at 35, 105, ... and the sphere bar's
  // background is 280 or 350 wide.
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(SlotTable[g][0][0].CellWidth, 70) << g;
    EXPECT_NE(SlotTable[g][0][0].Name[0], '\0') << g;
  }
  // Every level an install can reach has a cost: keys open speed levels 1..6, jumps, shots
  // and power 1..4, the barrier its level 0; one install more reaches the next level.
  const int reach[6] = {7, 5, 5, 5, 1, 0};
  int widest = 0;
  for (int g = 0; g < 5; ++g) {
    int most = 0;
    for (int level = 0; level <= reach[g]; ++level) {
      EXPECT_GT(SlotTable[g][0][level].CellWidth, 0) << g << " " << level;
      most = std::max(most, SlotTable[g][0][level].CellWidth);
    }
    widest += most;
  }
  // Even fully installed the gauge ends left of the player's icon at x 650.
  EXPECT_LT(20 + widest, 650);
}

TEST(ScreenArtBuild, SameSourcesGiveTheSameBytes) {
  std::string a = Temp(), b = Temp(), error;
  ASSERT_TRUE(BuildScreenArt(ORVANTA_CONTENT_DIR, a, &error)) << error;
  ASSERT_TRUE(BuildScreenArt(ORVANTA_CONTENT_DIR, b, &error)) << error;
  auto first = Snapshot(a), second = Snapshot(b);
  EXPECT_GT(first.size(), 300u);
  EXPECT_TRUE(first == second);
  fs::remove_all(a);
  fs::remove_all(b);
}

TEST(ScreenArtBuild, ReportsABrokenSource) {
  std::string content = Temp(), out = Temp(), error;
  fs::copy(std::string(ORVANTA_CONTENT_DIR) + "/screens", content + "/screens",
           fs::copy_options::recursive);
  // A block type missing from the middle of the table would stop the game measuring the rest.
  std::ifstream in(content + "/screens/blocks.txt");
  std::stringstream kept;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("5 ", 0) != 0) kept << line << "\n";
  in.close();
  std::ofstream(content + "/screens/blocks.txt") << kept.str();
  EXPECT_FALSE(BuildScreenArt(content, out, &error));
  EXPECT_NE(error.find("without gaps"), std::string::npos) << error;
  fs::remove_all(content);
  fs::remove_all(out);
}

}  // namespace
