// orvanta-run: the real frame loop, offscreen, with scripted input. Tests, benchmarks and
// people use it to see what the game does without a display.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/contacts.h"
#include "carry_in.h"
#include "core/frame_cost.h"
#include "core/game.h"
#include "core/replay_record.h"
#include "core/state_dump.h"
#include "data/asset_catalogue.h"
#include "data/table_dump.h"
#include "platform/kit.h"
#include "private_data_folder.h"
#include "run_script.h"
#include "stage/stage_frame.h"
#include "world/actor_pool.h"

namespace {

struct Shot {
  int frame;
  std::string path;
};

struct Options {
  std::string data = ORVANTA_DEFAULT_DATA;
  int frames = 600;
  unsigned seed = 0;
  std::string input;
  std::vector<Shot> shots;
  std::vector<Shot> states;  // state summaries after given frames
  std::string state;
  std::string dumpTables;
  std::string frameTimes;
  int erea = -1;  // -1 = from boot
  int checkpoint = 0;
  bool seedGiven = false;
  std::string record;
  std::string save;  // empty: the data folder's own save file; "default" or a file: private
  std::vector<int> defeatBoss;  // frames on which every boss on the stage is beaten
  CarryIn carry;                // what the player brings into an arena
};

void Usage() {
  std::fprintf(
      stderr,
      "usage: orvanta-run [--data DIR] [--frames N] [--seed N] [--input FILE]\n"
      "                   [--erea N [--checkpoint K]] [--life N] [--spheres N]\n"
      "                   [--levels A,B,C,D,E,F] [--shot FRAME:PATH]...\n"
      "                   [--state PATH] [--state-at FRAME:PATH]... [--dump-tables PATH]\n"
      "                   [--record PATH] [--save default|FILE] [--defeat-boss FRAME]...\n"
      "                   [--frame-times PATH]\n");
}

bool ParseInt(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

// Paths given on the command line are taken from where the runner was started, not from the
// data folder it runs in.
std::string Absolute(const std::string& path) {
  return path.empty() ? path : std::filesystem::absolute(path).string();
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "orvanta-run: %s needs a value\n", arg.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string value;
    long number = 0;
    if (arg == "--data") {
      if (!next(options.data)) return false;
    } else if (arg == "--frames") {
      if (!next(value) || !ParseInt(value, 0, 100'000'000, number)) {
        std::fprintf(stderr, "orvanta-run: bad --frames\n");
        return false;
      }
      options.frames = static_cast<int>(number);
    } else if (arg == "--seed") {
      if (!next(value) || !ParseInt(value, 0, 4294967295L, number)) {
        std::fprintf(stderr, "orvanta-run: bad --seed\n");
        return false;
      }
      options.seed = static_cast<unsigned>(number);
      options.seedGiven = true;
    } else if (arg == "--input") {
      if (!next(value)) return false;
      options.input = Absolute(value);
    } else if (arg == "--shot" || arg == "--state-at") {
      if (!next(value)) return false;
      size_t colon = value.find(':');
      if (colon == std::string::npos || !ParseInt(value.substr(0, colon), 1, 100'000'000, number) ||
          colon + 1 == value.size()) {
        std::fprintf(stderr, "orvanta-run: %s wants FRAME:PATH\n", arg.c_str());
        return false;
      }
      Shot at{static_cast<int>(number), Absolute(value.substr(colon + 1))};
      (arg == "--shot" ? options.shots : options.states).push_back(at);
    } else if (arg == "--state") {
      if (!next(value)) return false;
      options.state = Absolute(value);
    } else if (arg == "--record") {
      if (!next(value)) return false;
      options.record = Absolute(value);
    } else if (arg == "--dump-tables") {
      if (!next(value)) return false;
      options.dumpTables = Absolute(value);
    } else if (arg == "--frame-times") {
      if (!next(value)) return false;
      options.frameTimes = Absolute(value);
    } else if (arg == "--erea") {
      if (!next(value) || !ParseInt(value, 0, 9, number)) {
        std::fprintf(stderr, "orvanta-run: --erea wants an area 0..9\n");
        return false;
      }
      options.erea = static_cast<int>(number);
    } else if (arg == "--checkpoint") {
      if (!next(value) || !ParseInt(value, 0, 2, number)) {
        std::fprintf(stderr, "orvanta-run: --checkpoint wants 0, 1 or 2\n");
        return false;
      }
      options.checkpoint = static_cast<int>(number);
    } else if (arg == "--save") {
      if (!next(value)) return false;
      options.save = value == "default" ? value : Absolute(value);
    } else if (arg == "--defeat-boss") {
      if (!next(value) || !ParseInt(value, 1, 100'000'000, number)) {
        std::fprintf(stderr, "orvanta-run: bad --defeat-boss\n");
        return false;
      }
      options.defeatBoss.push_back(static_cast<int>(number));
    } else if (arg == "--life" || arg == "--spheres") {
      if (!next(value) || !ParseInt(value, 0, 999, number)) {
        std::fprintf(stderr, "orvanta-run: %s wants 0..999\n", arg.c_str());
        return false;
      }
      (arg == "--life" ? options.carry.life : options.carry.spheres) = static_cast<int>(number);
    } else if (arg == "--levels") {
      if (!next(value) || !ParseLevels(value, options.carry)) {
        std::fprintf(stderr, "orvanta-run: --levels wants six levels A,B,C,D,E,F\n");
        return false;
      }
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "orvanta-run: unknown option %s\n", arg.c_str());
      return false;
    }
  }
  const CarryIn& carry = options.carry;
  if ((carry.life >= 0 || carry.spheres >= 0 || carry.levelsGiven) && options.erea < 5) {
    std::fprintf(stderr, "orvanta-run: --life, --spheres and --levels need --erea 5..9\n");
    return false;
  }
  if (options.erea < 0 && options.checkpoint != 0) {
    std::fprintf(stderr, "orvanta-run: --checkpoint needs --erea\n");
    return false;
  }
  return true;
}

