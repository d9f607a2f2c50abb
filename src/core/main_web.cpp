// Orvanta in a web page. A page may not sit in a loop, so the browser calls Tick at every
// refresh of the screen and a game frame runs when the page's frame clock says it is due. The
// save file lies
// in the browser's storage (the page links SaveData.dat there) and is handed to it after every
// save; a replay written with F12 is offered as a download.
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/frame_clock_web.h"
#include "core/game.h"
#include "core/replay_record.h"
#include "core/state_dump.h"
#include "data/asset_catalogue.h"
#include "data/save_data.h"
#include "platform/kit.h"
#include "platform/kit_web.h"
#include "platform/renderer_choice.h"
#include "screens/logo.h"
#include "state/game_state.h"

namespace {

FrameClock frameClock;
int framesRun = 0;

// What the save file was after the last frame: a save replaces the file (a new file number).
struct SaveMark {
  bool exists = false;
  ino_t file = 0;
  off_t size = 0;
  time_t changed = 0;
  bool operator==(const SaveMark& o) const {
    return exists == o.exists && file == o.file && size == o.size && changed == o.changed;
  }
};
SaveMark lastSave;

SaveMark MarkOfSave() {
  struct stat info;
  if (stat(SaveFileName, &info) != 0) return {};
  return {true, info.st_ino, info.st_size, info.st_mtime};
}

void KeepSave() {
  SaveMark now = MarkOfSave();
  if (now == lastSave) return;
  lastSave = now;
  EM_ASM(Module.orvantaKeepSaves());
}

bool IsReplayName(const char* name) {
  std::size_t length = std::strlen(name);
  return std::strncmp(name, "replay-", 7) == 0 && length > 11 &&
         std::strcmp(name + length - 4, ".txt") == 0;
}

// A replay the game wrote is handed to the browser as a download and leaves the page's memory.
void OfferReplays() {
  DIR* dir = opendir(".");
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (!IsReplayName(entry->d_name)) continue;
    EM_ASM({ Module.orvantaOffer(UTF8ToString($0)); }, entry->d_name);
  }
  closedir(dir);
}

// The page hands the sound archive over while the game already runs. Every sound is loaded when
// the logo hands over to the title, so until the archive is here the frames go on only while the
// logo is still being built up; then they wait for it.
bool SoundsHere() {
  static bool here = false;
  if (!here) here = EM_ASM_INT(return Module.orvantaSoundsHere ? 1 : 0) != 0;
  return here;
}

bool FrameMayRun() {
  return SoundsHere() || (Scene == SceneLogo && LogoShown < LogoPieceCount);
}

void Tick() {
  double now = emscripten_get_now();
  if (!FrameDue(frameClock, now) || !FrameMayRun()) return;
  bool running = RunFrame();
  ++framesRun;
  if (framesRun == 1) EM_ASM(Module.orvantaFirstFrame());
  KeepSave();
  OfferReplays();
  if (!running) {
    // The exit item: a page cannot close itself, so the game starts again from power-on.
    emscripten_cancel_main_loop();
    EM_ASM(Module.orvantaEnded());
    return;
  }
  FrameRan(frameClock, now, KitTakeHeldMs());
}

// SDL's WebGL renderer draws the game, unless the browser's WebGL rasterises on the processor
// anyway (no graphics card, or it is turned off) or there is no WebGL: then SDL's software
// renderer, as the desktop game chooses, which there draws a field in half the time and starts
// sooner. WebGL hides its driver's name from the kit's own look; the page's probe names it.
void ChooseRenderer() {
  char drawsWith[256] = "";
  const int webGL = EM_ASM_INT({
    const name = Module.orvantaWebGL;
    if (name === undefined) return -1;
    if (name === null) return 0;
    stringToUTF8(name, $0, $1);
    return 1;
  }, drawsWith, sizeof drawsWith);
  if (webGL == 0 || (webGL == 1 && IsSoftwareRasteriser(drawsWith))) {
    setenv("ORVANTA_RENDERER", "software", 0);
  }
}

}  // namespace

extern "C" {

// For the browser test and anyone looking in from the page: the runner's state summary after
// the last frame, a picture of the back buffer, and the replay of everything so far.
EMSCRIPTEN_KEEPALIVE const char* orvanta_state() {
  static std::string json;
  json = StateJson(framesRun);
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int orvanta_screenshot(const char* path) {
  return KitSaveScreenshot(path) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int orvanta_write_replay(const char* path) {
  unlink(path);
  return WriteReplayTo(path) ? 1 : 0;
}

// How many of the sounds the logo loads at its hand-over are loaded: the music pieces and the
// sound effects.
EMSCRIPTEN_KEEPALIVE int orvanta_sounds_loaded() {
  int loaded = 0;
  for (int n = 0; n < BgmLoaded; ++n) loaded += BgmSounds[n] > 0;
  for (SoundHandle sound : SeSounds) loaded += sound > 0;
  return loaded;
}

}  // extern "C"

int main() {
  // Marks on the page's timeline (tests/web/first_frame.mjs reads them).
  EM_ASM(performance.mark('orvanta-main'));
  ReplaySummaryWriter = StateJson;
  ChooseRenderer();
  if (!StartUp()) {
    EM_ASM(Module.orvantaFailed());
    return -1;
  }
  EM_ASM(performance.mark('orvanta-started'));
  lastSave = MarkOfSave();
  if (PumpWindowMessages() != 0) return 0;
  StartFrameClock(frameClock, emscripten_get_now());
  emscripten_set_main_loop(Tick, 0, 0);
  return 0;
}
