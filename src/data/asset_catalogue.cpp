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

void PlaySe(int n) {
  if (n >= 0 && n < SeSlots) StartSound(SeSounds[n], 1, 1);
}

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

// Names a picture for the next batch; its handle (and size, when asked) arrive with the batch.
void QueueSized(ImageHandle* image, int* w, int* h, const char* format, int a = 0, int b = 0,
                int c = 0) {
  char path[256];
  std::snprintf(path, sizeof path, format, a, b, c);
  QueueImageFile(path, image, w, h);
}

void Queue(ImageHandle* image, const char* format, int a = 0, int b = 0, int c = 0) {
  QueueSized(image, nullptr, nullptr, format, a, b, c);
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

void QueueTitleImages() {
  for (int i = 0; i < LogoPieceCount; ++i) {
    SizedSprite& piece = LogoPieces[i];
    QueueSized(&piece.image, &piece.w, &piece.h, "img/title/CPLG/CampanyLogo_%02d.png", i + 1);
  }
  for (int i = 0; i < 4; ++i) Queue(&TitleTextSprites[i].image, "img/title/TitleText%d.png", i);
  for (int i = 0; i < TitleItemCount; ++i) {
    Queue(&TitleItemSprites[i].image, "img/title/TitleItem%d.png", i);
  }
  for (int r = 0; r < ButtonRows; ++r) {
    Queue(&ButtonActionSprites[r].image, "img/title/config/ButtonAction%d.png", r);
    Queue(&ButtonSprites[r].image, "img/title/config/Button%d.png", r + 1);
    Queue(&KeySprites[r].image, "img/title/config/Key%d.png", r + 1);
  }
  Queue(&TitleSelectIconImage, "img/title/TitleSelectIcon.tga");
}

void PlaceTitleImages() {
  for (int i = 0; i < LogoPieceCount; ++i) {
    SizedSprite& piece = LogoPieces[i];
    // The pieces of the logo sit side by side, each as wide as its picture.
    piece.x = i == 0 ? 310 : LogoPieces[i - 1].x + LogoPieces[i - 1].w;
    piece.y = 320;
  }
  static constexpr Sprite TitleTextPlaces[4] = {
      {93, 35, 0}, {177, 65, 0}, {272, 62, 0}, {120, 161, 0}};
  for (int i = 0; i < 4; ++i) {
    TitleTextSprites[i].x = TitleTextPlaces[i].x;
    TitleTextSprites[i].y = TitleTextPlaces[i].y;
  }
  // The menu items step down to the right on a diagonal.
  for (int i = 0, x = 682, y = 422; x < 1066 && i < TitleItemCount; ++i, x += 64, y += 48) {
    TitleItemSprites[i].x = x;
    TitleItemSprites[i].y = y;
  }
  for (int r = 0; r < ButtonRows; ++r) {
    ButtonActionSprites[r].x = 75;
    ButtonSprites[r].x = 400;
    KeySprites[r].x = 642;
    KeySprites[r].y = 160 + 40 * r;
    ButtonActionSprites[r].y = ButtonRowY[r];
    ButtonSprites[r].y = ButtonRowY[r];
  }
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

// One by one, since the list of area faces ends at the first picture that is missing.
void LoadAreaFaces() {
  for (int i = 0; i < EreaFaceCount; ++i) {
    EreaFaceSprites[i].image = LoadImage("img/title/Erea/erea%dface.bmp", i);
    if (EreaFaceSprites[i].image == -1) break;
  }
}

void QueueMenuImages() {
  Queue(&EreaSelectImages[0], "img/title/Erea/EreaSelect00.bmp");
  Queue(&EreaSelectImages[1], "img/title/Erea/EreaSelect01.bmp");
  static constexpr const char* SlotSettingFiles[7] = {"img/slotsetting/SoltSettingText00.png",
                                                      "img/slotsetting/Cursol00.png",
                                                      "img/slotsetting/Cursol01.png",
                                                      "img/slotsetting/OK00.png",
                                                      "img/slotsetting/OK01.png",
                                                      "img/slotsetting/Cursol02.png",
                                                      "img/slotsetting/SoltSettingText01.png"};
  for (int i = 0; i < 7; ++i) Queue(&SlotSettingSprites[i].image, SlotSettingFiles[i]);
  // The pause screen's panel is as large as the screen and shows only in a stage.
  QueueImageFileLater("img/pause/PauseScreen.png", &PauseImages[0]);
  for (int i = 1; i < 10; ++i) Queue(&PauseImages[i], "img/pause/PauseScreenText%d.png", i);
  for (int g = 0; g < CatalogueSlotGroups; ++g) {
    for (int s = 0; s < CatalogueSlotsPerGroup; ++s) {
      SlotEntry& slot = SlotTable[g][s][0];
      Queue(&slot.Image, "img/slotsetting/Slot/Slot%02d_%02d_00.bmp", g, s);
      QueueSized(&slot.HighlightImage, &slot.HighlightW, &slot.HighlightH,
                 "img/slotsetting/Slot/Slot%02d_%02d_01.bmp", g, s);
    }
  }
}

void QueueEndAndStageImages() {
  // The two titles of the end screens are centred on their own widths.
  EndTextSprites[0].x = static_cast<int>((ScreenW - 629) * 0.5);
  EndTextSprites[1].x = static_cast<int>((ScreenW - 541) * 0.5);
  EndTextSprites[2].x = ScreenW - 300;
  EndTextSprites[3].x = 778;
  EndTextSprites[4].x = 243;
  static constexpr int EndTextY[5] = {160, 160, 480, 420, 420};
  for (int i = 0; i < 5; ++i) {
    EndTextSprites[i].y = EndTextY[i];
    Queue(&EndTextSprites[i].image, "img/end/EndText%d.bmp", i);
  }
  for (int i = 0; i < 5; ++i) {
    EndTriSprites[i].x = 897;
    EndTriSprites[i].y = 268;
    Queue(&EndTriSprites[i].image, "img/end/EndTri%d.png", i);
  }
  for (int i = 0; i < 6; ++i) Queue(&RankImages[i], "img/end/Rank%d.bmp", i);
  // The backgrounds are as large as the screen and only a stage shows them, one at a time: each
  // is decoded when its stage is about to show it, not before the first frame.
  for (int i = 0; i < 5; ++i) {
    char path[256];
    std::snprintf(path, sizeof path, "img/bg/EreaBG%d.png", i);
    QueueImageFileLater(path, &EreaBackgrounds[i]);
  }
  Queue(&DamageEffectImage, "img/DamageEffect.bmp");
  Queue(&TriImage, "img/Tri.tga");
  Queue(&NumberPeriodImage, "img/etc/NumberPeriod.bmp");
  for (int i = 0; i < 10; ++i) Queue(&NumberImages[i], "img/etc/Number%d.bmp", i);
  Queue(&EreaClearImages[0], "img/etc/EreaClear0.bmp");
  Queue(&EreaClearImages[1], "img/etc/EreaClear1.bmp");
  Queue(&StageSelectImage, "img/etc/StageSelect.bmp");
  Queue(&TitlePlayerImage, "img/title/player00_02_00.bmp");
}

void QueueBlockImages() {
  for (int t = 0; t < BlockImageTypes; ++t) {
    for (int f = 0; f < BlockAnimeTable[t][0].FrameCount && f < BlockImageFrames; ++f) {
      Queue(&BlockImages[t][f], "img/block/Block%02d_%02d.bmp", t, f);
    }
  }
}

void SizeBlocks() {
  for (int t = 0; t < BlockCount && t < BlockImageTypes && BlockAnimeTable[t][0].FrameDuration != 0;
       ++t) {
    BlockFrame& first = BlockAnimeTable[t][0];
    QueryImageSize(BlockImages[t][0], &first.FrameImageW, &first.FrameImageH);
  }
}

void QueueFrameImages() {
  for (int k = 0; k < AnimeSubTypes; ++k) {
    for (int a = 0; a < AnimeCount; ++a) {
      for (const auto& family : FramePatterns) {
        // Only the animations a table file reached are read: the whole table is far larger than
        // what the game fills, and touching it all costs more than the reading.
        if (a >= AnimeTableAnimations[family.kind][k]) continue;
        AnimeFrame(&frames)[AnimeFrames] = AnimeTable[family.kind][k][a];
        for (int f = 0; f < frames[0].FrameCount && f < AnimeFrames; ++f) {
          QueueSized(&frames[f].FrameImage, &frames[f].FrameImageW, &frames[f].FrameImageH,
                     family.pattern, k, a, f);
        }
      }
    }
  }
}

}  // namespace

void LoadAllImages() {
  SetColorKey(0, 255, 0);
  // Pictures are decoded in two batches on all cores, in the catalogue's order, so every slot
  // gets the handle a one-by-one load would give; the area faces between them go one by one.
  QueueTitleImages();
  LoadQueuedImages();
  PlaceTitleImages();
  FillOptionItems();
  LoadAreaFaces();
  QueueMenuImages();
  QueueEndAndStageImages();
  QueueBlockImages();
  QueueFrameImages();
  LoadQueuedImages();
  SizeBlocks();
}

namespace {

// The music files first, then the sound effects, as the loader takes them.
void SoundPath(char (&path)[64], int n) {
  if (n < BgmLoaded) {
    std::snprintf(path, sizeof path, "sound/bgm%02d.mp3", n);
  } else {
    std::snprintf(path, sizeof path, "sound/se%02d.mp3", n - BgmLoaded);
  }
}

}  // namespace

void PrepareAllSounds() {
  if (BgmSounds[0] != 0) return;
  char path[64];
  for (int n = 0; n < BgmLoaded + SeSlots; ++n) {
    SoundPath(path, n);
    KitPrepareSoundFile(path);
  }
}

void LoadAllSounds() {
  // The logo screen comes round again after the ending; the sounds are loaded only once.
  if (BgmSounds[0] != 0) {
    WaitMs(1200);
    return;
  }
  char path[64];
  for (int n = 0; n < BgmLoaded; ++n) {
    SoundPath(path, n);
    BgmSounds[n] = LoadSoundFile(path, 3, -1);
    SetSoundVolume(SaveData.BgmVolume, BgmSounds[n]);
  }
  for (int n = 0; n < SeSlots; ++n) {
    SoundPath(path, BgmLoaded + n);
    SeSounds[n] = LoadSoundFile(path, 3, -1);
    SetSoundVolume(SaveData.SeVolume, SeSounds[n]);
  }
}

void StopAllMusic() {
  for (int n = 0; n < BgmSlots; ++n) HaltSound(BgmSounds[n]);
}
