#include "data/asset_catalogue.h"

#include <cstdio>

#include "data/anime_tables.h"
#include "data/save_data.h"
#include "state/game_state.h"
#include "state/stage_globals.h"

SizedSprite LogoPieces[12];
Sprite TitleTextSprites[4];
Sprite TitleItemSprites[6];
Sprite ButtonActionSprites[ButtonRows];
Sprite ButtonSprites[ButtonRows];
Sprite KeySprites[ButtonRows];
ImageHandle TitleSelectIconImage;
Sprite EreaFaceSprites[EreaFaceCount];
ImageHandle EreaSelectImages[2];
Sprite SlotSettingSprites[7];
ImageHandle PauseImages[10];
Sprite EndTextSprites[5];
Sprite EndTriSprites[5];
ImageHandle RankImages[6];
ImageHandle EreaBackgrounds[5] = {-1, -1, -1, -1, -1};
ImageHandle DamageEffectImage;
ImageHandle TriImage;
ImageHandle NumberPeriodImage;
ImageHandle NumberImages[10];
ImageHandle EreaClearImages[2];
ImageHandle StageSelectImage;
ImageHandle TitlePlayerImage;
ImageHandle BlockImages[BlockImageTypes][BlockImageFrames];
OptionItem OptionItems[OptionItemSlots];

SoundHandle BgmSounds[BgmSlots];
SoundHandle SeSounds[SeSlots];

