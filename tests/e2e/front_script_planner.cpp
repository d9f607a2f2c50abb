// Plans the input script of the front screens' scripted run. It boots the game as orvanta-run
// does (same start-up, seed and frame loop, in a copy of the data folder with no save file) and
// walks the screens: the logo, the whole demo, the menu, the options (a volume held up, the
// window mode switched to full screen and back), the music room (a track started) and the
// button configuration (a button assigned, "Default", "Exit"). Before each key it waits for
// the screen to be ready and leaves a few quiet frames; after it, it checks that the game got
// there, so a script it writes always reaches its end. The keys are written as an orvanta-run
// input script.
//
//   front-script-planner DATA OUT
//
// Run it again when the title, its timings or its screens change, and check the script in with
// the end-to-end test.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "data/save_data.h"
#include "platform/kit.h"
#include "screens/button_config.h"
#include "screens/title.h"
#include "state/game_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int Quiet = 12;  // frames left between keys, so every screen shows calmly

std::vector<int> Pads;
std::vector<std::string> Notes;  // one per frame: what the key of that frame is for

void Fail(const char* what) {
  std::fprintf(stderr, "front-script-planner: %s (frame %zu, scene %d, title state %d)\n", what,
               Pads.size(), Scene, TitleState);
  std::exit(1);
}

void Step(int pad, const char* note = "") {
  KitSetScriptedPad(pad);
  Pads.push_back(pad);
  Notes.push_back(note);
  if (!RunFrame()) Fail("the game ended");
}

void Idle(int frames) {
  for (int i = 0; i < frames; ++i) Step(0);
}

template <typename Ready>
void WaitFor(const char* what, Ready ready, int limit = 4000) {
  for (int i = 0; !ready(); ++i) {
    if (i == limit) Fail(what);
    Step(0);
  }
}

// A key held for `frames` frames and let go; the screens act on it in the frame after it goes
// down.
template <typename Reached>
void Key(int pad, const char* note, Reached reached, int frames = 1) {
  Idle(Quiet);
  Step(pad, note);
  for (int i = 1; i < frames; ++i) Step(pad);
  Step(0);
  if (!reached()) Fail(note);
}

bool In(int state) {
  return Scene == SceneTitle && TitleState == state;
}

constexpr int Decide = PadButtonBit(2);
constexpr int Cancel = PadButtonBit(3);
constexpr int ButtonA = PadButtonBit(4);

