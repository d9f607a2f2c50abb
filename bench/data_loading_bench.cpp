// Start-up loading: every table and image (LoadAllAssets) plus every sound (LoadAllSounds), on
// two folders, each run labelled with what it loaded: the content pack of this build
// (build/game/, or the folder ORVANTA_DATA names; a missing pack is an error, not a fallback),
// and a synthetic folder of the same shape made here (small pictures, WAV sounds). Loose folders
// or archives, whichever the folder holds. Every pass starts from a fresh kit, so the images and
// sounds of the passes before are freed and each pass loads all of them anew.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

// Appends the low `width` bytes of `v`, least significant first, the byte order of both BMP and
// WAV headers. Put(b, 22050, 4) appends 0x22 0x56 0x00 0x00. `width` may be 4 at most, since a
// shift by 32 or more is undefined for a 32-bit unsigned.
void Put(std::string& b, unsigned v, int width) {
  for (int i = 0; i < width; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
}

// Builds an uncompressed 24-bit BMP in memory: 54 bytes of headers (14 for the file, 40 for the
// picture), then `h` rows of `row` bytes.
std::string Bmp(int w, int h) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of pixels, and 18
  // / 4 * 4 = 16.
  int row = (w * 3 + 3) / 4 * 4;
  std::string b = "BM";
  for (unsigned v : {unsigned(54 + row * h), 0u, 54u, 40u, unsigned(w), unsigned(h)}) Put(b, v, 4);
  Put(b, 1, 2);
  Put(b, 24, 2);
  for (unsigned v : {0u, unsigned(row * h), 2835u, 2835u, 0u, 0u}) Put(b, v, 4);
  for (int i = 0; i < row * h; ++i) b += static_cast<char>(i * 7);
  return b;
}

std::string Wav(int samples) {
  std::string b = "RIFF";
  // The RIFF size leaves out its own first eight bytes: 36 more header bytes plus two for each
  // sample.
  Put(b, 36 + 2 * samples, 4);
  b += "WAVEfmt ";
  for (unsigned v : {16u}) Put(b, v, 4);
  Put(b, 1, 2);
  Put(b, 1, 2);
  Put(b, 22050, 4);
  // Bytes per second, which must agree with the rate and the sample size: 22050 * 2.
  Put(b, 44100, 4);
  Put(b, 2, 2);
  Put(b, 16, 2);
  b += "data";
  Put(b, 2 * samples, 4);
  // The mask holds samples within 0..16383, a sawtooth that wraps about every 443 samples.
  for (int i = 0; i < samples; ++i) Put(b, static_cast<unsigned>((i * 37) & 0x3FFF), 2);
  return b;
}

// The stream is a temporary, so it is flushed and closed before the function returns.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Two heading lines come first, then the animations with a "/" line between them, hence none
// before animation 0.
std::string AnimeFile(int animations, int frames) {
  std::string text = "kind,sub,duration,x,y,w,h,speed,speedY,life,hurts,vuln,gravity,terrain\n\n";
  for (int a = 0; a < animations; ++a) {
    if (a) text += "/\n";
    for (int f = 0; f < frames; ++f) text += "f,0,6,0,0,32,32,2,0,3,1,1,0.5,1,0,0,0,0,0\r\n";
  }
  return text;
}

// A folder shaped like the content pack: tables, one picture per frame, the screens' pictures
// and 48 sounds.
void MakeSyntheticPack(const fs::path& root) {
  const std::string picture = Bmp(32, 32);
  struct Family {
    const char* table;
    const char* frame;
    int kind, subTypes, animations, frames;
  } families[] = {
      {"img/chara/player/Player%dAnime.csv", "img/chara/player/player%02d_%02d_%02d.bmp", 1, 1, 20,
       4},
      {"img/chara/enemy/Enemy%02dAnime.csv", "img/chara/enemy/enemy%02d_%02d_%02d.bmp", 2, 40, 4,
       3},
      {"img/chara/Boss/Boss%02dAnime.csv", "img/chara/boss/boss%02d_%02d_%02d.bmp", 3, 6, 8, 4},
      {"img/effect/Effect%02dAnime.csv", "img/effect/effect%02d_%02d_%02d.bmp", 4, 50, 2, 4},
      {"img/item/Item%02dAnime.csv", "img/item/item%02d_%02d_%02d.bmp", 5, 10, 1, 2},
      {"img/systemeffect/systemeffect%02dAnime.csv",
       "img/systemeffect/systemeffect%02d_%02d_%02d.bmp", 6, 5, 2, 3},
  };
  char path[256];
  // The table name takes only the sub-type; the frame name takes sub-type, animation and frame, in
  // that order. The enemy family makes 40 tables and 40 * 4 * 3 = 480 pictures.
  for (const Family& f : families) {
    for (int k = 0; k < f.subTypes; ++k) {
      std::snprintf(path, sizeof path, f.table, k);
      Write(root / path, AnimeFile(f.animations, f.frames));
      for (int a = 0; a < f.animations; ++a) {
        for (int i = 0; i < f.frames; ++i) {
          std::snprintf(path, sizeof path, f.frame, k, a, i);
          Write(root / path, picture);
        }
      }
    }
  }
  std::string blocks = "h\nh\n";
  for (int t = 0; t < 60; ++t) {
    if (t) blocks += "/\n";
    for (int f = 0; f < 2; ++f) {
      blocks += "b,0,8,0,0,x,1\n";
      std::snprintf(path, sizeof path, "img/block/Block%02d_%02d.bmp", t, f);
      Write(root / path, Bmp(16, 16));
    }
  }
  Write(root / "img/Block/BlockAnime.csv", blocks);
  std::string slots = "h\nh\n";
  for (int g = 0; g < 6; ++g) {
    for (int s = 0; s < 6; ++s) {
      slots += std::to_string(g) + "," + std::to_string(s) + ",0,70,SLOT,\n";
      for (const char* end : {"00", "01"}) {
        std::snprintf(path, sizeof path, "img/slotsetting/Slot/Slot%02d_%02d_%s.bmp", g, s, end);
        Write(root / path, Bmp(64, 24));
      }
    }
  }
  Write(root / "img/slotsetting/Slot/Slot.csv", slots);
  for (int i = 0; i < 5; ++i) {
    Write(root / ("img/bg/EreaBG" + std::to_string(i) + ".png"), Bmp(320, 180));
  }
  // The contents are WAV in spite of the .mp3 names.
  for (int i = 0; i < 16; ++i) {
    std::snprintf(path, sizeof path, "sound/bgm%02d.mp3", i);
    Write(root / path, Wav(22050));
  }
  for (int i = 0; i < 32; ++i) {
    std::snprintf(path, sizeof path, "sound/se%02d.mp3", i);
    Write(root / path, Wav(4000));
  }
}

