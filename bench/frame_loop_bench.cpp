// The cost of one offscreen pass of the main loop with no scene work: clear, counters,
// frame-rate text, present. Reported next to the 16 ms frame budget, on this thread's CPU clock.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/game.h"
#include "cpu_clock.h"
#include "platform/kit.h"

namespace {

void BM_EmptyFrame(benchmark::State& state) {
  char pattern[] = "/tmp/orvanta-bench-XXXXXX";
  const char* dir = mkdtemp(pattern);
  std::string previous = std::filesystem::current_path().string();
  if (!dir || chdir(dir) != 0) {
    state.SkipWithError("no scratch folder");
    return;
  }
  KitSetOffscreen(true);
  if (!StartUp()) {
    state.SkipWithError("the kit did not start");
    return;
  }
  DebugClear();
  Scene = 9;  // no scene work
  double seconds = 0.0;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    RunFrame();
    seconds += ThreadCpuSeconds() - start;
  }
  // Share of the 16 ms frame budget one pass costs.
  state.counters["of_16ms"] = seconds / static_cast<double>(state.iterations()) / 0.016;
  KitShutdown();
  if (chdir(previous.c_str()) != 0) state.SkipWithError("cannot return");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
