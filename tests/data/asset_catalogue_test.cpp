#include "data/asset_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/anime_tables.h"
#include "data/save_data.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "support/bmp_bytes.h"
#include "support/test_support.h"

namespace {

void Put(std::string& b, unsigned v, int width) {
  for (int i = 0; i < width; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
}

// A w x h 24-bit BMP of one colour. The loader tells formats by their bytes, so the same
// picture serves for names ending in .png as well.
std::string Bmp(int w, int h) {
  int row = (w * 3 + 3) / 4 * 4;
  std::string b = Bmp24Header(w, h);
  b += std::string(row * h, '\x40');
  return b;
}

// A short silent WAV; the mixer tells formats by their bytes too.
std::string Wav() {
  std::string b = "RIFF";
  Put(b, 36 + 400, 4);
  b += "WAVEfmt ";
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, 1, 2);
  Put(b, 22050, 4);
  Put(b, 44100, 4);
  Put(b, 2, 2);
  Put(b, 16, 2);
  b += "data";
  Put(b, 400, 4);
  b += std::string(400, '\0');
  return b;
}

class AssetCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(AnimeTable, 0, sizeof AnimeTable);
    std::memset(AnimeTableAnimations, 0, sizeof AnimeTableAnimations);
    std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
    std::memset(SlotTable, 0, sizeof SlotTable);
    std::memset(LogoPieces, 0, sizeof LogoPieces);
    std::memset(BgmSounds, 0, sizeof BgmSounds);
    std::memset(SeSounds, 0, sizeof SeSounds);
    ScreenW = 1280;
    KitSetOffscreen(true);
    ASSERT_EQ(KitStartup(), 0);
  }
  void TearDown() override { KitShutdown(); }
  ScratchDir dir_;
};

TEST_F(AssetCatalogueTest, ImagesTakeTheirPlacesAndSizes) {
  dir_.Write("img/title/CPLG/CampanyLogo_01.png", Bmp(10, 4));
  dir_.Write("img/title/CPLG/CampanyLogo_02.png", Bmp(20, 4));
  dir_.Write("img/title/CPLG/CampanyLogo_03.png", "BM, but not a picture");
  dir_.Write("img/title/CPLG/CampanyLogo_04.png", Bmp(5, 4));  // 05 is missing
  dir_.Write("img/title/config/ButtonAction3.png", Bmp(2, 2));
  dir_.Write("img/title/config/Button4.png", Bmp(2, 2));
  dir_.Write("img/slotsetting/Slot/Slot01_02_00.bmp", Bmp(3, 3));
  dir_.Write("img/slotsetting/Slot/Slot01_02_01.bmp", Bmp(12, 6));
  dir_.Write("img/end/EndText1.bmp", Bmp(2, 2));
  LoadAllImages();

  int x[12];
  for (int i = 0; i < 12; ++i) x[i] = LogoPieces[i].x;
  EXPECT_EQ(x[0], 310);
  EXPECT_EQ(x[1], 320);
  EXPECT_EQ(x[2], 340);
  EXPECT_EQ(x[3], 340);  // piece 2 (file 03) is broken: it has no width
  EXPECT_EQ(x[4], 345);
  EXPECT_EQ(x[5], 345);  // nor has piece 4, whose file is missing
  EXPECT_EQ(LogoPieces[1].w, 20);
  EXPECT_EQ(LogoPieces[2].image, -1);
  EXPECT_EQ(LogoPieces[11].y, 320);

  EXPECT_EQ(TitleTextSprites[3].x, 120);
  EXPECT_EQ(TitleTextSprites[3].y, 161);
  EXPECT_EQ(TitleItemSprites[5].x, 682 + 64 * 5);
  EXPECT_EQ(TitleItemSprites[5].y, 422 + 48 * 5);
  const int rowY[11] = {-100, 160, 200, 240, -100, -100, -100, -100, 280, 320, 360};
  for (int r = 0; r < 11; ++r) {
    EXPECT_EQ(ButtonActionSprites[r].x, 75);
    EXPECT_EQ(ButtonActionSprites[r].y, rowY[r]);
    EXPECT_EQ(ButtonSprites[r].x, 400);
    EXPECT_EQ(ButtonSprites[r].y, rowY[r]);
    EXPECT_EQ(KeySprites[r].x, 642);
    EXPECT_EQ(KeySprites[r].y, 160 + 40 * r);
  }
  EXPECT_GE(ButtonActionSprites[3].image, 0);  // row r is ButtonAction r ...
  EXPECT_GE(ButtonSprites[3].image, 0);        // ... and Button r + 1
  EXPECT_EQ(ButtonSprites[4].image, -1);

  const int endX[5] = {325, 369, 980, 778, 243};
  const int endY[5] = {160, 160, 480, 420, 420};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(EndTextSprites[i].x, endX[i]) << i;
    EXPECT_EQ(EndTextSprites[i].y, endY[i]) << i;
    EXPECT_EQ(EndTriSprites[i].x, 897);
    EXPECT_EQ(EndTriSprites[i].y, 268);
  }
  EXPECT_GE(EndTextSprites[1].image, 0);
  EXPECT_EQ(EndTextSprites[0].image, -1);

  const SlotEntry& slot = SlotTable[1][2][0];
  EXPECT_GE(slot.Image, 0);
  EXPECT_GE(slot.HighlightImage, 0);
  EXPECT_NE(slot.Image, slot.HighlightImage);
  EXPECT_EQ(slot.HighlightW, 12);
  EXPECT_EQ(slot.HighlightH, 6);

  const char* labels[5] = {"Change Window Mode", "Set BGM Volume", "Set Sound Volume",
                           "Set Player's Life ", "Exit"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(OptionItems[i].label, labels[i]);
    EXPECT_EQ(OptionItems[i].x, 75);
    EXPECT_EQ(OptionItems[i].y, 160 + 40 * i);
  }
  EXPECT_EQ(OptionItems[5].x, 0);  // the list ends here
  EXPECT_STREQ(OptionItems[0].choices[1], "FullScreen");
  EXPECT_STREQ(OptionItems[3].choices[2], "7");
  EXPECT_EQ(OptionItems[1].choices[0], nullptr);
}

