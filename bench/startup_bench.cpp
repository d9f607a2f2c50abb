// Start-up as the game does it, offscreen: the kit, the tables and every picture up to the first
// presented frame, with the content pack in build/game/ (or ORVANTA_DATA) side by side with the
// same start on an empty data folder, run in turns so both see the same machine: wall time, and
// the CPU time of every thread of the process (the machine may be shared, so the CPU figures are
// the ones a busy machine does not inflate). Then the logo's hand-over: the frame that loads the
// sounds, after a logo played at 16 ms a frame while they were prepared in the background.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/game.h"
#include "cpu_clock.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "stage/stage_frame.h"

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
  std::memset(AnimeTableAnimations, 0, sizeof AnimeTableAnimations);
  std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
  std::memset(SlotTable, 0, sizeof SlotTable);
  std::memset(BgmSounds, 0, sizeof BgmSounds);
  std::memset(SeSounds, 0, sizeof SeSounds);
  Scene = 0;
  FrameCounter = 0;
}

struct StartCost {
  double wall = -1.0;     // seconds from the process's start to its first frame
  double cpu = -1.0;      // seconds of all its threads up to then
  double peakMiB = -1.0;  // the most memory it held, to its end
};

// The bench runs itself again to play a start in a process of its own, as the game starts:
// loading the libraries and starting them belong to the start with or without data. With
// ORVANTA_BENCH_CHILD set to "start DIR" it starts the game in DIR and leaves at the first frame;
// with "area0 DIR" it also loads the sounds and plays 600 frames of area 0, as a player who
// picked the first field. Either way it prints the process's CPU seconds at its first frame.
constexpr const char* ChildVariable = "ORVANTA_BENCH_CHILD";

[[noreturn]] void PlayChild(const std::string& task) {
  const std::size_t space = task.find(' ');
  const bool area = task.compare(0, space, "area0") == 0;
  if (space == std::string::npos || chdir(task.c_str() + space + 1) != 0) std::_Exit(2);
  KitSetOffscreen(true);
  if (!StartUp()) std::_Exit(1);
  if (area) {
    LoadAllSounds();
    StartEreaDirect(0, 0);
  }
  RunFrame();
  std::printf("%.6f\n", ProcessCpuSeconds());
  std::fflush(stdout);
  for (int frame = 1; area && frame < 600; ++frame) RunFrame();
  std::_Exit(0);
}

StartCost PlayInChild(const std::string& task) {
  StartCost cost;
  int out[2];
  if (pipe(out) != 0) return cost;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv(ChildVariable, task.c_str(), 1);
    execl("/proc/self/exe", "startup_bench", static_cast<char*>(nullptr));
    std::_Exit(3);
  }
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0 || line.empty()) {
    return cost;
  }
  cost.wall = wall;
  cost.cpu = std::atof(line.c_str());
  cost.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return cost;
}

double Min(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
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
  std::vector<double> packWall, bareWall, packCpu, bareCpu;
  for (auto _ : state) {
    const StartCost a = PlayInChild("start " + pack.string());
    const StartCost b = PlayInChild("start " + bare.string());
    if (a.wall < 0 || b.wall < 0) {
      state.SkipWithError("a start failed");
      break;
    }
    packWall.push_back(a.wall);
    bareWall.push_back(b.wall);
    packCpu.push_back(a.cpu);
    bareCpu.push_back(b.cpu);
  }
  fs::current_path(previous);
  fs::remove_all(bare);
  state.counters["pack_ms"] = Median(packWall) * 1000.0;
  state.counters["bare_ms"] = Median(bareWall) * 1000.0;
  state.counters["pack_min_ms"] = Min(packWall) * 1000.0;
  state.counters["bare_min_ms"] = Min(bareWall) * 1000.0;
  state.counters["pack_cpu_min_ms"] = Min(packCpu) * 1000.0;
  state.counters["bare_cpu_min_ms"] = Min(bareCpu) * 1000.0;
  // The quickest start of each against the other: what the start costs when nothing else runs.
  state.counters["wall_ratio"] = Min(packWall) / Min(bareWall);
  state.counters["cpu_ratio"] = Min(packCpu) / Min(bareCpu);
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

// The most memory the game holds while a player starts it and plays the first 600 frames of the
// first field with its sounds loaded, in a process of its own each time.
void BM_PeakMemoryArea0(benchmark::State& state) {
  const fs::path pack = PackFolder();
  if (!HasPack(pack)) {
    state.SkipWithError("the content pack is not built (scripts/content)");
    return;
  }
  std::vector<double> peaks;
  for (auto _ : state) {
    const StartCost run = PlayInChild("area0 " + pack.string());
    if (run.peakMiB < 0) {
      state.SkipWithError("the run failed");
      break;
    }
    peaks.push_back(run.peakMiB);
  }
  state.counters["peak_MiB"] = Median(peaks);
  state.counters["peak_max_MiB"] =
      peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
}
BENCHMARK(BM_PeakMemoryArea0)->Iterations(3)->Unit(benchmark::kMillisecond);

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

// The bench's own main: a process the bench started to play a start does that and nothing else.
int main(int argc, char** argv) {
  if (const char* task = std::getenv(ChildVariable)) PlayChild(task);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
