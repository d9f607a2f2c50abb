// Start-up as the game does it, offscreen: the kit, the tables and every picture up to the first
// presented frame, with the content pack in build/game/ (or ORVANTA_DATA) side by side with the
// same start on an empty data folder, run in turns so both see the same machine. Then the
// logo's hand-over: the frame that loads the sounds, after a logo played at 16 ms a frame while
// they were prepared in the background.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/game.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

fs::path PackFolder() {
  const char* data = std::getenv("ORVANTA_DATA");
  return data ? fs::path(data) : fs::path(ORVANTA_BINARY_DIR) / "game";
}

bool HasPack(const fs::path& pack) {
  return fs::exists(pack / "img") || fs::exists(pack / "img.zqa");
}

void ForgetLoadedState() {
  std::memset(AnimeTable, 0, sizeof AnimeTable);
  std::memset(AnimeTableLoaded, 0, sizeof AnimeTableLoaded);
  std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
  std::memset(SlotTable, 0, sizeof SlotTable);
  std::memset(BgmSounds, 0, sizeof BgmSounds);
  std::memset(SeSounds, 0, sizeof SeSounds);
  Scene = 0;
  FrameCounter = 0;
}

// One start of the game in `folder`, to its first presented frame; seconds.
double StartToFirstFrame(const fs::path& folder) {
  fs::current_path(folder);
  ForgetLoadedState();
  auto start = Clock::now();
  KitSetOffscreen(true);
  double seconds = -1.0;
  if (StartUp()) {
    RunFrame();
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  KitShutdown();
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  fs::path previous = fs::current_path();
  fs::path pack = PackFolder();
  if (!HasPack(pack)) {
    state.SkipWithError("the content pack is not built (scripts/content)");
    return;
  }
  char pattern[] = "/tmp/orvanta-bare-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  fs::path bare = pattern;
  std::vector<double> withPack, withoutPack, ratios;
  for (auto _ : state) {
    double a = StartToFirstFrame(pack);
    double b = StartToFirstFrame(bare);
    withPack.push_back(a);
    withoutPack.push_back(b);
    ratios.push_back(a / b);
  }
  fs::current_path(previous);
  fs::remove_all(bare);
  state.counters["pack_ms"] = Median(withPack) * 1000.0;
  state.counters["bare_ms"] = Median(withoutPack) * 1000.0;
  state.counters["pack_min_ms"] = *std::min_element(withPack.begin(), withPack.end()) * 1000.0;
  state.counters["bare_min_ms"] =
      *std::min_element(withoutPack.begin(), withoutPack.end()) * 1000.0;
  state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);

// The logo as the player sees it, one frame every 16 ms, then its hand-over frame, which loads
// the sounds: twelve pieces six frames apart and six frames more come before it.
void BM_LogoHandOver(benchmark::State& state) {
  fs::path previous = fs::current_path();
  fs::path pack = PackFolder();
  if (!HasPack(pack)) {
    state.SkipWithError("the content pack is not built (scripts/content)");
    return;
  }
  constexpr auto FrameTime = std::chrono::milliseconds(16);
  constexpr int LogoFrames = 12 * 6 + 6;
  std::vector<double> handOvers;
  for (auto _ : state) {
    fs::current_path(pack);
    ForgetLoadedState();
    KitSetOffscreen(true);
    if (!StartUp()) {
      state.SkipWithError("the kit did not start");
      break;
    }
    for (int frame = 0; frame < LogoFrames; ++frame) {
      auto start = Clock::now();
      RunFrame();
      std::this_thread::sleep_until(start + FrameTime);
    }
    auto start = Clock::now();
    LoadAllSounds();
    RunFrame();
    handOvers.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    KitShutdown();
  }
  fs::current_path(previous);
  if (handOvers.empty()) return;
  state.counters["handover_ms"] = Median(handOvers) * 1000.0;
  state.counters["handover_frames"] = Median(handOvers) / 0.016;
}
BENCHMARK(BM_LogoHandOver)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