TEST_F(AssetCatalogueTest, AreaFacesStopAtTheFirstMissingPicture) {
  dir_.Write("img/title/Erea/erea0face.bmp", Bmp(4, 4));
  dir_.Write("img/title/Erea/erea1face.bmp", Bmp(4, 4));
  dir_.Write("img/title/Erea/erea3face.bmp", Bmp(4, 4));
  for (Sprite& face : EreaFaceSprites) face.image = 777;
  EreaFaceSprites[0].x = 336;  // positions belong to the menus, not the loader
  LoadAllImages();
  EXPECT_GE(EreaFaceSprites[0].image, 0);
  EXPECT_NE(EreaFaceSprites[0].image, 777);
  EXPECT_GE(EreaFaceSprites[1].image, 0);
  EXPECT_NE(EreaFaceSprites[1].image, 777);
  EXPECT_EQ(EreaFaceSprites[2].image, -1);
  EXPECT_EQ(EreaFaceSprites[3].image, 777);
  EXPECT_EQ(EreaFaceSprites[0].x, 336);
}

TEST_F(AssetCatalogueTest, BlockAndAnimationFramesFollowTheirTables) {
  BlockAnimeTable[0][0] = {8, 0, 0, 1, 2, 0, 0};
  BlockAnimeTable[2][0] = {5, 0, 0, 1, 1, 0, 0};  // type 1 has no frames and stops the sizes
  BlockCount = 3;
  dir_.Write("img/block/Block00_00.bmp", Bmp(8, 16));
  dir_.Write("img/block/Block00_01.bmp", Bmp(8, 16));
  dir_.Write("img/block/Block01_00.bmp", Bmp(8, 16));
  dir_.Write("img/block/Block02_00.bmp", Bmp(24, 8));
  BlockImages[1][0] = 777;
  AnimeTable[3][4][1][0].FrameCount = 2;
  AnimeTableAnimations[3][4] = 2;
  dir_.Write("img/chara/Boss/boss04_01_00.bmp", Bmp(30, 40));  // the folder's other spelling
  AnimeTable[1][0][0][0].FrameCount = 1;
  AnimeTableAnimations[1][0] = 1;
  dir_.Write("img/chara/player/player00_00_00.bmp", Bmp(16, 32));
  LoadAllImages();

  EXPECT_GE(BlockImages[0][1], 0);
  EXPECT_EQ(BlockImages[1][0], 777);  // a type without frames gets no image
  EXPECT_GE(BlockImages[2][0], 0);
  EXPECT_EQ(BlockAnimeTable[0][0].FrameImageW, 8);
  EXPECT_EQ(BlockAnimeTable[0][0].FrameImageH, 16);
  EXPECT_EQ(BlockAnimeTable[2][0].FrameImageW, 0);

  const AnimeFrame* boss = AnimeTable[3][4][1];
  EXPECT_GE(boss[0].FrameImage, 0);
  EXPECT_EQ(boss[0].FrameImageW, 30);
  EXPECT_EQ(boss[0].FrameImageH, 40);
  EXPECT_EQ(boss[1].FrameImage, -1);
  EXPECT_EQ(boss[2].FrameImage, 0);  // past the frame count: not loaded
  EXPECT_EQ(AnimeTable[1][0][0][0].FrameImageH, 32);
}

TEST_F(AssetCatalogueTest, SoundsLoadOnceAndMusicStops) {
  dir_.Write("img/title/CPLG/Sound.mp3", Wav());
  dir_.Write("sound/bgm00.mp3", Wav());
  dir_.Write("sound/se31.mp3", Wav());
  dir_.Write("sound/se30.mp3", "ID3 and then nothing a decoder can use");
  SaveData.BgmVolume = 30;
  SaveData.SeVolume = 30;
  // As in the game, the logo's own sound is loaded first; music slot 0 then holds a handle
  // that is not 0, which is what marks the sounds as loaded.
  SoundHandle logo = LoadSoundFile("img/title/CPLG/Sound.mp3", 3, -1);
  ASSERT_GE(logo, 0);
  LoadAllSounds();
  ASSERT_NE(BgmSounds[0], 0);
  EXPECT_GE(BgmSounds[0], 0);
  EXPECT_EQ(BgmSounds[1], -1);
  EXPECT_EQ(BgmSounds[16], 0);  // slots past 15 stay empty
  EXPECT_GE(SeSounds[31], 0);
  EXPECT_EQ(SeSounds[30], -1);
  SoundHandle first = BgmSounds[0];
  // Second time round: nothing is loaded again, only the wait.
  int before = TickMs();
  LoadAllSounds();
  EXPECT_EQ(TickMs() - before, 1200);
  EXPECT_EQ(BgmSounds[0], first);
  StartSound(BgmSounds[0], 3, 1);
  StartSound(SeSounds[31], 3, 1);
  StopAllMusic();
  EXPECT_FALSE(KitSoundIsPlaying(BgmSounds[0]));
  EXPECT_TRUE(KitSoundIsPlaying(SeSounds[31]));  // effects are not stopped
}

}  // namespace
