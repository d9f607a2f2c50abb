// A title scene on the offscreen kit, in a scratch data folder with every music slot and sound
// effect present (short silent sounds, so a test can see which ones were started) and the
// pictures a test writes itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/game.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "screens/button_config.h"
#include "screens/logo.h"
#include "screens/screen_text.h"
#include "screens/title.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "support/bmp_bytes.h"
#include "support/test_support.h"

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Start-up as the game does it (save file, kit, images), then the sounds the logo loads.
  void Boot();
  // Frames of the real frame loop with the pad held in `pad` throughout.
  void Frames(int count, int pad = 0);
  // A press the screens act on: one frame down, then the frame that sees it, released.
  void Press(int pad);
  // Pauses every sound, so a test sees which ones its next step starts.
  void Quiet();
  static bool SePlaying(int n);
  static bool MusicPlaying(int slot);
  // Whether any pixel of the box, sampled every `step` pixels, is not black. Each reading
  // copies the back buffer, so tests sample thin boxes.
  static bool Lit(int x1, int y1, int x2, int y2, int step = 1);

  ScratchDir dir_;
};

namespace title_fixture {

inline void Put(std::string& b, unsigned v, int width) {
  for (int i = 0; i < width; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
}

}  // namespace title_fixture

// Keys with the default binding.
constexpr int KeyDecide = PadButtonBit(2);  // X
constexpr int KeyCancel = PadButtonBit(3);  // C
constexpr int KeyShot = PadButtonBit(4);    // A
// A w x h 24-bit BMP of one colour 0xRRGGBB.
inline std::string SolidBmp(int w, int h, std::uint32_t rgb) {
  int row = (w * 3 + 3) / 4 * 4;
  std::string b = Bmp24Header(w, h);
  std::string line;
  for (int x = 0; x < w; ++x) title_fixture::Put(line, rgb, 3);
  line.resize(row, '\0');
  for (int y = 0; y < h; ++y) b += line;
  return b;
}

// A second of silence as a WAV; the mixer tells formats by their bytes, so it serves as MP3.
inline std::string SilentWav() {
  constexpr unsigned DataBytes = 44100;
  std::string b = "RIFF";
  title_fixture::Put(b, 36 + DataBytes, 4);
  b += "WAVEfmt ";
  title_fixture::Put(b, 16, 4);
  title_fixture::Put(b, 1, 2);
  title_fixture::Put(b, 1, 2);
  title_fixture::Put(b, 22050, 4);
  title_fixture::Put(b, 44100, 4);
  title_fixture::Put(b, 2, 2);
  title_fixture::Put(b, 16, 2);
  b += "data";
  title_fixture::Put(b, DataBytes, 4);
  b += std::string(DataBytes, '\0');
  return b;
}

inline void TitleTest::SetUp() {
  std::string wav = SilentWav();
  char name[64];
  for (int n = 0; n < BgmLoaded; ++n) {
    std::snprintf(name, sizeof name, "sound/bgm%02d.mp3", n);
    dir_.Write(name, wav);
  }
  for (int n = 0; n < SeSlots; ++n) {
    std::snprintf(name, sizeof name, "sound/se%02d.mp3", n);
    dir_.Write(name, wav);
  }
  std::memset(BgmSounds, 0, sizeof BgmSounds);
  std::memset(SeSounds, 0, sizeof SeSounds);
  std::memset(ButtonHold, 0, sizeof ButtonHold);
  std::memset(RoleHold, 0, sizeof RoleHold);
  UpHold = DownHold = LeftHold = RightHold = 0;
  Scene = SceneTitle;
  FrameCounter = 0;
  TitleState = TitleMenu;
  TitleCursor = CursorPulse = MenuIdle = DemoFrame = 0;
  OptionEditing = OptionChoice = MusicRoomPlaying = MusicRoomTrack = 0;
  DemoImage = 0;
  std::memset(LogoPieces, 0, sizeof LogoPieces);
  ZoomY = 0.0f;
  ConfigArmed = 0;
  RoleName[0][0] = '\0';
  LogoShown = LogoLastStep = 0;
  LogoBarImage = LogoSound = 0;
  KitSetScriptedPad(0);
  KitSetScriptedKeys(0);
  KitSetOffscreen(true);
}

inline void TitleTest::TearDown() {
  KitSetScriptedPad(0);
  KitSetScriptedKeys(0);
  KitShutdown();
}

inline void TitleTest::Boot() {
  ASSERT_TRUE(StartUp());
  LoadAllSounds();
  SetUpConfigTexts();
}

inline void TitleTest::Frames(int count, int pad) {
  KitSetScriptedPad(pad);
  for (int i = 0; i < count; ++i) ASSERT_TRUE(RunFrame());
}

inline void TitleTest::Press(int pad) {
  Frames(1, pad);
  Frames(1, 0);
}

inline void TitleTest::Quiet() {
  for (SoundHandle sound : SeSounds) HaltSound(sound);
  for (SoundHandle sound : BgmSounds) HaltSound(sound);
}

inline bool TitleTest::SePlaying(int n) {
  return KitSoundIsPlaying(SeSounds[n]);
}

inline bool TitleTest::MusicPlaying(int slot) {
  return KitSoundIsPlaying(BgmSounds[slot]);
}

inline bool TitleTest::Lit(int x1, int y1, int x2, int y2, int step) {
  for (int y = y1; y < y2; y += step) {
    for (int x = x1; x < x2; x += step) {
      if (KitReadPixel(x, y) != 0) return true;
    }
  }
  return false;
}
