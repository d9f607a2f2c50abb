// Every image and sound of the game, loaded up front into fixed tables of handles. Drawing and
// playing code reaches assets only through these tables.
#pragma once

#include "platform/kit.h"

// Loads every image into the catalogue tables; called at start-up and after a window-mode switch.
void LoadAllImages();
// Starts reading and decoding every sound in the background when the game starts, so the
// logo's LoadAllSounds only waits for what is left.
void PrepareAllSounds();
// Loads all music and sound effects once (the logo screen calls it).
void LoadAllSounds();
// Halts every slot of the music table.
void StopAllMusic();

struct Sprite {
  int x;
  int y;
  ImageHandle image;
};

struct SizedSprite {
  int x;
  int y;
  ImageHandle image;
  int w;
  int h;
};

// A line of the options screen: its label and the choices offered while editing it.
struct OptionItem {
  const char* label;
  const char* choices[3];
  int x;
  int y;
};

constexpr int OptionItemSlots = 16;  // the list ends at the first item whose x is 0
constexpr int ButtonRows = 11;
constexpr int EreaFaceCount = 16;
constexpr int CatalogueSlotGroups = 6;  // groups and slots that have pictures
constexpr int CatalogueSlotsPerGroup = 6;
constexpr int BgmSlots = 32;
constexpr int BgmLoaded = 16;
constexpr int SeSlots = 32;
constexpr int BlockImageTypes = 128;
constexpr int BlockImageFrames = 16;

extern SizedSprite LogoPieces[12];
extern Sprite TitleTextSprites[4];
extern Sprite TitleItemSprites[6];
extern Sprite ButtonActionSprites[ButtonRows];
extern Sprite ButtonSprites[ButtonRows];
extern Sprite KeySprites[ButtonRows];
extern ImageHandle TitleSelectIconImage;
extern Sprite EreaFaceSprites[EreaFaceCount];
extern ImageHandle EreaSelectImages[2];
extern Sprite SlotSettingSprites[7];
extern ImageHandle PauseImages[10];
extern Sprite EndTextSprites[5];
extern Sprite EndTriSprites[5];
extern ImageHandle RankImages[6];
extern ImageHandle EreaBackgrounds[5];
extern ImageHandle DamageEffectImage;
extern ImageHandle TriImage;
extern ImageHandle NumberPeriodImage;
extern ImageHandle NumberImages[10];
extern ImageHandle EreaClearImages[2];
extern ImageHandle StageSelectImage;
extern ImageHandle TitlePlayerImage;
extern ImageHandle BlockImages[BlockImageTypes][BlockImageFrames];
extern OptionItem OptionItems[OptionItemSlots];

extern SoundHandle BgmSounds[BgmSlots];
extern SoundHandle SeSounds[SeSlots];

// Sound effect `n` once, from the start; a number outside the table plays nothing.
void PlaySe(int n);
