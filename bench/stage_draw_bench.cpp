// The cost of stage play per frame on this thread's CPU clock, next to the 16 ms frame budget:
// whole frames of the real loop on fields of the content pack played by their recorded runs, and
// the stage drawing of a stress frame with every actor slot in use and a full block table.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/game.h"
#include "cpu_clock.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "private_data_folder.h"
#include "render/stage_draw.h"
#include "run_script.h"
#include "stage/stage_frame.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace {

// Runs the benchmark body in `dir` and comes back afterwards.
class WorkingDir {
 public:
  explicit WorkingDir(const std::string& dir) : previous_(std::filesystem::current_path()) {
    ok_ = chdir(dir.c_str()) == 0;
  }
  ~WorkingDir() {
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path previous_;
  bool ok_;
};

// Area N of the content pack played by its recorded field run (tests/e2e/levels/), as the
// runner plays it: the real frame loop offscreen with the script's pad, the area started as the
// area select starts it, a private data folder with the default save. One pass is one whole frame
// of the loop (player, stage update, stage drawing, head-up display, present); after the
// script's last frame the area starts over. Beside the time: the farthest world x her centre
// reached, so a run that stalls at the start shows.
void BM_RealArea(benchmark::State& state) {
  const int erea = static_cast<int>(state.range(0));
  const char* data = getenv("ORVANTA_DATA");
  const std::string pack = data ? data : std::string(ORVANTA_BINARY_DIR) + "/game";
  const std::string scriptPath = std::string(ORVANTA_SOURCE_DIR) + "/tests/e2e/levels/area" +
                                 std::to_string(erea) + "_start.txt";
  std::ifstream scriptFile(scriptPath, std::ios::binary);
  std::stringstream text;
  text << scriptFile.rdbuf();
  InputScript script;
  std::string error;
  if (!scriptFile || !ParseInputScript(text.str(), script, error) || script.frames.empty()) {
    state.SkipWithError(("no recorded run " + scriptPath + " " + error).c_str());
    return;
  }
  PrivateDataFolder folder;
  if (!folder.Make(pack, nullptr, error)) {
    state.SkipWithError(("no content pack: " + error).c_str());
    return;
  }
  WorkingDir here(folder.Path());
  KitSetOffscreen(true);
  KitSeedRandom(0);
  if (!here.ok() || !StartUp()) {
    state.SkipWithError("the game did not start in the content pack");
    return;
  }
  LoadAllSounds();
  StartEreaDirect(erea, 0);
  double seconds = 0.0, reached = 0.0;
  int frame = 0;
  for (auto _ : state) {
    if (++frame > static_cast<int>(script.frames.size())) {
      state.PauseTiming();
      KitSeedRandom(0);
      StartEreaDirect(erea, 0);
      frame = 1;
      state.ResumeTiming();
    }
    KitSetScriptedPad(script.PadForFrame(frame));
    const double start = ThreadCpuSeconds();
    RunFrame();
    seconds += ThreadCpuSeconds() - start;
    const Actor& her = ActorPool[0];
    if (her.Kind == KindPlayer && ScrollX + her.CenterX[0] > reached) {
      reached = ScrollX + her.CenterX[0];
    }
  }
  state.counters["frame_of_16ms"] = seconds / static_cast<double>(state.iterations()) / 0.016;
  state.counters["reached_x"] = reached;
  state.counters["script_frames"] = static_cast<double>(script.frames.size());
  KitShutdown();
}
// Argument: the field; the recorded runs take a few thousand frames each.
BENCHMARK(BM_RealArea)->Arg(0)->Arg(2)->Arg(4)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A 24-bit BMP of one colour; with `see`, a border that many pixels wide in the transparent
// colour, as the pack's sprites and many of its blocks have.
std::string SolidBmp(int w, int h, unsigned rgb, int see = 0) {
  const int stride = (w * 3 + 3) & ~3;
  std::string b = "BM";
  auto put = [&](unsigned v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
  };
  for (unsigned v : {54u + stride * h, 0u, 54u, 40u}) put(v, 4);
  put(w, 4);
  put(h, 4);
  put(1, 2);
  put(24, 2);
  for (unsigned v : {0u, unsigned(stride * h), 2835u, 2835u, 0u, 0u}) put(v, 4);
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const bool edge = x < see || y < see || x >= w - see || y >= h - see;
      const unsigned colour = edge ? 0x00FF00u : rgb;
      row += static_cast<char>(colour & 255);
      row += static_cast<char>((colour >> 8) & 255);
      row += static_cast<char>((colour >> 16) & 255);
    }
    row.resize(stride, '\0');
    b += row;
  }
  return b;
}

