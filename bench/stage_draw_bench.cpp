// The cost of stage play per frame, next to the 16 ms frame budget: the stage update and the
// stage drawing on real areas of the content pack, and a stress frame with every actor slot in
// use and a full block table, all on screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "render/stage_draw.h"
#include "stage/stage_frame.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace {

// Time is taken on this thread's CPU clock: the machine is shared, and the software renderer
// draws on the calling thread, so this is the frame's own cost.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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

// Area N of the content pack, started as the area select starts it; the stage runs 120 frames
// first so the player has landed and the enemies near the start are out.
void BM_RealArea(benchmark::State& state) {
  // ORVANTA_DATA names another data folder, for example a pack built into a private folder.
  const char* data = getenv("ORVANTA_DATA");
  const std::string pack = data ? data : std::string(ORVANTA_SOURCE_DIR) + "/build/game";
  if (!std::filesystem::exists(pack + "/img") && !std::filesystem::exists(pack + "/img.zqa")) {
    state.SkipWithError("no content pack (build/game or ORVANTA_DATA)");
    return;
  }
  WorkingDir here(pack);
  KitSetOffscreen(true);
  if (!here.ok() || !StartUp()) {
    state.SkipWithError("the game did not start in the content pack");
    return;
  }
  const int erea = static_cast<int>(state.range(0));
  StartEreaDirect(erea, 0);
  if (state.range(1) != 0) StageLit = 1;
  for (int i = 0; i < 120; ++i) {
    ClearBackBuffer();
    UpdateStage();
    StageFrame += 1;
    DrawStage();
  }
  double update = 0.0, draw = 0.0;
  for (auto _ : state) {
    ClearBackBuffer();
    double start = Now();
    UpdateStage();
    StageFrame += 1;
    update += (Now() - start);
    start = Now();
    if (StageLit == 1) BlitImage(0, 0, EreaBackgrounds[erea % 5], 0);
    DrawStage();
    draw += (Now() - start);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["update_of_16ms"] = update / frames / 0.016;
  state.counters["draw_of_16ms"] = draw / frames / 0.016;
  KitShutdown();
}
// Arguments: the area, and whether to draw it lit (a field opens dark).
BENCHMARK(BM_RealArea)
    ->Args({5, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMicrosecond);

// A 24-bit BMP of one colour.
std::string SolidBmp(int w, int h, unsigned rgb) {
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
  std::string row;
  for (int x = 0; x < w; ++x) {
    row += static_cast<char>(rgb & 255);
    row += static_cast<char>((rgb >> 8) & 255);
    row += static_cast<char>((rgb >> 16) & 255);
  }
  row.resize(stride, '\0');
  for (int y = 0; y < h; ++y) b += row;
  return b;
}

// Every one of the 512 slots holds a moving actor with a two-frame animation, the last boss's
// second form trails its afterimages, and all 8192 blocks are in use: laid along the area
// (argument 0) or, as a worst case no area reaches, all piled on the screen (argument 1).
void BM_StressFrame(benchmark::State& state) {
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
    std::ofstream(std::string(dir) + "/actor.bmp", std::ios::binary) << SolidBmp(48, 48, 0xC04080);
    std::ofstream(std::string(dir) + "/block.bmp", std::ios::binary) << SolidBmp(32, 32, 0x408040);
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
    if (state.range(0) != 0) {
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
    double start = Now();
    DrawStage();
    draw += (Now() - start);
  }
  state.counters["draw_of_16ms"] = draw / static_cast<double>(state.iterations()) / 0.016;
  KitShutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StressFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
