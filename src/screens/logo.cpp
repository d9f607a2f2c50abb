#include "screens/logo.h"

#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "screens/title.h"
#include "state/game_state.h"

int LogoShown;
int LogoLastStep;
ImageHandle LogoBarImage;
SoundHandle LogoSound;

namespace {

constexpr const char* LogoBarFile = "img/title/CPLG/CampanyLogoBar.bmp";
constexpr const char* LogoSoundFile = "img/title/CPLG/Sound.mp3";
constexpr int StepFrames = 5;  // a step every sixth frame

void Step() {
  if (LogoShown == LogoPieceCount) {
    // The hand-over: every sound is loaded here, on a frame that still says "NOW LOADING".
    LoadAllSounds();
    Scene = SceneTitle;
    TitleState = TitleDemo;
    StartSound(BgmSounds[8], 1, 1);
    LogoShown = 0;
    return;
  }
  LogoShown += 1;
  StartSound(LogoSound, 1, 1);
  PrepareTitleText(LogoShown - LogoPieceCount / 2);
}

}  // namespace

void LogoScreen() {
  if (LogoBarImage == 0) {
    LogoBarImage = LoadImageFile(LogoBarFile, 0);
    LogoSound = LoadSoundFile(LogoSoundFile, 3, -1);
    SetSoundVolume(SaveData.SeVolume, LogoSound);
    PrepareTitleAhead();
  }
  if (FrameCounter - LogoLastStep > StepFrames) {
    LogoLastStep = FrameCounter;
    Step();
  }
  int shown = LogoShown < 0 ? 0 : LogoShown > LogoPieceCount ? LogoPieceCount : LogoShown;
  for (int i = 0; i < shown; ++i) {
    BlitImage(LogoPieces[i].x, LogoPieces[i].y, LogoPieces[i].image, 1);
  }
  // The bar waits under the place of the next piece.
  if (shown != LogoPieceCount) {
    BlitImage(LogoPieces[shown].x, LogoPieces[shown].y + 80, LogoBarImage, 1);
  }
  PrintFormatted(ScreenW - 180, ScreenH - 60, ColorWhite, "NOW LOADING");
}

void ReloadLogoImages() {
  if (LogoBarImage != 0) LogoBarImage = LoadImageFile(LogoBarFile, 0);
}
