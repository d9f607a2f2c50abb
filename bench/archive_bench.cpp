// Reading data files through the archive layer next to a plain read of the same bytes: the
// text tables (many small files, compressed in the archive) and one large sound (stored).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/data_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int TableFiles = 100;

// The folders read here: loose/img, stored/img.zqa and packed/img.zqa with the same files.
struct Folders {
  std::string root;
  bool ready = false;
  ~Folders() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

std::string TableText(int seed) {
  std::string text = "kind,sub,duration,x,y,w,h,speed,speedY,life,hurts,vuln,gravity\n\n";
  for (int i = 0; i < 60; ++i) {
    if (i % 6 == 5) text += "/\n";
    text += "f,0," + std::to_string(4 + (i + seed) % 7) + ",0,0,32,48," + std::to_string(i % 4) +
            ",0,3,1,1,0.5,1,0,0,0,0,0\r\n";
  }
  return text;
}

const Folders& MakeFolders() {
  static Folders folders;
  if (!folders.root.empty()) return folders;
  char pattern[] = "/tmp/orvanta-bench-XXXXXX";
  if (!mkdtemp(pattern)) return folders;
  folders.root = pattern;
  fs::path loose = fs::path(folders.root) / "loose/img";
  fs::create_directories(loose / "chara/enemy");
  fs::create_directories(loose / "sound");
  for (int i = 0; i < TableFiles; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "chara/enemy/Enemy%02dAnime.csv", i);
    std::ofstream(loose / name, std::ios::binary) << TableText(i);
  }
  std::mt19937 random(1);
  std::string noise(2 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::ofstream(loose / "sound/bgm00.mp3", std::ios::binary) << noise;
  std::string tool = std::string(ORVANTA_BINARY_DIR) + "/tools/orvanta-pack/orvanta-pack";
  fs::create_directories(fs::path(folders.root) / "stored");
  fs::create_directories(fs::path(folders.root) / "packed");
  std::string base = "'" + folders.root + "/";
  folders.ready =
      std::system(("'" + tool + "' " + base + "loose/img' --store -o " + base + "stored/img.zqa'")
                      .c_str()) == 0 &&
      std::system(
          ("'" + tool + "' " + base + "loose/img' -o " + base + "packed/img.zqa'").c_str()) == 0;
  return folders;
}

std::vector<std::string> Paths(bool tables) {
  std::vector<std::string> paths;
  if (!tables) return {"img/sound/bgm00.mp3"};
  for (int i = 0; i < TableFiles; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "img/chara/enemy/Enemy%02dAnime.csv", i);
    paths.push_back(name);
  }
  return paths;
}

// Reads each file with fopen and fread: what any program pays for the bytes.
bool PlainRead(const std::string& path, std::vector<unsigned char>& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::fseek(file, 0, SEEK_END);
  out.resize(static_cast<std::size_t>(std::ftell(file)));
  std::fseek(file, 0, SEEK_SET);
  bool ok = std::fread(out.data(), 1, out.size(), file) == out.size();
  std::fclose(file);
  return ok;
}

// range(0): 1 = the text tables, 0 = the large sound. range(1): 0 plain read of the loose
// files, 1 the data layer on loose files, 2 on the stored archive, 3 on the packed archive.
void BM_ReadData(benchmark::State& state) {
  const Folders& folders = MakeFolders();
  if (!folders.ready) {
    state.SkipWithError("orvanta-pack is not built");
    return;
  }
  bool tables = state.range(0) == 1;
  int how = static_cast<int>(state.range(1));
  static const char* const where[] = {"loose", "loose", "stored", "packed"};
  static const char* const labels[] = {"plain fread", "data layer, loose", "archive, stored",
                                       "archive, packed"};
  std::string previous = fs::current_path().string();
  if (chdir((folders.root + "/" + where[how]).c_str()) != 0) {
    state.SkipWithError("cannot enter the folder");
    return;
  }
  std::vector<std::string> paths = Paths(tables);
  std::vector<unsigned char> bytes;
  std::size_t total = 0;
  for (auto _ : state) {
    for (const std::string& path : paths) {
      bool ok = how == 0 ? PlainRead(path, bytes) : ReadDataFile(path.c_str(), bytes);
      if (!ok) {
        state.SkipWithError(("cannot read " + path).c_str());
        break;
      }
      total += bytes.size();
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
  state.SetLabel(std::string(tables ? "100 tables, " : "2 MiB sound, ") + labels[how]);
  if (chdir(previous.c_str()) != 0) state.SkipWithError("cannot return");
}
BENCHMARK(BM_ReadData)->ArgsProduct({{1, 0}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

}  // namespace