// A blow as large as its Life to every boss on the stage, dealt the way shots deal damage, so
// the clear that follows is the game's own. It drops its spheres like a shot-down boss.
void DefeatBosses() {
  for (int slot = 0; slot < ActorSlots; ++slot) {
    const Actor& a = ActorPool[slot];
    if (a.Kind == KindBoss && a.Life > 0) DamageActor(a.Life, slot, 1);
  }
}

// A folder opens like a file and reads as nothing: it is refused, not taken for an empty file.
bool ReadText(const std::string& path, std::string& text) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    std::fprintf(stderr, "orvanta-run: %s is a folder, not a file\n", path.c_str());
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "orvanta-run: cannot read %s\n", path.c_str());
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Slots in use after the frame: what the drawing and the passes over the pool had to go through.
int ActorsInUse() {
  int count = 0;
  for (const Actor& a : ActorPool) count += a.Kind != KindFree;
  return count;
}

bool WriteState(const std::string& path, int frame) {
  std::ofstream out(path, std::ios::binary);
  out << StateJson(frame);
  if (!out) std::fprintf(stderr, "orvanta-run: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    Usage();
    return 2;
  }
  InputScript script;
  if (!options.input.empty()) {
    std::string text, error;
    if (!ReadText(options.input, text)) return 2;
    if (!ParseInputScript(text, script, error)) {
      std::fprintf(stderr, "orvanta-run: %s: %s\n", options.input.c_str(), error.c_str());
      return 2;
    }
  }
  if (script.hasSeed && !options.seedGiven) options.seed = script.seed;
  // A replay starts from the save file the game had, and --save from the one asked for: either
  // way the run plays in a folder of its own, so the data folder's save file is neither read nor
  // changed. --save wins over a replay's save.
  PrivateDataFolder privateFolder;
  if (!options.save.empty() || script.hasSave) {
    std::vector<unsigned char> bytes;
    bool withSave = false;
    if (options.save == "default") {
      withSave = false;
    } else if (!options.save.empty()) {
      std::string text;
      if (!ReadText(options.save, text)) return 2;
      bytes.assign(text.begin(), text.end());
      withSave = true;
    } else {
      bytes = script.save;
      withSave = !script.saveMissing;
    }
    std::string error;
    if (!privateFolder.Make(options.data, withSave ? &bytes : nullptr, error)) {
      std::fprintf(stderr, "orvanta-run: %s\n", error.c_str());
      return 2;
    }
  }
  const std::string& folder = privateFolder.Path().empty() ? options.data : privateFolder.Path();
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "orvanta-run: cannot enter data folder %s\n", options.data.c_str());
    return 2;
  }

  // One line per frame: its cost on the runner's CPU clock, which leaves out whatever else the
  // machine runs meanwhile.
  std::FILE* frameTimes = nullptr;
  if (!options.frameTimes.empty()) {
    frameTimes = std::fopen(options.frameTimes.c_str(), "w");
    if (!frameTimes) {
      std::fprintf(stderr, "orvanta-run: cannot write %s\n", options.frameTimes.c_str());
      return 2;
    }
    std::fprintf(frameTimes, "frame scene actors update_ms draw_ms\n");
    FrameCostEnable(true);
  }
  ReplaySummaryWriter = StateJson;
  KitSetOffscreen(true);
  KitSeedRandom(options.seed);
  if (!StartUp()) {
    std::fprintf(stderr, "orvanta-run: the kit did not start\n");
    return 1;
  }
  int status = 0;
  if (!options.dumpTables.empty() && !DumpTablesJson(options.dumpTables.c_str())) {
    std::fprintf(stderr, "orvanta-run: cannot write %s\n", options.dumpTables.c_str());
    status = 1;
  }
  if (options.erea >= 0) {
    // By the time an area can be chosen the logo screen has loaded the sounds.
    LoadAllSounds();
    StartEreaDirect(options.erea, options.checkpoint);
    ApplyCarryIn(options.carry);
  }
  int frame = 0;
  bool running = PumpWindowMessages() == 0;
  while (running && frame < options.frames) {
    ++frame;
    KitSetScriptedPad(script.PadForFrame(frame));
    for (int beaten : options.defeatBoss) {
      if (beaten == frame) DefeatBosses();
    }
    running = RunFrame();
    if (frameTimes) {
      const FrameCost& cost = LastFrameCost();
      std::fprintf(frameTimes, "%d %d %d %.4f %.4f\n", frame, cost.scene, ActorsInUse(),
                   cost.updateMs, cost.drawMs);
    }
    for (const Shot& shot : options.shots) {
      if (shot.frame == frame && !KitSaveScreenshot(shot.path.c_str())) {
        std::fprintf(stderr, "orvanta-run: cannot write %s\n", shot.path.c_str());
        status = 1;
      }
    }
    for (const Shot& at : options.states) {
      if (at.frame == frame && !WriteState(at.path, frame)) status = 1;
    }
  }
  if (!options.state.empty() && !WriteState(options.state, frame)) status = 1;
  if (!options.record.empty() && !WriteReplayTo(options.record.c_str())) {
    std::fprintf(stderr, "orvanta-run: cannot write the replay %s\n", options.record.c_str());
    status = 1;
  }
  if (frameTimes && std::fclose(frameTimes) != 0) {
    std::fprintf(stderr, "orvanta-run: cannot write %s\n", options.frameTimes.c_str());
    status = 1;
  }
  KitShutdown();
  return status;
}
