#include "screens/erea_select.h"

#include <cstring>

#include "data/asset_catalogue.h"
#include "screens/screen_text.h"
#include "screens/title.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"

int EreaCursor;
int EreaCleared[EreaFaces];
int AllFourCleared;
int EreaClock;
int StartClock;
int StripeFrames;
int FramePhase;
char BossCard[CardLines][CardBytes];
int BossCardTyped[CardLines];
char StartCaption[CardBytes];
int StartCaptionTyped;

namespace {

constexpr int FaceSize = 144;
constexpr int StartDelay = 250;  // frames from the confirming press to the stage, less one

// NAME, TYPE and JOB of each area's boss.
constexpr const char* CardValues[EreaFaces][CardLines] = {
    {"Bloodstone", "Witch", "7th Dragon"},  {"Amethyst", "Fairy", "Ice Climber"},
    {"Quartz", "Human", "Time Crisis"},     {"Black Opal", "Human", "Magical Drop"},
    {"Aquamarine", "Human", "Starfighter"},
};
constexpr const char* StartText = "STAGE START";

int Selected() {
  return EreaCursor >= 0 && EreaCursor < EreaFaces ? EreaCursor : 0;
}

// The chosen portrait slides left to the middle of the screen's left half, then up or down to
// its middle; once there the stripes start.
void SlidePortrait() {
  Sprite& face = EreaFaceSprites[Selected()];
  if (face.x < 240) {
    face.x += 6;
  } else if (face.x > 446) {
    face.x -= 10;
  } else if (face.x > 246) {
    face.x -= 6;
  } else if (face.y > 300) {
    face.y -= 3;
  } else if (face.y < 296) {
    face.y += 3;
  } else if (StripeFrames == 0) {
    StripeFrames = 1;
  }
}

void MoveCursor(int to) {
  EreaCursor = to;
  PlaySe(9);
  RestartBossCard();
}

// Appends the next byte of `value` to `line`, if one is left.
void TypeNext(char* line, int& typed, const char* value) {
  const int length = static_cast<int>(std::strlen(value));
  if (typed < 0 || typed >= length || typed >= CardBytes - 1) return;
  line[typed] = value[typed];
  line[typed + 1] = '\0';
  typed += 1;
}

// Whether the card, as typed so far, is the start of area `area`'s values.
bool CardTypedFor(int area) {
  for (int i = 0; i < CardLines; ++i) {
    if (std::strncmp(BossCard[i], CardValues[area][i], std::strlen(BossCard[i])) != 0) return false;
  }
  return true;
}

void DrawPortraits() {
  const int last = AllFourCleared == 1 ? 4 : 3;
  for (int i = 0; i <= last; ++i) {
    if (StartClock != 0) {
      const Sprite& face = EreaFaceSprites[Selected()];
      BlitImage(face.x, face.y, face.image, 1);
      break;
    }
    const Sprite& face = EreaFaceSprites[i];
    SetBlendMode(1, 64);
    PaintRect(face.x, face.y, face.x + FaceSize, face.y + FaceSize, ColorWhite, 1);
    SetBlendMode(1, 128);
    BlitImage(face.x, face.y, face.image, 1);
    SetBlendMode(1, 255);
  }
}

void DrawCard() {
  const int headingX = static_cast<int>(static_cast<float>(ScreenW) * 0.5f - 150.0f);
  PrintFormatted(headingX, 300, ColorWhite, "%s", "-BOSS CHARACTER DATA-");
  PrintFormatted(headingX, 335, ColorWhite, "%s", "NAME ...");
  PrintFormatted(headingX, 365, ColorWhite, "%s", "TYPE ...");
  PrintFormatted(headingX, 395, ColorWhite, "%s", "JOB  ...");
  const int valueX = static_cast<int>(static_cast<float>(ScreenW) * 0.5f - 50.0f);
  for (int i = 0; i < CardLines; ++i) {
    TypeNext(BossCard[i], BossCardTyped[i], CardValues[Selected()][i]);
    PrintText(valueX, 335 + 30 * i, BossCard[i], ColorWhite, 0);
  }
}

void DrawStripes() {
  if (StripeFrames == 0) return;
  for (int h = 0; h < StripeFrames; ++h) {
    int grey = static_cast<int>(64.0f - 0.5f * static_cast<float>(h));
    if (grey < 0) grey = 0;  // long after the screen is covered the stripes stay black
    const Color color = PackColor(grey, grey, grey);
    PaintRect(0, 8 * h - 8, ScreenW, 8 * h - 4, color, 1);
    PaintRect(0, ScreenH - 8 * h + 4, ScreenW, ScreenH - 8 * h + 8, color, 1);
  }
  if (StripeFrames > 45) {
    // One letter a frame, however many stripes are drawn: "STAGE START" is typed out like the
    // boss card, not shown whole at once.
    TypeNext(StartCaption, StartCaptionTyped, StartText);
    PrintText(static_cast<int>(static_cast<float>(ScreenW) * 0.5f - 80.0f), 355, StartCaption,
              ColorWhite, 0);
  }
  StripeFrames += 1;
}

}  // namespace

