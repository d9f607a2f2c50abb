// The stage frame update against the 16 ms frame budget, on this thread's CPU clock: on a real area
// of the content pack with the player walking through it, a stress frame with every actor slot in
// use and a full block table, and a crowd of about 500 live enemies of every kind of behaviour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cpu_clock.h"
#include "data/anime_tables.h"
#include "data/table_files.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/placements.h"
#include "world/spawn.h"

namespace {

// The content pack of this build; ORVANTA_DATA names another data folder.
std::string DataFolder() {
  const char* chosen = std::getenv("ORVANTA_DATA");
  return chosen ? chosen : ORVANTA_BINARY_DIR "/game";
}

void LoadTables() {
  LoadBlockAnimeTable();
  LoadSlotTable();
  LoadAnimeTable(1, 0, "img/chara/player/Player0Anime.csv");
  LoadAnimeTable(1, 1, "img/chara/player/Player1Anime.csv");
  const char* families[] = {"img/chara/enemy/Enemy%02dAnime.csv",
                            "img/chara/Boss/Boss%02dAnime.csv", "img/effect/Effect%02dAnime.csv",
                            "img/item/Item%02dAnime.csv",
                            "img/systemeffect/systemeffect%02dAnime.csv"};
  for (int kind = 2; kind <= 6; ++kind) {
    for (int subType = 0; subType < AnimeSubTypes; ++subType) {
      char path[128];
      std::snprintf(path, sizeof path, families[kind - 2], subType);
      LoadAnimeTable(kind, subType, path);
    }
  }
  GravityScale = 0.5f;
}

// The player walks right at 6 pixels a frame and hops now and then, as someone playing would.
void WalkRight() {
  Actor& p = ActorPool[0];
  if (p.Kind != KindPlayer) return;
  p.Facing = 1;
  p.VelX = 6.0f;
  if (p.JumpCount == 0 && StageFrame % 90 == 0) {
    p.JumpCount = 1;
    p.VelY = -10.0f;
  }
}

void BM_UpdateStageRealArea(benchmark::State& state) {
  std::string previous = std::filesystem::current_path().string();
  std::string data = DataFolder();
  char layout[64];
  std::snprintf(layout, sizeof layout, "/img/block/BlockPosition%02d.csv",
                static_cast<int>(state.range(0)));
  if (!std::filesystem::exists(data + layout) || chdir(data.c_str()) != 0) {
    state.SkipWithError(("no area layout in " + data).c_str());
    return;
  }
  LoadTables();
  double seconds = 0.0;
  int frames = 0;
  for (auto _ : state) {
    // Each run of 2000 frames starts the area afresh, so the walk covers the same ground.
    if (frames % 2000 == 0) {
      state.PauseTiming();
      StartEreaDirect(static_cast<int>(state.range(0)), 0);
      ActorPool[0].SphereCount = 20;  // no collector behaviour here: the player enters at once
      state.ResumeTiming();
    }
    WalkRight();
    const double start = ThreadCpuSeconds();
    UpdateStage();
    seconds += ThreadCpuSeconds() - start;
    StageFrame += 1;
    ++frames;
  }
  state.counters["of_16ms"] = seconds / static_cast<double>(state.iterations()) / 0.016;
  state.counters["blocks"] = BlockCount;
  state.SetLabel("field " + std::to_string(state.range(0)) + ", walking right");
  if (chdir(previous.c_str()) != 0) state.SkipWithError("cannot return");
}
// Fields only: an arena holds the player and its boss, whose update a field's crowd dwarfs; the
// stress row below stands for the busiest frame.
BENCHMARK(BM_UpdateStageRealArea)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// Every slot holds a terrain actor over ground that covers the whole block table: each actor
// probes eight times a frame, and the scrolling world moves every block.
void SetUpStress() {
  std::memset(ActorPool, 0, sizeof ActorPool);
  std::memset(BlockTable, 0, sizeof BlockTable);
  std::memset(EnemyPlacement, 0, sizeof EnemyPlacement);
  std::memset(AnimeTable[KindItem][0], 0, sizeof AnimeTable[KindItem][0]);
  std::memset(AnimeTable[KindPlayer][0], 0, sizeof AnimeTable[KindPlayer][0]);
  BlockAnimeTable[1][0].Solid = 1;
  AnimeFrame& item = AnimeTable[KindItem][0][0][0];
  item.FrameWidth = item.FrameHeight = 16;
  item.FrameGravity = 1.0f;
  AnimeTable[KindPlayer][0][0][0].FrameWidth = 30;
  AnimeTable[KindPlayer][0][0][0].FrameHeight = 40;
  BlockCount = MaxBlocks;
  for (int b = 0; b < MaxBlocks; ++b) {
    Block& k = BlockTable[b];
    // A floor of 32-pixel tiles with a step every eighth tile, laid out to the right.
    k.Left = static_cast<float>(b * 32);
    k.Right = k.Left + 32.0f;
    k.Top = b % 8 == 0 ? 608.0f : 640.0f;
    k.Bottom = 672.0f;
    k.Cells = 4;
    k.CellsY = 4;
    k.Type = 1;
    k.Visible = 1;
    k.Solid = 1;
  }
  Erea = 5;
  ScrollX = 1000.0f;
  ScrollLimitLeft = 0;
  ScrollLimitRight = 1 << 30;
  LightUpX = 1 << 30;
  GateSpawned = 1;
  IntroRunning = 0;
  PlayerDown = ClearKind = FinalBanner = KeyFreeze = 0;
  for (int s = 0; s < ActorSlots; ++s) {
    Actor& a = ActorPool[s];
    int kind = s == 0 ? KindPlayer : KindItem;
    float x = static_cast<float>(20 + (s * 37) % 1240);
    float y = static_cast<float>(100 + (s * 53) % 480);
    const AnimeFrame& f = AnimeTable[kind][0][0][0];
    a.Kind = kind;
    a.Left[0] = x;
    a.Top[0] = y;
    a.Right[0] = x + static_cast<float>(f.FrameWidth);
    a.Bottom[0] = y + static_cast<float>(f.FrameHeight);
    a.Gravity = f.FrameGravity;
    a.Life = 1;
    a.VelX = s % 3 == 0 ? 1.5f : -1.5f;
  }
  GravityScale = 0.5f;
}

void BM_UpdateStageStress(benchmark::State& state) {
  double seconds = 0.0;
  int frames = 0;
  for (auto _ : state) {
    // Afresh every 240 frames, before the crowd has wandered off the ground.
    if (frames++ % 240 == 0) {
      state.PauseTiming();
      SetUpStress();
      state.ResumeTiming();
    }
    ActorPool[0].VelX = 6.0f;
    const double start = ThreadCpuSeconds();
    UpdateStage();
    seconds += ThreadCpuSeconds() - start;
  }
  state.counters["of_16ms"] = seconds / static_cast<double>(state.iterations()) / 0.016;
}
BENCHMARK(BM_UpdateStageStress)->Unit(benchmark::kMicrosecond);

// About 500 live enemies of every sub-type that has a behaviour, shooters and spawners among
// them, with the content pack's tables on the floor of area 0; the pool is nearly full, so
// every shot they fire searches almost all of it. Measured side by side with the typical frame
// of area 0 above (BM_UpdateStageRealArea/0).
void FillWithEnemies() {
  int n = 0;
  for (int s = PlayerSlots; s < ActorSlots - 4; ++s) {
    // Their shots of the last frame give way, or within a few frames they would fill the pool.
    if (ActorPool[s].Kind == KindEffect) ActorPool[s].Kind = KindFree;
    if (ActorPool[s].Kind != KindFree) continue;
    // Sub-types 1..56 in turn (57 rides on a boss that is not here).
    int subType = 1 + (s + n++) % 56;
    float x = static_cast<float>(40 + (s * 37) % 1200);
    float y = static_cast<float>(80 + (s * 53) % 480);
    LoopIndex = 0;
    SpawnActor(s, KindEnemy, x, y, subType, 0, s % 2, 0, 0);
    // Every one stays to the end of the run, whatever its table life.
    if (SpawnedSlot == s && ActorPool[s].Life <= 0) ActorPool[s].Life = 1;
  }
}

void BM_UpdateStageEnemyStress(benchmark::State& state) {
  std::string previous = std::filesystem::current_path().string();
  std::string data = DataFolder();
  if (!std::filesystem::exists(data + "/img/block/BlockPosition00.csv") ||
      chdir(data.c_str()) != 0) {
    state.SkipWithError(("no area layout in " + data).c_str());
    return;
  }
  LoadTables();
  double seconds = 0.0;
  long long enemies = 0;
  int frames = 0;
  for (auto _ : state) {
    // The area afresh every 600 frames; before every frame the crowd is made up again where
    // enemies have strayed off the screen, fallen or been replaced by their shots.
    state.PauseTiming();
    if (frames++ % 600 == 0) {
      StartEreaDirect(0, 0);
      ActorPool[0].SphereCount = 20;
      UpdateStage();
    }
    FillWithEnemies();
    state.ResumeTiming();
    WalkRight();
    // She keeps blinking, so the crowd never ends the try and clears the stage.
    ActorPool[0].Invincible = 1;
    ActorPool[0].BlinkTimer = 0;
    const double start = ThreadCpuSeconds();
    UpdateStage();
    seconds += ThreadCpuSeconds() - start;
    StageFrame += 1;
    for (const Actor& a : ActorPool) enemies += a.Kind == KindEnemy && a.Life > 0;
  }
  double iterations = static_cast<double>(state.iterations());
  state.counters["of_16ms"] = seconds / iterations / 0.016;
  state.counters["enemies"] = static_cast<double>(enemies) / iterations;
  if (chdir(previous.c_str()) != 0) state.SkipWithError("cannot return");
}
BENCHMARK(BM_UpdateStageEnemyStress)->Unit(benchmark::kMicrosecond);

}  // namespace