namespace {

constexpr int LogoPieceCount = 12;
constexpr int TitleItemCount = 6;
// The rows of the button configuration that are shown; the others sit off screen.
constexpr int ButtonRowY[ButtonRows] = {-100, 160, 200, 240, -100, -100, -100, -100, 280, 320, 360};

ImageHandle LoadImage(const char* format, int a = 0, int b = 0, int c = 0) {
  char path[256];
  std::snprintf(path, sizeof path, format, a, b, c);
  return LoadImageFile(path, 0);
}

// Every kind's frame pictures, in the order the loader visits the kinds.
constexpr struct {
  int kind;
  const char* pattern;
} FramePatterns[] = {
    {1, "img/chara/player/player%02d_%02d_%02d.bmp"},
    {2, "img/chara/enemy/enemy%02d_%02d_%02d.bmp"},
    {3, "img/chara/boss/boss%02d_%02d_%02d.bmp"},
    {4, "img/effect/effect%02d_%02d_%02d.bmp"},
    {5, "img/item/item%02d_%02d_%02d.bmp"},
    {6, "img/systemeffect/systemeffect%02d_%02d_%02d.bmp"},
};

void LoadTitleImages() {
  for (int i = 0; i < LogoPieceCount; ++i) {
    SizedSprite& piece = LogoPieces[i];
    piece.image = LoadImage("img/title/CPLG/CampanyLogo_%02d.png", i + 1);
    QueryImageSize(piece.image, &piece.w, &piece.h);
    // The pieces of the logo sit side by side, each as wide as its picture.
    piece.x = i == 0 ? 310 : LogoPieces[i - 1].x + LogoPieces[i - 1].w;
    piece.y = 320;
  }
  static constexpr Sprite TitleTextPlaces[4] = {
      {93, 35, 0}, {177, 65, 0}, {272, 62, 0}, {120, 161, 0}};
  for (int i = 0; i < 4; ++i) {
    TitleTextSprites[i].image = LoadImage("img/title/TitleText%d.png", i);
  }
  for (int i = 0; i < 4; ++i) {
    TitleTextSprites[i].x = TitleTextPlaces[i].x;
    TitleTextSprites[i].y = TitleTextPlaces[i].y;
  }
  for (int i = 0; i < TitleItemCount; ++i) {
    TitleItemSprites[i].image = LoadImage("img/title/TitleItem%d.png", i);
  }
  // The menu items step down to the right on a diagonal.
  for (int i = 0, x = 682, y = 422; x < 1066 && i < TitleItemCount; ++i, x += 64, y += 48) {
    TitleItemSprites[i].x = x;
    TitleItemSprites[i].y = y;
  }
  for (int r = 0; r < ButtonRows; ++r) {
    ButtonActionSprites[r] = {75, 160 + 40 * r,
                              LoadImage("img/title/config/ButtonAction%d.png", r)};
    ButtonSprites[r].image = LoadImage("img/title/config/Button%d.png", r + 1);
    ButtonSprites[r].x = 400;
    KeySprites[r] = {642, 160 + 40 * r, LoadImage("img/title/config/Key%d.png", r + 1)};
  }
  for (int r = 0; r < ButtonRows; ++r) {
    ButtonActionSprites[r].y = ButtonRowY[r];
    ButtonSprites[r].y = ButtonRowY[r];
  }
  TitleSelectIconImage = LoadImage("img/title/TitleSelectIcon.tga");
}

void FillOptionItems() {
  static constexpr const char* Labels[5] = {"Change Window Mode", "Set BGM Volume",
                                            "Set Sound Volume", "Set Player's Life ", "Exit"};
  for (int i = 0; i < 5; ++i) {
    OptionItems[i] = {Labels[i], {nullptr, nullptr, nullptr}, 75, 160 + 40 * i};
  }
  OptionItems[0].choices[0] = "Window";
  OptionItems[0].choices[1] = "FullScreen";
  OptionItems[3].choices[0] = "3";
  OptionItems[3].choices[1] = "5";
  OptionItems[3].choices[2] = "7";
}

void LoadMenuImages() {
  // The list of area faces ends at the first picture that is missing.
  for (int i = 0; i < EreaFaceCount; ++i) {
    EreaFaceSprites[i].image = LoadImage("img/title/Erea/erea%dface.bmp", i);
    if (EreaFaceSprites[i].image == -1) break;
  }
  EreaSelectImages[0] = LoadImage("img/title/Erea/EreaSelect00.bmp");
  EreaSelectImages[1] = LoadImage("img/title/Erea/EreaSelect01.bmp");
  static constexpr const char* SlotSettingFiles[7] = {"img/slotsetting/SoltSettingText00.png",
                                                      "img/slotsetting/Cursol00.png",
                                                      "img/slotsetting/Cursol01.png",
                                                      "img/slotsetting/OK00.png",
                                                      "img/slotsetting/OK01.png",
                                                      "img/slotsetting/Cursol02.png",
                                                      "img/slotsetting/SoltSettingText01.png"};
  for (int i = 0; i < 7; ++i) SlotSettingSprites[i].image = LoadImage(SlotSettingFiles[i]);
  PauseImages[0] = LoadImage("img/pause/PauseScreen.png");
  for (int i = 1; i < 10; ++i) PauseImages[i] = LoadImage("img/pause/PauseScreenText%d.png", i);
  for (int g = 0; g < CatalogueSlotGroups; ++g) {
    for (int s = 0; s < CatalogueSlotsPerGroup; ++s) {
      SlotEntry& slot = SlotTable[g][s][0];
      slot.Image = LoadImage("img/slotsetting/Slot/Slot%02d_%02d_00.bmp", g, s);
      slot.HighlightImage = LoadImage("img/slotsetting/Slot/Slot%02d_%02d_01.bmp", g, s);
      QueryImageSize(slot.HighlightImage, &slot.HighlightW, &slot.HighlightH);
    }
  }
}

void LoadEndAndStageImages() {
  // The two titles of the end screens are centred on their own widths.
  EndTextSprites[0] = {static_cast<int>((ScreenW - 629) * 0.5), 160,
                       LoadImage("img/end/EndText0.bmp")};
  EndTextSprites[1] = {static_cast<int>((ScreenW - 541) * 0.5), 160,
                       LoadImage("img/end/EndText1.bmp")};
  EndTextSprites[2] = {ScreenW - 300, 480, LoadImage("img/end/EndText2.bmp")};
  EndTextSprites[3] = {778, 420, LoadImage("img/end/EndText3.bmp")};
  EndTextSprites[4] = {243, 420, LoadImage("img/end/EndText4.bmp")};
  for (int i = 0; i < 5; ++i) EndTriSprites[i] = {897, 268, LoadImage("img/end/EndTri%d.png", i)};
  for (int i = 0; i < 6; ++i) RankImages[i] = LoadImage("img/end/Rank%d.bmp", i);
  for (int i = 0; i < 5; ++i) EreaBackgrounds[i] = LoadImage("img/bg/EreaBG%d.png", i);
  DamageEffectImage = LoadImage("img/DamageEffect.bmp");
  TriImage = LoadImage("img/Tri.tga");
  NumberPeriodImage = LoadImage("img/etc/NumberPeriod.bmp");
  for (int i = 0; i < 10; ++i) NumberImages[i] = LoadImage("img/etc/Number%d.bmp", i);
  EreaClearImages[0] = LoadImage("img/etc/EreaClear0.bmp");
  EreaClearImages[1] = LoadImage("img/etc/EreaClear1.bmp");
  StageSelectImage = LoadImage("img/etc/StageSelect.bmp");
  TitlePlayerImage = LoadImage("img/title/player00_02_00.bmp");
}

void LoadBlockImages() {
  for (int t = 0; t < BlockImageTypes; ++t) {
    for (int f = 0; f < BlockAnimeTable[t][0].FrameCount && f < BlockImageFrames; ++f) {
      BlockImages[t][f] = LoadImage("img/block/Block%02d_%02d.bmp", t, f);
    }
  }
  for (int t = 0; t < BlockCount && t < BlockImageTypes && BlockAnimeTable[t][0].FrameDuration != 0;
       ++t) {
    BlockFrame& first = BlockAnimeTable[t][0];
    QueryImageSize(BlockImages[t][0], &first.FrameImageW, &first.FrameImageH);
  }
}

void LoadFrameImages() {
  for (int k = 0; k < AnimeSubTypes; ++k) {
    for (int a = 0; a < AnimeCount; ++a) {
      for (const auto& family : FramePatterns) {
        AnimeFrame(&frames)[AnimeFrames] = AnimeTable[family.kind][k][a];
        for (int f = 0; f < frames[0].FrameCount && f < AnimeFrames; ++f) {
          frames[f].FrameImage = LoadImage(family.pattern, k, a, f);
          QueryImageSize(frames[f].FrameImage, &frames[f].FrameImageW, &frames[f].FrameImageH);
        }
      }
    }
  }
}

}  // namespace

void LoadAllImages() {
  SetColorKey(0, 255, 0);
  LoadTitleImages();
  FillOptionItems();
  LoadMenuImages();
  LoadEndAndStageImages();
  LoadBlockImages();
  LoadFrameImages();
}

void LoadAllSounds() {
  // The logo screen comes round again after the ending; the sounds are loaded only once.
  if (BgmSounds[0] != 0) {
    WaitMs(1200);
    return;
  }
  char path[64];
  for (int n = 0; n < BgmLoaded; ++n) {
    std::snprintf(path, sizeof path, "sound/bgm%02d.mp3", n);
    BgmSounds[n] = LoadSoundFile(path, 3, -1);
    SetSoundVolume(SaveData.BgmVolume, BgmSounds[n]);
  }
  for (int n = 0; n < SeSlots; ++n) {
    std::snprintf(path, sizeof path, "sound/se%02d.mp3", n);
    SeSounds[n] = LoadSoundFile(path, 3, -1);
    SetSoundVolume(SaveData.SeVolume, SeSounds[n]);
  }
}

void StopAllMusic() {
  for (int n = 0; n < BgmSlots; ++n) HaltSound(BgmSounds[n]);
}
