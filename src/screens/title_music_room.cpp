// The title's music room: every piece by name, played until another is picked or the room left.
#include "data/asset_catalogue.h"
#include "screens/screen_text.h"
#include "screens/title.h"
#include "screens/title_parts.h"
#include "state/game_state.h"

namespace {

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

}  // namespace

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

void MusicRoomCancel() {
  PlaySe(5);
  LeaveMusicRoom();
}

void DrawMusicRoom() {
  for (int line = 0; line < MusicRoomLines; ++line) {
    DrawMenuText(OptionItems[0].x, 120 + 48 * line, MusicRoom[line].text);
  }
}
