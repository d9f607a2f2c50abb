#include "screens/title.h"

#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "screens/button_config.h"
#include "screens/logo.h"
#include "screens/screen_text.h"
#include "state/game_state.h"
#include "state/pad_hold.h"

int TitleState;
int TitleCursor;
int CursorIconX;
int CursorIconY;
int DemoFrame;
int MenuIdle;
int OptionEditing;
int OptionChoice;
int MusicRoomPlaying;
int MusicRoomTrack;
ImageHandle DemoImage;
float ZoomY;

namespace {

constexpr const char* DemoFile = "img/title/Demo.bmp";
constexpr int HoldRepeatAfter = 20;  // a held volume key repeats every frame after this many
constexpr int TitleMusic = 7;
constexpr int DemoMusic = 8;
constexpr int EreaSelectMusic = 9;

struct MusicLine {
  const char* text;
  int slot;  // -1: the line leaves the room
};
constexpr MusicLine MusicRoom[MusicRoomLines] = {
    {"\"Beginning\"", 8},
    {"\"Opening\"", 7},
    {"\"Erea Select\"", 9},
    {"\"Bloodstone's Field\"", 0},
    {"\"Amethyst's Field\"", 1},
    {"\"Quartz's Field\"", 2},
    {"\"Black Opal's Field\"", 3},
    {"\"Aquamarine's Field\"", 4},
    {"\"Theme Of Boss\"", 5},
    {"\"Ending\"", 11},
    {"Exit", -1},
};

bool Pressed(int hold) {
  return hold == 1;
}
bool RolePressed(int role) {
  return RoleHold[role] == 1;
}

int Wrap(int cursor, int last) {
  if (cursor < 0) return last;
  if (cursor > last) return 0;
  return cursor;
}

int HalfFont() {
  return static_cast<int>(CurrentFontSize() * 0.5);
}

void StartTitleMusic() {
  HaltMusic(DemoMusic);
  PlayMusic(TitleMusic, 3);
}

void SkipDemo() {
  TitleState = TitleMenu;
  DemoFrame = 0;
  StartTitleMusic();
}

// The music room stops whatever it started: every music slot up to the first empty one.
void HaltRoomMusic() {
  for (int slot = 0; slot < BgmSlots && BgmSounds[slot] != 0; ++slot) HaltSound(BgmSounds[slot]);
}

void LeaveMusicRoom() {
  if (MusicRoomPlaying == 1) {
    HaltRoomMusic();
    PlayMusic(TitleMusic, 3);
  }
  TitleState = TitleMenu;
  TitleCursor = 3;
  MusicRoomPlaying = 0;
}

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
  if (DemoImage != 0) DemoImage = LoadImageFile(DemoFile, 0);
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

void MenuDecide() {
  PlaySe(2);
  switch (TitleCursor) {
    case 0:
      Scene = SceneEreaSelect;
      SetRunInBackground(0);
      TitleCursor = 0;
      HaltMusic(TitleMusic);
      PlayMusic(EreaSelectMusic, 3);
      break;
    case 1:
      TitleState = TitleConfig;
      TitleCursor = 1;
      MenuIdle = 0;
      break;
    case 2:
      TitleState = TitleOptions;
      TitleCursor = 0;
      MenuIdle = 0;
      break;
    case 3:
      TitleState = TitleMusicRoom;
      TitleCursor = 0;
      MenuIdle = 0;
      break;
    case 4:
      // Leaving the program: the frame loop ends at its next message check.
      KitShutdown();
      break;
    default:
      break;
  }
}

void MusicRoomDecide() {
  PlaySe(2);
  if (TitleCursor < 0 || TitleCursor >= MusicRoomLines) return;
  const MusicLine& line = MusicRoom[TitleCursor];
  if (line.slot < 0) {
    LeaveMusicRoom();
    return;
  }
  MusicRoomPlaying = 1;
  MusicRoomTrack = line.slot;
  HaltRoomMusic();
  PlayMusic(line.slot, 3);
}

void Decide() {
  switch (TitleState) {
    case TitleDemo:
      SkipDemo();
      break;
    case TitleMenu:
      MenuDecide();
      break;
    case TitleConfig:
      ConfigDecide();
      break;
    case TitleOptions:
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
      break;
    case TitleMusicRoom:
      MusicRoomDecide();
      break;
    default:
      break;
  }
}

void Cancel() {
  switch (TitleState) {
    case TitleDemo:
      SkipDemo();
      break;
    case TitleOptions:
      PlaySe(5);
      if (OptionEditing == 1) {
        OptionEditing = 0;
        SaveGame();
        OptionChoice = 0;
      } else {
        TitleState = TitleMenu;
        TitleCursor = 2;
      }
      break;
    case TitleMusicRoom:
      PlaySe(5);
      LeaveMusicRoom();
      break;
    default:
      break;
  }
}

// A frame picture of the girl from her animation table; a frame the table does not have is a
// hole in the demo.
ImageHandle GirlFrame(int anime, int frame) {
  const AnimeFrame(&frames)[AnimeFrames] = AnimeTable[1][0][anime];
  if (frame < 0 || frame >= frames[0].FrameCount || frame >= AnimeFrames) return -1;
  return frames[frame].FrameImage;
}

void DrawDemo() {
  int c = DemoFrame;
  int imageX = static_cast<int>(ScreenW * 0.5 - 160);
  if (c < 480) {
    BlitImage(imageX, 100, DemoImage, 0);
    DrawMenuText(430, 400, "「ここ…どこ？　なんで、私ここにいるの？」");
  } else if (c < 960) {
    BlitImage(imageX, 100, DemoImage, 0);
    DrawMenuText(350, 400, "「しかも…なにこの服？　巫女さんにしては、なんか派手な服ね…");
    DrawMenuText(350, 450, "　ていうか、そもそも根本的な話として…」");
  } else if (c < 1320) {
    BlitImage(imageX, 100, DemoImage, 0);
    DrawMenuText(520, 400, "「わたし…だれなの？」");
  } else if (c < 1800) {
    DrawMenuText(400, 300, "ここがどこで、今がいつで、自分が何者かもわからない。");
    DrawMenuText(400, 350, "そんな少女の冒険物語の始まりです。");
  } else if (c < 2024) {
    BlitImage(ScreenW - 120, 500, GirlFrame(0, (c % 56) / 14), 1);
  } else if (c < 2165) {
    // She runs off to the left, four pixels a frame.
    BlitImage(ScreenW + 4 * (1994 - c), 500, GirlFrame(5, (c % 24) / 6), 1);
  } else {
    // The zoom grows her portrait towards the upper left from its lower-right corner. The first
    // zoom frame starts from no offset, also when the demo plays a second time.
    int k = c - 2165;
    if (k == 0) ZoomY = 0.0f;
    double x = 596.0 - 0.1 * k;
    BlitImageStretched(static_cast<int>(x - 4 * k), static_cast<int>(ZoomY + 500 - 4 * k),
                       static_cast<int>(x + 64), static_cast<int>(ZoomY + 564), TitlePlayerImage,
                       1);
    ZoomY = static_cast<float>(0.0725 * k * k - 10.0 * k);
  }
}

void DrawMenu() {
  BlitImageStretched(0, 0, 640, 640, TitlePlayerImage, 1);
  // The titles and items slide in over 40 frames; the alpha passes 255 on the way and is
  // simply opaque from there.
  int b = MenuIdle < 40 ? MenuIdle : 40;
  SetBlendMode(1, 8 * b);
  const Sprite* t = TitleTextSprites;
  BlitImage(t[0].x, t[0].y - b + 40, t[0].image, 1);
  BlitImage(t[1].x, t[1].y + b - 40, t[1].image, 1);
  BlitImage(t[2].x - b + 40, t[2].y, t[2].image, 1);
  BlitImage(t[3].x - b + 40, t[3].y, t[3].image, 1);
  for (int i = 0; i < MenuLines; ++i) {
    const Sprite& item = TitleItemSprites[i];
    BlitImage(item.x - b + 40, item.y, item.image, 1);
  }
  SetBlendMode(1, 255);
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

void DrawMusicRoom() {
  for (int line = 0; line < MusicRoomLines; ++line) {
    DrawMenuText(OptionItems[0].x, 120 + 48 * line, MusicRoom[line].text);
  }
}

// The ring is centred on the icon's place and grows to 59 pixels while it fades.
void DrawTitleCursor() {
  int p = CursorPulse;
  DrawCursorRing(static_cast<int>(CursorIconX - p / 2.0), CursorIconY - p / 2, CursorIconX + p / 2,
                 CursorIconY + p / 2);
}

}  // namespace

void TitlePreUpdate() {
  switch (TitleState) {
    case TitleDemo:
      if (RoleName[0][0] == '\0') SetUpConfigTexts();
      if (DemoFrame == DemoEndFrame) {
        TitleState = TitleMenu;
        StartTitleMusic();
      }
      DemoFrame += 1;
      break;
    case TitleMenu: {
      if (MenuIdle == MenuIdleFrames) {
        // Left alone, the title goes back to the logo and its demo.
        Scene = SceneLogo;
        TitleState = TitleDemo;
        MenuIdle = DemoFrame = CursorPulse = TitleCursor = 0;
        HaltMusic(TitleMusic);
      }
      MenuIdle += 1;
      AdvanceCursorPulse();
      TitleCursor = Wrap(TitleCursor, MenuLines - 1);
      const Sprite& item = TitleItemSprites[TitleCursor];
      CursorIconX = item.x - 32;
      CursorIconY = item.y + HalfFont();
      break;
    }
    case TitleConfig: {
      AdvanceCursorPulse();
      TitleCursor = Wrap(TitleCursor, ButtonRows - 1);
      const Sprite& row = ButtonActionSprites[TitleCursor];
      CursorIconX = row.x - 32;
      CursorIconY = row.y + HalfFont();
      break;
    }
    case TitleOptions:
      AdvanceCursorPulse();
      TitleCursor = Wrap(TitleCursor, OptionLines - 1);
      CursorIconX = ButtonActionSprites[TitleCursor].x - 32;
      CursorIconY = OptionItems[TitleCursor].y + HalfFont();
      break;
    case TitleMusicRoom:
      AdvanceCursorPulse();
      TitleCursor = Wrap(TitleCursor, MusicRoomLines - 1);
      CursorIconX = ButtonActionSprites[TitleCursor].x - 32;
      CursorIconY = 120 + 48 * TitleCursor + HalfFont();
      break;
    default:
      break;
  }
}

void TitleUpdate() {
  if (TitleState == TitleConfig) ConfigArming();
  bool lines = TitleState == TitleMenu || TitleState == TitleMusicRoom ||
               (TitleState == TitleOptions && OptionEditing == 0);
  if (TitleState == TitleConfig) {
    ConfigMoveCursor();
  } else if (lines) {
    if (Pressed(UpHold)) {
      PlaySe(9);
      TitleCursor -= 1;
      CursorPulse = 0;
    }
    if (Pressed(DownHold)) {
      PlaySe(9);
      TitleCursor += 1;
      CursorPulse = 0;
    }
  }
  if (TitleState == TitleOptions && OptionEditing == 1) EditOption();
  if (RolePressed(RoleDecide)) Decide();
  if (RolePressed(RoleCancel)) Cancel();
  if (TitleState == TitleDemo && (RolePressed(RoleNone0) || RolePressed(RoleShot))) SkipDemo();
  if (TitleState == TitleConfig) ConfigAssign();
}

void TitleDraw() {
  if (DemoImage == 0) DemoImage = LoadImageFile(DemoFile, 0);
  switch (TitleState) {
    case TitleDemo:
      DrawDemo();
      break;
    case TitleMenu:
      DrawMenu();
      break;
    case TitleConfig:
      ConfigDraw();
      break;
    case TitleOptions:
      DrawOptions();
      break;
    case TitleMusicRoom:
      DrawMusicRoom();
      break;
    default:
      break;
  }
  DrawTitleCursor();
}

void TitleScreen() {
  TitlePreUpdate();
  TitleUpdate();
  TitleDraw();
}

void ClearTitleTimers() {
  TitleCursor = 0;
  CursorPulse = 0;
  DemoFrame = 0;
  MenuIdle = 0;
}
