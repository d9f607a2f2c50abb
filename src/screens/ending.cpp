/*
 * Plays the ending as a timeline driven by EndingFrame: cast names and pictures appear one after
 * another, then a closing page shows the rank. The tick advances the counter and the draw picks
 * what to show from it, while each credit keeps its own typing progress. The decide button either
 * jumps ahead or, near the end, saves the rank and resets the state for the logo scene.
 */
#include "screens/ending.h"

#include <cstring>

#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "render/stage_draw.h"
#include "screens/erea_select.h"
#include "screens/screen_text.h"
#include "screens/title.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "state/upcalls.h"
#include "world/actor_pool.h"

int EndingFrame;
int Rank;
char CreditTexts[CreditCount][CreditBytes];
int CreditTyped[CreditCount];

namespace {

constexpr const char* Credits[CreditCount] = {
    "Main Cast",
    "Emerald",
    "Black Opal",
    "Bloodstone",
    "Amethyst",
    "Quartz",
    "Aquamarine",
    "PRESENTED BY QUELLDAN",
    "THANK YOU FOR PLAYING",
    "YOUR RANK IS ...",
};
constexpr int ClosingPage = 1270;  // the first frame of the closing page
constexpr int SkipTo = 1600;       // where a player who has seen an ending before may jump
constexpr int LeaveAfter = 1800;   // decide leaves only after this frame

// Frame 0 of animation 0 of a cast member, drawn with its colour key.
void CastPicture(int kind, int subType, int x, int y) {
  BlitImage(x, y, AnimeTable[kind][subType][0][0].FrameImage, 1);
}

// Each call types one byte further, so a line must be drawn every frame to grow: "Main Cast"
// starts empty at frame 101 and stands whole at 110.
void Credit(int index, int x, int y) {
  TypeText(x, y, CreditTexts[index], CreditTyped[index]);
}

void DrawCastPage(int f, int w) {
  const int half = w / 2;
  if (f >= 101) Credit(0, half, 50);
  if (f >= 321) {
    Credit(1, half - 300, 150);
    CastPicture(KindPlayer, 0, half - 332, 182);
  }
  if (f >= 331) {
    Credit(2, half + 300, 150);
    CastPicture(KindBoss, 1, half + 268, 182);
  }
  if (f >= 641) {
    Credit(3, half - 400, 350);
    CastPicture(KindBoss, 4, half - 432, 382);
  }
  if (f >= 651) {
    Credit(4, half, 350);
    CastPicture(KindBoss, 2, half - 32, 382);
  }
  if (f >= 661) {
    Credit(5, half + 400, 350);
    CastPicture(KindBoss, 3, half + 368, 382);
  }
  if (f >= 961) {
    Credit(6, half, 550);
    CastPicture(KindBoss, 5, half - 96, 582);
    CastPicture(KindBoss, 6, half + 32, 582);
  }
}

void DrawClosingPage(int f, int w, int h) {
  if (f >= 1281) Credit(7, w / 2, h / 2 - 64);
  if (f >= 1361) Credit(8, w / 2, h / 2 - 32);
  if (f >= 1441) Credit(9, w / 2 - 20, h / 2 + 48);
  // The rank line starts at 1441 and its 16 bytes are out by 1457, so the picture follows the
  // finished text.
  if (f >= 1481) BlitImage(720, 397, RankImages[Rank >= 0 && Rank < 6 ? Rank : 0], 1);
}

void EmptyCredits() {
  for (int i = 0; i < CreditCount; ++i) {
    CreditTexts[i][0] = '\0';
    CreditTyped[i] = 0;
  }
}

}  // namespace

int ComputeRank() {
  int rank = 0;
  for (int i = 0; i < 5; ++i) {
    const int timeLimit = i < 4 ? 8000 : 12000;
    // An area scores only if all three hold: one try, 2 hits and 7999 frames count in the first
    // four areas, 8000 frames do not.
    if (EreaTries[i] <= 1 && EreaHits[i] < 3 && EreaFrames[i] < timeLimit) rank += 1;
  }
  return rank;
}

void EndingTick() {
  // Tested before the increment, so the rank is worked out on the second tick, after the counter
  // has gone from 0 to 1.
  if (EndingFrame == 1) Rank = ComputeRank();
  EndingFrame += 1;
}

void EndingUpdate() {
  if (RoleHold[RoleDecide] != 1) return;
  if (EndingFrame > LeaveAfter) {
    // Stored one higher, so that 0 can mean no ending seen yet and rank 0 is kept as 1.
    SaveData.LastRank = Rank + 1;
    SaveGame();
    if (Erea >= 0 && Erea < EreaFaces) EreaCleared[Erea] = 1;
    ClearKind = 0;
    Scene = SceneLogo;
    TitleState = TitleDemo;
    DemoFrame = 0;
    HaltMusic(11);
    // The next ending has to count from 0 again to pass frame 1, where the texts are loaded.
    EndingFrame = 0;
    EmptyCredits();
    RestartBossCard();
    // Tries, hits and frames per area are kept, like the cleared portraits: they count for as
    // long as the program runs, so a second ending is ranked on both games together.
    if (ResetGameCall != nullptr) ResetGameCall();
  } else if (EndingFrame < SkipTo && SaveData.LastRank != 0) {
    // All closing lines are due by 1600, so they type out together; leaving still waits until
    // after 1800.
    EndingFrame = SkipTo;
  }
}

void EndingDraw() {
  const int f = EndingFrame;
  if (f == 1) {
    for (int i = 0; i < CreditCount; ++i) {
      std::strncpy(CreditTexts[i], Credits[i], CreditBytes - 1);
      CreditTexts[i][CreditBytes - 1] = '\0';
      CreditTyped[i] = 0;
    }
    return;
  }
  if (f < ClosingPage) {
    DrawCastPage(f, ScreenW);
  } else {
    DrawClosingPage(f, ScreenW, ScreenH);
  }
}