void RestartBossCard() {
  for (int i = 0; i < CardLines; ++i) {
    BossCard[i][0] = '\0';
    BossCardTyped[i] = 0;
  }
}

void ResetEreaSelect() {
  EreaCursor = 0;
  StartClock = 0;
  StripeFrames = 0;
  // Back from an area, the typed card is kept so that it shows in full at once; but if it was
  // typed for another boss than the first portrait's, typing on would splice the two names
  // ("Amethystne"), so it is typed afresh.
  if (!CardTypedFor(0)) RestartBossCard();
  AllFourCleared = EreaCleared[0] && EreaCleared[1] && EreaCleared[2] && EreaCleared[3] ? 1 : 0;
  // Laid out from the screen centre: a row of four over the fifth once the fields are cleared,
  // else a square of four with the fifth out of the way.
  static const int rowX[5] = {-456, -224, 80, 384, -72};
  static const int rowY[5] = {-304, -304, -304, -304, 160};
  static const int squareX[5] = {-304, 160, -304, 160, 0};
  static const int squareY[5] = {-304, -304, 160, 160, 0};
  for (int i = 0; i < EreaFaces; ++i) {
    if (AllFourCleared == 1) {
      EreaFaceSprites[i].x = ScreenW / 2 + rowX[i];
      EreaFaceSprites[i].y = ScreenH / 2 + rowY[i];
    } else if (i < 4) {
      EreaFaceSprites[i].x = ScreenW / 2 + squareX[i];
      EreaFaceSprites[i].y = ScreenH / 2 + squareY[i];
    } else {
      EreaFaceSprites[i].x = 0;
      EreaFaceSprites[i].y = 0;
    }
  }
}

void EreaSelectTick() {
  EreaClock += 1;
  if (StartClock != 0 && EreaClock - StartClock > StartDelay) {
    StartEreaDirect(Selected(), Checkpoint);
    StartClock = 0;
  }
  if (StartClock != 0) SlidePortrait();
}

void EreaSelectUpdate() {
  // Input waits while a start is pending, and is not taken in the frame the stage has begun.
  if (StartClock != 0 || Scene != SceneEreaSelect) return;
  // Each direction is taken in turn from where the one before left the cursor.
  const int at = Selected();
  if (UpHold == 1) {
    if (AllFourCleared == 1 && at == 4) {
      MoveCursor(1);
    } else if (AllFourCleared == 0 && (at == 2 || at == 3)) {
      MoveCursor(at - 2);
    }
  }
  const int above = Selected();
  if (DownHold == 1) {
    if (AllFourCleared == 1 && above <= 3) {
      MoveCursor(4);
    } else if (AllFourCleared == 0 && (above == 0 || above == 1)) {
      MoveCursor(above + 2);
    }
  }
  const int now = EreaCursor;
  if (LeftHold == 1) {
    if ((AllFourCleared == 1 && now >= 1 && now <= 3) ||
        (AllFourCleared == 0 && (now == 1 || now == 3))) {
      MoveCursor(now - 1);
    }
  } else if (LeftHold == 0 && RightHold == 1) {
    if ((AllFourCleared == 1 && now <= 2) || (AllFourCleared == 0 && (now == 0 || now == 2))) {
      MoveCursor(now + 1);
    }
  }
  if (RoleHold[RoleDecide] == 1) {
    PlaySe(2);
    StartClock = EreaClock;
    HaltMusic(9);
    PlayMusic(10, 1);
  }
  if (RoleHold[RoleCancel] == 1) {
    RestartBossCard();
    PlaySe(5);
    HaltMusic(9);
    PlayMusic(7, 3);
    EreaCursor = 0;
    MenuIdle = 0;
    Scene = SceneTitle;
  }
}

void EreaSelectDraw() {
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 32; ++j) BlitImage(32 * i, 32 * j, BlockImages[0][0], 0);
  }
  const Sprite& selected = EreaFaceSprites[Selected()];
  SetBlendMode(1, 64);
  PaintRect(selected.x, selected.y, selected.x + FaceSize, selected.y + FaceSize, ColorRed, 1);
  SetBlendMode(1, 255);
  DrawPortraits();
  if (EreaClock % 20 == 0) FramePhase = 1 - FramePhase;
  BlitImage(selected.x, selected.y, selected.image, 1);
  BlitImage(selected.x, selected.y, EreaSelectImages[FramePhase == 1 ? 1 : 0], 1);
  ShowImageFile(static_cast<int>(static_cast<float>(ScreenW) * 0.5f - 176.0f),
                static_cast<int>(static_cast<float>(ScreenH) * 0.5f - 125.0f),
                "img/etc/StageSelect.bmp");
  ShowImageFile(static_cast<int>(static_cast<float>(ScreenW) * 0.5f - 200.0f),
                static_cast<int>(static_cast<float>(ScreenH) * 0.5f - 80.0f),
                "img/title/Erea/EreaSelectTextBG.bmp");
  DrawCard();
  BlitImage(static_cast<int>(static_cast<float>(ScreenW - 352) * 0.5f), 430,
            EreaClearImages[EreaCleared[Selected()] == 1 ? 1 : 0], 0);
  DrawStripes();
}
