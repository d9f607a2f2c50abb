#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/scenes.h"
#include "data/save_data.h"
#include "fuzz_entries.h"
#include "fuzz_stage.h"
#include "platform/kit.h"
#include "run_script.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"

namespace {

// Frames of the script played from power-on: through the logo into the title.
constexpr int PlayedFrames = 90;
constexpr std::size_t MaxFrames = 10'000'000;
// An error names its line and quotes at most a short piece of what it found.
constexpr std::size_t MaxErrorBytes = 200;

}  // namespace

int FuzzInputScript(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  InputScript script;
  std::string error;
  if (!ParseInputScript(text, script, error)) {
    if (error.rfind("line ", 0) != 0 || error.size() > MaxErrorBytes) std::abort();
    return 0;
  }
  if (script.frames.size() > MaxFrames) std::abort();
  // Played as the runner plays it: from the save and the seed the replay carries, with its keys.
  FuzzResetGame(script.seed);
  std::remove(SaveFilePath());
  if (script.hasSave && !script.saveMissing) {
    std::ofstream(SaveFilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(script.save.data()),
               static_cast<std::streamsize>(script.save.size()));
  }
  LoadSaveData();
  if (!RoleBindingPlayable()) std::abort();
  Scene = SceneLogo;
  for (int frame = 1; frame <= PlayedFrames; ++frame) {
    KitSetScriptedPad(script.PadForFrame(frame));
    RunSceneWork(Scene);
    FrameCounter += 1;
    UpdatePadHold();
  }
  return 0;
}
