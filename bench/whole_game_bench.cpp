// The whole game from power-on to the ending and back to the logo, played by its planned script
// (tests/e2e/whole/) in the real frame loop offscreen, as the runner plays it. Every frame's
// update and drawing are timed on this thread's CPU clock (the machine is shared; the software
// renderer draws on this thread), and each scene reports the median, the 99th percentile and the
// largest of its frames' update, drawing and whole frame, in milliseconds against the 16 ms
// budget. The logo runs at 16 ms a frame of real time, as a player sees it: the sounds it hands
// over are prepared in the background meanwhile.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/frame_cost.h"
#include "core/game.h"
#include "platform/kit.h"
#include "private_data_folder.h"
#include "run_script.h"
#include "state/game_state.h"

namespace {

constexpr int SceneCount = 7;
constexpr double HalfFrameMs = 8.3;

struct SceneFrames {
  std::vector<double> update, draw, whole;
};

struct Play {
  std::string error;
  int frames = 0;
  SceneFrames scenes[SceneCount];
};

// Plays the script once, the first time any scene asks.
const Play& PlayWholeGame() {
  static Play play;
  static bool played = false;
  if (played) return play;
  played = true;
  const char* data = std::getenv("ORVANTA_DATA");
  const std::string pack = data ? data : std::string(ORVANTA_BINARY_DIR) + "/game";
  const std::string path = std::string(ORVANTA_SOURCE_DIR) + "/tests/e2e/whole/whole_game.txt";
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  InputScript script;
  if (!file || !ParseInputScript(text.str(), script, play.error) || script.frames.empty()) {
    play.error = "no whole-game script " + path + " " + play.error;
    return play;
  }
  PrivateDataFolder folder;
  if (!folder.Make(pack, nullptr, play.error)) return play;
  const std::filesystem::path previous = std::filesystem::current_path();
  if (chdir(folder.Path().c_str()) != 0) {
    play.error = "cannot enter " + folder.Path();
    return play;
  }
  KitSetOffscreen(true);
  KitSeedRandom(script.hasSeed ? script.seed : 0);
  FrameCostEnable(true);
  if (!StartUp()) {
    play.error = "the game did not start in " + pack;
  } else {
    const int frames = static_cast<int>(script.frames.size());
    for (int frame = 1; frame <= frames; ++frame) {
      KitSetScriptedPad(script.PadForFrame(frame));
      const bool logo = Scene == SceneLogo;
      const auto start = std::chrono::steady_clock::now();
      const bool running = RunFrame();
      if (logo) std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
      const FrameCost& cost = LastFrameCost();
      if (cost.scene >= 0 && cost.scene < SceneCount) {
        SceneFrames& scene = play.scenes[cost.scene];
        scene.update.push_back(cost.updateMs);
        scene.draw.push_back(cost.drawMs);
        scene.whole.push_back(cost.updateMs + cost.drawMs);
      }
      play.frames = frame;
      if (!running) break;
    }
  }
  FrameCostEnable(false);
  KitShutdown();
  if (chdir(previous.c_str()) != 0) play.error = "cannot return to " + previous.string();
  return play;
}

double Rank(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void BM_WholeGameScene(benchmark::State& state) {
  static const char* const names[SceneCount] = {"logo",  "title",  "area select", "stage",
                                                "clear", "ending", "game over"};
  const int scene = static_cast<int>(state.range(0));
  const Play& play = PlayWholeGame();
  if (!play.error.empty()) {
    state.SkipWithError(play.error.c_str());
    return;
  }
  const SceneFrames& frames = play.scenes[scene];
  // The benchmark's own time is the median whole frame of the scene.
  for (auto _ : state) state.SetIterationTime(Rank(frames.whole, 0.5) / 1000.0);
  state.counters["frames"] = static_cast<double>(frames.whole.size());
  const struct {
    const char* name;
    const std::vector<double>& values;
  } columns[] = {{"update", frames.update}, {"draw", frames.draw}, {"frame", frames.whole}};
  for (const auto& column : columns) {
    const std::string name = column.name;
    state.counters[name + "_med"] = Rank(column.values, 0.5);
    state.counters[name + "_p99"] = Rank(column.values, 0.99);
    state.counters[name + "_max"] =
        column.values.empty() ? 0.0 : *std::max_element(column.values.begin(), column.values.end());
  }
  state.counters["over_8.3ms"] = static_cast<double>(std::count_if(
      frames.whole.begin(), frames.whole.end(), [](double ms) { return ms > HalfFrameMs; }));
  state.SetLabel(std::string(names[scene]) + ", ms of thread CPU; " + std::to_string(play.frames) +
                 " frames played");
}
BENCHMARK(BM_WholeGameScene)
    ->DenseRange(0, SceneCount - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
