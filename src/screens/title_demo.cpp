// The title's opening demo: the girl wakes in a strange place, runs off, and her portrait zooms
// into the menu.
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "screens/screen_text.h"
#include "screens/title.h"
#include "screens/title_parts.h"
#include "state/game_state.h"

namespace {

constexpr const char* DemoFile = "img/title/Demo.bmp";
// The demo's first line: rendered ahead while the logo shows (PrepareDemoText).
constexpr const char* FirstLine = "「ここ…どこ？　なんで、私ここにいるの？」";

// A frame picture of the girl from her animation table; a frame the table does not have is a
// hole in the demo.
ImageHandle GirlFrame(int anime, int frame) {
  const AnimeFrame(&frames)[AnimeFrames] = AnimeTable[1][0][anime];
  if (frame < 0 || frame >= frames[0].FrameCount || frame >= AnimeFrames) return -1;
  return frames[frame].FrameImage;
}

}  // namespace

void StartTitleMusic() {
  HaltMusic(DemoMusic);
  PlayMusic(TitleMusic, 3);
}

void SkipDemo() {
  TitleState = TitleMenu;
  DemoFrame = 0;
  StartTitleMusic();
}

void PrepareDemoText() {
  PrepareText(FirstLine, ColorWhite, 0);
}

void DecodeDemoImageAhead() {
  if (DemoImage == 0) KitDecodeAhead(DemoFile);
}

void LoadDemoImage() {
  if (DemoImage == 0) DemoImage = LoadImageFile(DemoFile, 0);
}

void ReloadDemoImage() {
  if (DemoImage != 0) DemoImage = LoadImageFile(DemoFile, 0);
}

void DrawDemo() {
  int c = DemoFrame;
  int imageX = static_cast<int>(ScreenW * 0.5 - 160);
  if (c < 480) {
    BlitImage(imageX, 100, DemoImage, 0);
    DrawMenuText(430, 400, FirstLine);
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