// Every one of the 512 slots holds a moving actor with a two-frame animation, the last boss's
// second form trails its afterimages, and all 8192 blocks are in use: laid along the area
// (argument 0) or, as a worst case no area reaches, all piled on the screen (argument 1), with
// pictures of one solid colour; then piled on the screen with pictures that have transparent
// borders, as the pack's sprites do (argument 2).
void BM_StressFrame(benchmark::State& state) {
  const bool piled = state.range(0) != 0;
  const int see = state.range(0) == 2 ? 4 : 0;
  char pattern[] = "/tmp/orvanta-bench-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) {
    state.SkipWithError("no scratch folder");
    return;
  }
  WorkingDir here(dir);
  KitSetOffscreen(true);
  if (!here.ok() || KitStartup() != 0 || SelectDrawTarget(-2) != 0) {
    state.SkipWithError("the kit did not start");
    return;
  }
  SetColorKey(0, 255, 0);
  MakeStandardColors();
  ScreenW = 1280;
  ScreenH = 720;
  HudX = 20;
  HudY = 694;
  {
    std::ofstream(std::string(dir) + "/actor.bmp", std::ios::binary)
        << SolidBmp(48, 48, 0xC04080, see);
    std::ofstream(std::string(dir) + "/block.bmp", std::ios::binary)
        << SolidBmp(32, 32, 0x408040, see);
  }
  const ImageHandle actorImage = LoadImageFile("actor.bmp", 0);
  const ImageHandle blockImage = LoadImageFile("block.bmp", 0);

  std::memset(ActorPool, 0, sizeof ActorPool);
  std::memset(BlockTable, 0, sizeof BlockTable);
  for (int kind = KindPlayer; kind <= KindSystemEffect; ++kind) {
    for (int f = 0; f < 2; ++f) {
      AnimeFrame& e = AnimeTable[kind][kind == KindBoss ? 6 : 1][0][f];
      e.FrameImage = actorImage;
      e.FrameDuration = 4;
      e.FrameImageW = e.FrameImageH = 48;
    }
    AnimeTable[kind][kind == KindBoss ? 6 : 1][0][0].FrameCount = 2;
  }
  for (int f = 0; f < 2; ++f) {
    BlockImages[3][f] = blockImage;
    BlockAnimeTable[3][f].FrameDuration = 6;
  }
  BlockAnimeTable[3][0].FrameCount = 2;
  BlockAnimeTable[3][0].FrameImageW = 32;

  for (int s = 0; s < ActorSlots; ++s) {
    Actor& a = ActorPool[s];
    a.Kind = s == 0 ? KindPlayer : s == 8 ? KindBoss : (s % 5) + KindEnemy;
    a.SubType = a.Kind == KindBoss ? 6 : 1;
    a.Life = 10;
    a.SphereCount = 1;
    a.Facing = s % 2;
    for (int k = 0; k < EdgeHistory; ++k) {
      a.Left[k] = static_cast<float>((s * 37) % 1200) + 3.0f * k;
      a.Top[k] = static_cast<float>((s * 53) % 600) + 2.0f * k;
    }
  }
  BlockCount = MaxBlocks;
  for (int b = 0; b < MaxBlocks; ++b) {
    Block& block = BlockTable[b];
    block.Type = 3;
    block.Visible = 1;
    if (piled) {
      block.Left = static_cast<float>((b * 32) % 1280);
      block.Top = static_cast<float>(((b * 32) / 1280 * 16) % 672);
    } else {
      // Laid along the area as a stage lays them: twenty to a column, most of them off screen.
      block.Left = static_cast<float>(b / 20 * 32);
      block.Top = static_cast<float>(b % 20 * 32);
    }
    block.Right = block.Left + 32.0f;
    block.Cells = 4;
  }
  StageLit = 1;
  RevealSlot = 0;
  CurtainDone = 1;
  Paused = 0;
  Erea = 9;

  double draw = 0.0;
  for (auto _ : state) {
    ClearBackBuffer();
    double start = ThreadCpuSeconds();
    DrawStage();
    draw += (ThreadCpuSeconds() - start);
  }
  state.counters["draw_of_16ms"] = draw / static_cast<double>(state.iterations()) / 0.016;
  KitShutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StressFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
