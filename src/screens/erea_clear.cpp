#include "screens/erea_clear.h"

#include "actors/contacts.h"
#include "data/asset_catalogue.h"
#include "screens/erea_select.h"
#include "screens/screen_text.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "state/upcalls.h"

int EreaClearFrame;
int GameOverFrame;
float TallyCounted;
float LevelProgress;
const float LevelThreshold[MaxPlayerLevel + 1] = {
    0,     800,   1400,  2200,  3200,  4400,  5800,   7400,   9200,
    11200, 14000, 16100, 20000, 45000, 70000, 100000, 150000, 200000,
};
int LevelUpFlash;

namespace {

constexpr int CaptionWidth = 629;  // the area-clear caption, the widest of the two
constexpr int RevealFrames = 77;

// The threshold of the current level; past the last level the last threshold stands.
float Threshold() {
  int level = PlayerLevel < 1 ? 1 : PlayerLevel;
  if (level > MaxPlayerLevel) level = MaxPlayerLevel;
  return LevelThreshold[level];
}

void Digit(int value, int x, int y) {
  BlitImage(x, y, NumberImages[value % 10], 0);
}

void CountStep() {
  const float left = static_cast<float>(SpheresGathered) - TallyCounted;
  TallyCounted += left > 1000.0f ? 10.0f : (left > 50.0f ? 5.0f : 1.0f);
  const float threshold = Threshold();
  if (threshold < LevelProgress + TallyCounted) {
    if (PlayerLevel < MaxPlayerLevel) {
      TallyCounted -= threshold;
      SpheresGathered = static_cast<int>(static_cast<float>(SpheresGathered) - threshold);
      PlayerLevel += 1;
      PlaySe(16);
      LevelUpFlash = 60;
    } else {
      // The last level has no next one: its gauge stays full and the rest is not counted.
      TallyCounted = threshold - LevelProgress > 0.0f ? threshold - LevelProgress : 0.0f;
      SpheresGathered = static_cast<int>(TallyCounted);
    }
  }
  PlaySe(2);
}

void DrawTally(int f) {
  const int x4 = EndTextSprites[4].x;
  const int y4 = EndTextSprites[4].y;
  const int y3 = EndTextSprites[3].y;
  const int level = PlayerLevel < 0 ? 0 : PlayerLevel;
  Digit(level, x4 + 130, y3 - 65);
  if (level > 9) Digit(level / 10, x4 + 106, y3 - 65);
  BlitImage(x4, y3 - 64, EndTextSprites[3].image, 0);
  // Five digits hold any stage's spheres; a larger count shows its last five.
  int remaining = static_cast<int>(static_cast<float>(SpheresGathered) - TallyCounted);
  if (remaining < 0) remaining = 0;
  const int digits[5] = {remaining / 10000 % 10, remaining / 1000 % 10, remaining / 100 % 10,
                         remaining / 10 % 10, remaining % 10};
  Digit(digits[4], x4 + 420, y4);
  for (int k = 3; k >= 1; --k) Digit(digits[k], x4 + 324 + 24 * k, y4);
  if (digits[0] != 0) Digit(digits[0], x4 + 324, y4);
  BlitImage(x4, y4, EndTextSprites[4].image, 0);
  const int fill = static_cast<int>((LevelProgress + TallyCounted) / Threshold() * 880.0f + 200.0f);
  PaintRect(200, 510, fill, 540, PackColor(159, 207, 255), 1);
  PaintRect(201, 511, ScreenW - 201, 539, ColorBlack, 0);
  PaintRect(200, 510, ScreenW - 200, 540, ColorWhite, 0);
  PaintLine(x4, y4 - 22, x4 + 208, y4 - 22, ColorWhite, 1);
  PaintLine(x4, y4 + 42, x4 + 502, y4 + 42, ColorWhite, 1);
  if (f > 150 && static_cast<float>(SpheresGathered) > TallyCounted) CountStep();
}

// Both screens draw alike; only the caption differs.
void DrawEndScreen(int f, const Sprite& caption) {
  BlitImage(caption.x, caption.y, caption.image, 0);
  if (f < RevealFrames) {
    PaintRect(static_cast<int>(static_cast<float>(ScreenW - CaptionWidth) * 0.5f + 4.0f * f), 160,
              static_cast<int>(static_cast<float>(ScreenW + CaptionWidth) * 0.5f - 4.0f * f), 260,
              PackColor(0, 0, 0), 1);
  }
  if (f == 1) {
    TallyCounted = 0.0f;
  } else if (f > 120) {
    DrawTally(f);
  }
  if (LevelUpFlash > 0) {
    SetBlendMode(1, 5 * LevelUpFlash);
    BlitImage(EndTextSprites[4].x + 256, EndTextSprites[3].y - 108 + LevelUpFlash,
              EndTextSprites[2].image, 0);
    SetBlendMode(1, 255);
    LevelUpFlash -= 1;
  }
  if (TallyFinished() && f % 100 < 50) {
    PrintFormatted(ScreenW - 180, ScreenH - 60, ColorWhite, "%s", "PUSH BUTTON...");
  }
}

// Back to the area select; what was counted is carried towards the next level.
void BackToEreaSelect() {
  Scene = SceneEreaSelect;
  PlayMusic(9, 3);
  LevelProgress += TallyCounted;
  if (ResetGameCall != nullptr) ResetGameCall();
}

}  // namespace

bool TallyFinished() {
  return TallyCounted == static_cast<float>(SpheresGathered);
}

void EreaClearUpdate() {
  if (RoleHold[RoleDecide] != 1 || !TallyFinished()) return;
  // The screen follows a boss arena; its field is the one cleared.
  if (Erea >= 5 && Erea < EreaCount) Erea -= 5;
  if (Erea >= 0 && Erea < EreaFaces) EreaCleared[Erea] = 1;
  // A later area clear starts from its first frame again, after the ending too.
  EreaClearFrame = 0;
  if (Erea == 4) {
    Scene = SceneEnding;
    PlayMusic(11, 1);
    return;
  }
  ClearKind = 0;
  BackToEreaSelect();
}

void EreaClearDraw() {
  DrawEndScreen(EreaClearFrame, EndTextSprites[0]);
}

void GameOverUpdate() {
  if (RoleHold[RoleDecide] != 1) return;
  // The first press shows the caption whole at once.
  if (GameOverFrame < 91) GameOverFrame = 90;
  if (!TallyFinished()) return;
  if (Erea > 4) Erea -= 5;
  GameOverFrame = 0;
  BackToEreaSelect();
}

void GameOverDraw() {
  DrawEndScreen(GameOverFrame, EndTextSprites[1]);
}