// Zeroing the sound arrays only forgets their handles and releases nothing by itself. The
// benchmark calls this before KitShutdown, so the images are freed before the kit goes down.
void ClearLoadedState() {
  std::memset(AnimeTable, 0, sizeof AnimeTable);
  std::memset(AnimeTableAnimations, 0, sizeof AnimeTableAnimations);
  std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
  std::memset(SlotTable, 0, sizeof SlotTable);
  std::memset(BgmSounds, 0, sizeof BgmSounds);
  std::memset(SeSounds, 0, sizeof SeSounds);
  FreeAllImages();
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Picks or makes the folder, enters it, then times the two loaders in each pass. The synthetic
// folder is written before the loop, so its making is not measured.
void BM_StartUpLoading(benchmark::State& state, bool synthetic) {
  std::string previous = fs::current_path().string();
  fs::path pack;
  std::string scratch;
  if (synthetic) {
    char pattern[] = "/tmp/orvanta-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
      state.SkipWithError("no scratch folder");
      return;
    }
    // `scratch` stays empty for the content pack, which keeps the removal at the end away from
    // real data.
    scratch = pattern;
    pack = scratch;
    MakeSyntheticPack(pack);
    state.SetLabel("synthetic pack");
  } else {
    const char* data = std::getenv("ORVANTA_DATA");
    pack = data ? fs::path(data) : fs::path(ORVANTA_BINARY_DIR) / "game";
    if (!fs::exists(pack / "img") && !fs::exists(pack / "img.zqa")) {
      state.SkipWithError(("no content pack in " + pack.string() + " (scripts/content)").c_str());
      return;
    }
    state.SetLabel("content pack " + pack.string());
  }
  // The loaders are given no folder, so the working directory decides which pack they read.
  if (chdir(pack.c_str()) != 0) {
    state.SkipWithError("cannot enter the pack");
    return;
  }
  KitSetOffscreen(true);
  ScreenW = 1280;
  ScreenH = 720;
  double assets = 0.0, sounds = 0.0;
  int images = 0;
  for (auto _ : state) {
    // Tearing down the last pass and starting the kit stay out of the benchmark's own time.
    state.PauseTiming();
    ClearLoadedState();
    KitShutdown();
    // The result is kept until timing has resumed, so the pause is closed before a failed start
    // leaves the loop.
    const bool started = KitStartup() == 0;
    state.ResumeTiming();
    if (!started) {
      state.SkipWithError("the kit did not start");
      break;
    }
    // Tables with images and sounds get separate wall-clock sums, while the benchmark's own time
    // covers both.
    auto start = std::chrono::steady_clock::now();
    LoadAllAssets();
    assets += Since(start);
    start = std::chrono::steady_clock::now();
    LoadAllSounds();
    sounds += Since(start);
    // Overwritten in each pass, so the counter shows the images alive after the last one, not a
    // sum.
    images = KitLiveImageCount();
  }
  double n = static_cast<double>(state.iterations());
  // Mean per pass: 2 s summed over 4 passes is reported as 500 ms.
  state.counters["assets_ms"] = assets / n * 1000.0;
  state.counters["sounds_ms"] = sounds / n * 1000.0;
  state.counters["images"] = images;
  KitShutdown();
  // Goes back before the scratch folder is deleted, so the process is not left in a removed
  // directory.
  if (chdir(previous.c_str()) != 0) state.SkipWithError("cannot return");
  if (!scratch.empty()) fs::remove_all(scratch);
}
// The pass count is fixed, so the library does not choose one by running time.
BENCHMARK_CAPTURE(BM_StartUpLoading, content_pack, false)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUpLoading, synthetic_pack, true)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
