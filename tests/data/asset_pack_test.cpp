// The whole content pack through the start-up loaders, against the one-by-one loading the game
// did before pictures were decoded in batches and sounds in the background.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/game.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/data_file.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

// The picture as the kit made it before: decoded, converted to ARGB and keyed pixel by pixel.
bool DecodeOneByOne(const std::string& path, std::vector<std::uint32_t>& argb, int* w, int* h) {
  std::vector<unsigned char> bytes;
  if (!ReadDataFile(path.c_str(), bytes) || bytes.empty()) return false;
  // The stream only points into bytes, so the buffer has to outlive the decoding. The 1 passed to
  // the loaders below makes them close the stream, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // TGA has no signature at its start for SDL_image to recognise, so the type has to be named from
  // the file's ending.
  bool tga = path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".tga") == 0;
  SDL_Surface* loaded = tga ? IMG_LoadTyped_RW(rw, 1, "TGA") : IMG_Load_RW(rw, 1);
  if (!loaded) return false;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return false;
  *w = surface->w;
  *h = surface->h;
  argb.clear();
  for (int y = 0; y < surface->h; ++y) {
    // Rows are stepped by pitch, which counts bytes and may include padding after the last pixel.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      // Pure green is the colour key: 0xFF00FF00 becomes 0x0000FF00, losing its alpha but keeping
      // its colour bits. Other pixels keep the alpha they were decoded with.
      argb.push_back((row[x] & 0xFFFFFF) == 0x00FF00 ? row[x] & 0xFFFFFF : row[x]);
    }
  }
  SDL_FreeSurface(surface);
  return true;
}

// Formats with fewer than three numbers simply ignore the spare arguments, so one helper serves
// every numbered name here.
std::string Format(const char* format, int a = 0, int b = 0, int c = 0) {
  char path[256];
  std::snprintf(path, sizeof path, format, a, b, c);
  return path;
}

