// The title's options: window mode, music and sound volumes, and the girl's life.
#include <cstdint>

#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "screens/logo.h"
#include "screens/screen_text.h"
#include "screens/title.h"
#include "screens/title_parts.h"
#include "state/game_state.h"

namespace {

constexpr int HoldRepeatAfter = 20;  // a held volume key repeats every frame after this many

void ApplyBgmVolume() {
  for (int slot = 0; slot < BgmLoaded; ++slot) SetSoundVolume(SaveData.BgmVolume, BgmSounds[slot]);
}

void ApplySeVolume() {
  for (int n = 0; n < SeSlots; ++n) SetSoundVolume(SaveData.SeVolume, SeSounds[n]);
  PlaySe(1);
}

// A volume moves on the press, then every frame once the key has been held past the pause.
bool VolumeStep(int hold) {
  return hold == 1 || hold > HoldRepeatAfter;
}

void EditVolume(std::int32_t& volume, void (*apply)()) {
  int step = 0;
  if (LeftHold != 0) {
    if (VolumeStep(LeftHold)) step = -1;
  } else if (VolumeStep(RightHold)) {
    step = 1;
  }
  if (step == 0) return;
  // A damaged save may hold any number; the edit starts from the nearest volume there is.
  int moved = SavedVolume(volume) + step;
  if (moved < 0) moved = 0;
  if (moved > 100) moved = 100;
  if (moved == volume) return;
  volume = moved;
  apply();
}

// Window mode and life: a press moves the offered choice, wrapping.
void EditChoice(int choices) {
  int step = 0;
  if (LeftHold != 0) {
    if (Pressed(LeftHold)) step = -1;
  } else if (Pressed(RightHold)) {
    step = 1;
  }
  if (step == 0) return;
  PlaySe(9);
  OptionChoice = Wrap(OptionChoice + step, choices - 1);
}

// The kit restarts in the new mode and every image is loaded again; the record keeps the mode
// for the next save.
void SwitchWindowMode(int windowed) {
  PlaySe(2);
  ChangeWindowMode(windowed);
  if (KitStartup() == -1 || SelectDrawTarget(-2) != 0) {
    DebugPrintf("ERRORが発生しました。ゲームを再起動してください。");
  }
  FreeAllImages();
  LoadAllImages();
  // The pictures the logo and the demo load themselves were freed too.
  ReloadLogoImages();
  ReloadDemoImage();
  SaveData.WindowMode = windowed;
}

void ConfirmOption() {
  switch (TitleCursor) {
    case 0: {
      // Any mode other than 1 is full screen, so "Window" is offered from every one of them.
      bool windowed = SaveData.WindowMode == 1;
      if (OptionChoice == 0 && !windowed) SwitchWindowMode(1);
      if (OptionChoice == 1 && windowed) SwitchWindowMode(0);
      break;
    }
    case 1:
    case 2:
      PlaySe(2);
      OptionEditing = 0;
      SaveGame();
      break;
    case 3:
      if (OptionChoice >= 0 && OptionChoice <= 2) {
        PlaySe(2);
        SaveData.PlayerLife = OptionChoice;
        OptionEditing = 0;
        SaveGame();
        OptionChoice = 0;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void EditOption() {
  switch (TitleCursor) {
    case 0:
      EditChoice(2);
      break;
    case 1:
      EditVolume(SaveData.BgmVolume, ApplyBgmVolume);
      break;
    case 2:
      EditVolume(SaveData.SeVolume, ApplySeVolume);
      break;
    case 3:
      EditChoice(3);
      break;
    default:
      break;
  }
}

void OptionsDecide() {
  if (OptionEditing == 0) {
    PlaySe(2);
    if (TitleCursor == 4) {
      TitleState = TitleMenu;
      TitleCursor = 2;
      MusicRoomPlaying = 0;
    } else {
      OptionEditing = 1;
    }
  } else {
    ConfirmOption();
  }
}

void OptionsCancel() {
  PlaySe(5);
  if (OptionEditing == 1) {
    OptionEditing = 0;
    SaveGame();
    OptionChoice = 0;
  } else {
    TitleState = TitleMenu;
    TitleCursor = 2;
  }
}

void DrawOptions() {
  int editingAlpha = 255 - 128 * OptionEditing;
  for (int i = 0; i < OptionItemSlots && OptionItems[i].x != 0; ++i) {
    const OptionItem& item = OptionItems[i];
    DrawMenuText(item.x, item.y, item.label, editingAlpha);
  }
  const OptionItem& window = OptionItems[0];
  const OptionItem& life = OptionItems[3];
  SetBlendMode(1, editingAlpha);
  PrintFormatted(life.x + 250, life.y, ColorRed, "%d",
                 SavedPlayerLife(SaveData.PlayerLife) * 2 + 3);
  SetBlendMode(1, 255);
  for (int i = 0; i < 2; ++i) {
    bool lit = OptionEditing == 1 && OptionChoice == i && TitleCursor == 0;
    DrawMenuText(window.x + 120 * i + 350, window.y, window.choices[i], lit ? 255 : 128);
  }
  for (int i = 0; i < 3; ++i) {
    bool lit = OptionEditing == 1 && OptionChoice == i && TitleCursor == 3;
    DrawMenuText(window.x + 120 * i + 350, life.y, life.choices[i], lit ? 255 : 128);
  }
  for (int e = 1; e <= 2; ++e) {
    const OptionItem& line = OptionItems[e];
    int volume = e == 1 ? SaveData.BgmVolume : SaveData.SeVolume;
    SetBlendMode(1, OptionEditing == 1 && TitleCursor == e ? 255 : 128);
    PaintLine(line.x + 350, line.y + 5, line.x + 750, line.y + 5, ColorWhite, 1);
    PaintCircle(line.x + 4 * SavedVolume(volume) + 350, line.y + 5, 2, ColorWhite, 1);
    PrintFormatted(line.x + 250, line.y, ColorWhite, "%d%%", volume);
    SetBlendMode(1, 255);
  }
}
