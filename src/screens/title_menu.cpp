// The title's main menu: a new game, the button configuration, the options, the music room
// and leaving the program.
#include "data/asset_catalogue.h"
#include "screens/screen_text.h"
#include "screens/title.h"
#include "screens/title_parts.h"
#include "state/game_state.h"

namespace {

constexpr int EreaSelectMusic = 9;

}  // namespace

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