// Every slot of the catalogue with the file it is loaded from.
std::vector<std::pair<ImageHandle, std::string>> CatalogueSlots() {
  // The handles are copied out of the global tables at the moment of the call, so the loaders must
  // have run first.
  std::vector<std::pair<ImageHandle, std::string>> slots;
  auto add = [&](ImageHandle image, const std::string& path) { slots.emplace_back(image, path); };
  for (int i = 0; i < 12; ++i) {
    // The files count from 1 and the array from 0: LogoPieces[0] comes from CampanyLogo_01.png.
    add(LogoPieces[i].image, Format("img/title/CPLG/CampanyLogo_%02d.png", i + 1));
  }
  for (int i = 0; i < 4; ++i)
    add(TitleTextSprites[i].image, Format("img/title/TitleText%d.png", i));
  for (int i = 0; i < 6; ++i)
    add(TitleItemSprites[i].image, Format("img/title/TitleItem%d.png", i));
  for (int r = 0; r < ButtonRows; ++r) {
    // The three columns are numbered differently: row 3 takes ButtonAction3 but Button4 and Key4.
    add(ButtonActionSprites[r].image, Format("img/title/config/ButtonAction%d.png", r));
    add(ButtonSprites[r].image, Format("img/title/config/Button%d.png", r + 1));
    add(KeySprites[r].image, Format("img/title/config/Key%d.png", r + 1));
  }
  add(TitleSelectIconImage, "img/title/TitleSelectIcon.tga");
  // The loader stops at the first missing face and leaves later slots untouched, so their values
  // mean nothing. With erea2face.bmp missing, only faces 0 and 1 are listed.
  for (int i = 0; i < EreaFaceCount && EreaFaceSprites[i].image > 0; ++i) {
    add(EreaFaceSprites[i].image, Format("img/title/Erea/erea%dface.bmp", i));
  }
  add(EreaSelectImages[0], "img/title/Erea/EreaSelect00.bmp");
  add(EreaSelectImages[1], "img/title/Erea/EreaSelect01.bmp");
  // The order of these names is the order of SlotSettingSprites; moving one would pair a handle
  // with the wrong file.
  const char* slotSetting[7] = {"SoltSettingText00", "Cursol00",         "Cursol01", "OK00", "OK01",
                                "Cursol02",          "SoltSettingText01"};
  for (int i = 0; i < 7; ++i) {
    add(SlotSettingSprites[i].image, std::string("img/slotsetting/") + slotSetting[i] + ".png");
  }
  add(PauseImages[0], "img/pause/PauseScreen.png");
  for (int i = 1; i < 10; ++i) add(PauseImages[i], Format("img/pause/PauseScreenText%d.png", i));
  for (int g = 0; g < CatalogueSlotGroups; ++g) {
    for (int s = 0; s < CatalogueSlotsPerGroup; ++s) {
      add(SlotTable[g][s][0].Image, Format("img/slotsetting/Slot/Slot%02d_%02d_00.bmp", g, s));
      add(SlotTable[g][s][0].HighlightImage,
          Format("img/slotsetting/Slot/Slot%02d_%02d_01.bmp", g, s));
    }
  }
  for (int i = 0; i < 5; ++i) {
    add(EndTextSprites[i].image, Format("img/end/EndText%d.bmp", i));
    add(EndTriSprites[i].image, Format("img/end/EndTri%d.png", i));
    add(EreaBackgrounds[i], Format("img/bg/EreaBG%d.png", i));
  }
  for (int i = 0; i < 6; ++i) add(RankImages[i], Format("img/end/Rank%d.bmp", i));
  add(DamageEffectImage, "img/DamageEffect.bmp");
  add(TriImage, "img/Tri.tga");
  add(NumberPeriodImage, "img/etc/NumberPeriod.bmp");
  for (int i = 0; i < 10; ++i) add(NumberImages[i], Format("img/etc/Number%d.bmp", i));
  add(EreaClearImages[0], "img/etc/EreaClear0.bmp");
  add(EreaClearImages[1], "img/etc/EreaClear1.bmp");
  add(StageSelectImage, "img/etc/StageSelect.bmp");
  add(TitlePlayerImage, "img/title/player00_02_00.bmp");
  for (int t = 0; t < BlockImageTypes; ++t) {
    // The first frame of a type holds the count for the whole type. The second bound keeps a
    // larger count from running past the row of images.
    for (int f = 0; f < BlockAnimeTable[t][0].FrameCount && f < BlockImageFrames; ++f) {
      add(BlockImages[t][f], Format("img/block/Block%02d_%02d.bmp", t, f));
    }
  }
  // Indexed by the first index of AnimeTable, which is used from 1, so entry 0 is only a
  // placeholder and must not reach Format.
  const char* frames[7] = {nullptr,
                           "img/chara/player/player%02d_%02d_%02d.bmp",
                           "img/chara/enemy/enemy%02d_%02d_%02d.bmp",
                           "img/chara/boss/boss%02d_%02d_%02d.bmp",
                           "img/effect/effect%02d_%02d_%02d.bmp",
                           "img/item/item%02d_%02d_%02d.bmp",
                           "img/systemeffect/systemeffect%02d_%02d_%02d.bmp"};
  for (int kind = 1; kind <= 6; ++kind) {
    for (int k = 0; k < AnimeSubTypes; ++k) {
      for (int a = 0; a < AnimeCount; ++a) {
        const AnimeFrame* frame = AnimeTable[kind][k][a];
        // As with blocks, frame 0 carries the count for its animation; a count of 0 adds nothing.
        for (int f = 0; f < frame[0].FrameCount && f < AnimeFrames; ++f) {
          add(frame[f].FrameImage, Format(frames[kind], k, a, f));
        }
      }
    }
  }
  return slots;
}

class ContentPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path pack = fs::path(ORVANTA_BINARY_DIR) / "game";
    // CTest builds the pack before these tests (the ContentPack test); run alone they need it
    // built by scripts/content.
    if (!fs::exists(pack / "img") && !fs::exists(pack / "img.zqa")) {
      FAIL() << "no content pack in " << pack << " (scripts/content builds it)";
    }
    // Set only once the pack is found. The loaders use relative paths, so the working directory
    // has to change before anything is loaded.
    previous_ = fs::current_path();
    fs::current_path(pack);
    std::memset(AnimeTable, 0, sizeof AnimeTable);
    std::memset(AnimeTableAnimations, 0, sizeof AnimeTableAnimations);
    std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
    std::memset(SlotTable, 0, sizeof SlotTable);
    // A music slot 0 that is not 0 tells LoadAllSounds that the sounds are already loaded, so a
    // handle left by another test would make it skip the work.
    std::memset(BgmSounds, 0, sizeof BgmSounds);
    std::memset(SeSounds, 0, sizeof SeSounds);
    KitSetOffscreen(true);
    ASSERT_EQ(KitStartup(), 0);
    ScreenW = 1280;
    ScreenH = 720;
  }
  void TearDown() override {
    // Google Test calls TearDown even after SetUp has failed. An empty path means SetUp gave up
    // before starting the kit, so there is nothing to undo.
    if (previous_.empty()) return;
    KitShutdown();
    fs::current_path(previous_);
  }
  fs::path previous_;
};