void Plan() {
  WaitFor("the logo hands over to the demo", [] { return In(TitleDemo); });
  WaitFor(
      "the demo runs out into the menu", [] { return In(TitleMenu); }, DemoEndFrame + 10);
  WaitFor("the menu has slid in", [] { return MenuIdle >= 60; });
  Key(PadDown, "menu: down", [] { return TitleCursor == 1; });
  Key(PadDown, "menu: down to the options", [] { return TitleCursor == 2; });
  Key(Decide, "menu: options", [] { return In(TitleOptions) && TitleCursor == 0; });

  Key(PadDown, "options: down to the music volume", [] { return TitleCursor == 1; });
  Key(Decide, "options: edit the music volume", [] { return OptionEditing == 1; });
  Key(
      PadRight, "options: hold right for 30 frames", [] { return SaveData.BgmVolume == 41; }, 30);
  Key(Decide, "options: keep the music volume", [] { return OptionEditing == 0; });
  Key(PadUp, "options: up to the window mode", [] { return TitleCursor == 0; });
  Key(Decide, "options: edit the window mode", [] { return OptionEditing == 1; });
  Key(PadRight, "options: offer full screen", [] { return OptionChoice == 1; });
  Key(Decide, "options: switch to full screen", [] { return SaveData.WindowMode == 0; });
  Key(PadLeft, "options: offer a window", [] { return OptionChoice == 0; });
  Key(Decide, "options: switch back to a window", [] { return SaveData.WindowMode == 1; });
  Key(Cancel, "options: stop editing", [] { return OptionEditing == 0; });
  Key(Cancel, "options: back to the menu", [] { return In(TitleMenu) && TitleCursor == 2; });

  Key(PadDown, "menu: down to the music room", [] { return TitleCursor == 3; });
  Key(Decide, "menu: music room", [] { return In(TitleMusicRoom) && TitleCursor == 0; });
  for (int line = 1; line <= 3; ++line) {
    Key(PadDown, "music room: down", [line] { return TitleCursor == line; });
  }
  Key(Decide, "music room: play Bloodstone's Field", [] { return MusicRoomPlaying == 1; });
  Key(Cancel, "music room: back to the menu", [] { return In(TitleMenu) && TitleCursor == 3; });

  Key(PadUp, "menu: up", [] { return TitleCursor == 2; });
  Key(PadUp, "menu: up to the button configuration", [] { return TitleCursor == 1; });
  Key(Decide, "menu: button configuration", [] { return In(TitleConfig) && TitleCursor == 1; });
  Key(ButtonA, "configuration: A for \"Install & Decide\"", [] { return RoleBinding[1] == 4; });
  for (int row : {2, 3, 8, 9}) {
    Key(PadDown, "configuration: down", [row] { return TitleCursor == row; });
  }
  Key(ButtonA, "configuration: \"Default\" (decide is on A now)",
      [] { return RoleBinding[1] == 2 && ConfigArmed == 0; });
  Key(PadDown, "configuration: down to \"Exit\"", [] { return TitleCursor == 10; });
  Key(Decide, "configuration: \"Exit\"", [] { return In(TitleMenu) && TitleCursor == 1; });
  Idle(Quiet);
}

const char* KeyName(int bit) {
  static const struct {
    int bit;
    const char* name;
  } names[] = {{PadUp, "up"}, {PadDown, "down"}, {PadLeft, "left"}, {PadRight, "right"},
               {Decide, "x"}, {Cancel, "c"},     {ButtonA, "a"}};
  for (const auto& n : names) {
    if (n.bit == bit) return n.name;
  }
  return nullptr;
}

void WriteScript(const char* path) {
  std::ofstream out(path);
  // The replay lines make the runner start as a first start does, with seed 0 and no save
  // file, in a folder of its own, whatever save file the data folder holds.
  out << "# The scripted run of the front screens: orvanta-run --input <this file>, from boot.\n"
         "# Planned by front-script-planner; plan it again rather than edit it.\n"
         "# replay-seed 0\n"
         "# replay-save none\n";
  for (size_t i = 0; i < Pads.size();) {
    size_t j = i;
    while (j < Pads.size() && Pads[j] == Pads[i]) ++j;
    std::string keys;
    for (int bit = 1; bit <= Pads[i]; bit <<= 1) {
      if ((Pads[i] & bit) == 0) continue;
      const char* name = KeyName(bit);
      if (!name) Fail("a key the script cannot name");
      keys += (keys.empty() ? "" : "+") + std::string(name);
    }
    out << (j - i) << " " << (keys.empty() ? "-" : keys);
    if (!Notes[i].empty()) out << "  # " << Notes[i];
    out << "\n";
    i = j;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: front-script-planner DATA OUT\n");
    return 2;
  }
  // The run starts from a game that has never been saved: the data folder is seen through
  // links in a fresh folder, where the save file is made.
  fs::path data = fs::absolute(argv[1]);
  fs::path out = fs::absolute(argv[2]);
  fs::path scratch = fs::temp_directory_path() / ("front-planner-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().filename() == SaveFileName) continue;
    fs::create_symlink(entry.path(), scratch / entry.path().filename());
  }
  if (chdir(scratch.c_str()) != 0) return 2;
  KitSetOffscreen(true);
  KitSeedRandom(0);
  if (!StartUp()) return 1;
  PumpWindowMessages();
  Plan();
  WriteScript(out.c_str());
  std::fprintf(stderr, "%zu frames\n", Pads.size());
  KitShutdown();
  fs::remove_all(scratch);
  return 0;
}