TEST_F(ContentPackTest, EveryPictureIsWhatTheOneByOneLoaderMade) {
  LoadAllAssets();
  std::set<ImageHandle> seen;
  for (const auto& [image, path] : CatalogueSlots()) {
    if (image == -1) {
      // Missing from the pack, or broken: then the one-by-one loader failed on it too.
      std::vector<std::uint32_t> pixels;
      int w = 0, h = 0;
      EXPECT_FALSE(DecodeOneByOne(path, pixels, &w, &h)) << path;
      continue;
    }
    // Handle 0 is refused too, because a cleared table still holds 0 where nothing was loaded.
    ASSERT_GT(image, 0) << path;
    // Catches a batch that decodes the right pictures but hands them to the wrong slots.
    EXPECT_EQ(KitImagePath(image), path);
    seen.insert(image);
  }
  // Missing pictures are tolerated above, so without this floor a nearly empty pack would pass.
  EXPECT_GT(seen.size(), 500u);
  // A picture that was loaded but is held by no listed slot makes the live count larger than the
  // set.
  EXPECT_EQ(static_cast<int>(seen.size()), KitLiveImageCount()) << "each picture has its slot";
  for (ImageHandle image : seen) {
    std::vector<std::uint32_t> now, before;
    int w = 0, h = 0, sizeW = 0, sizeH = 0;
    // The reference is decoded from the path the kit recorded, which the loop above has already
    // matched to the slot.
    ASSERT_TRUE(DecodeOneByOne(KitImagePath(image), before, &w, &h)) << KitImagePath(image);
    ASSERT_EQ(QueryImageSize(image, &sizeW, &sizeH), 0);
    EXPECT_EQ(sizeW, w);
    EXPECT_EQ(sizeH, h);
    ASSERT_TRUE(KitImagePixels(image, now));
    EXPECT_TRUE(now == before) << KitImagePath(image);
  }
}

TEST_F(ContentPackTest, EverySoundIsWhatTheOneByOneLoaderMade) {
  PrepareAllSounds();
  LoadAllSounds();
  std::vector<std::pair<SoundHandle, std::string>> sounds;
  for (int n = 0; n < BgmLoaded; ++n)
    sounds.emplace_back(BgmSounds[n], Format("sound/bgm%02d.mp3", n));
  for (int n = 0; n < SeSlots; ++n) sounds.emplace_back(SeSounds[n], Format("sound/se%02d.mp3", n));
  int streamed = 0;
  for (const auto& [sound, path] : sounds) {
    // Unlike the pictures, no sound may be missing: -1 and 0 both end the test.
    ASSERT_GT(sound, 0) << path;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadDataFile(path.c_str(), bytes));
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (KitSoundIsStreamed(sound)) {
      // A long piece plays from its file: as long as it was when it sat decoded.
      Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
      ASSERT_NE(music, nullptr);
      // The duration is in seconds, and SDL_mixer reports an unknown one as a negative number,
      // which fails here as well.
      EXPECT_GT(Mix_MusicDuration(music), 20.0) << path;
      // The music reads from bytes while it is open, so it is freed before the buffer goes at the
      // end of this pass.
      Mix_FreeMusic(music);
      ++streamed;
      continue;
    }
    // Mix_LoadWAV_RW converts to the format the mixer was opened with, so the reference can only
    // be made while the audio device is open.
    Mix_Chunk* before = Mix_LoadWAV_RW(rw, 1);
    ASSERT_NE(before, nullptr) << path;
    std::vector<std::uint8_t> now;
    ASSERT_TRUE(KitSoundSamples(sound, now));
    // alen counts bytes, not samples, so the whole converted buffer is compared.
    EXPECT_TRUE(now == std::vector<std::uint8_t>(before->abuf, before->abuf + before->alen))
        << path;
    Mix_FreeChunk(before);
  }
  // With no streamed sound, the duration branch above would never have been tried.
  EXPECT_GT(streamed, 0) << "the long pieces stream";
  for (int n = 0; n < SeSlots; ++n) EXPECT_FALSE(KitSoundIsStreamed(SeSounds[n]));
}

}  // namespace
