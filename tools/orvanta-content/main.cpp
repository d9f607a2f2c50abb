// orvanta-content: builds the game's data folder from the sources in content/, or checks one.
//
//   orvanta-content --out DIR [--pack] [--content SRC] [--music-kbps N]
//   orvanta-content --check DIR
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/audio_build.h"
#include "check/catalogue_check.h"
#include "driver.h"

namespace {

// Returns 2, so main can write return Usage() and a wrong command line keeps its own exit code,
// apart from the 1 of a failed check or build.
int Usage() {
  std::fprintf(stderr,
               "usage: orvanta-content --out DIR [--pack] [--content SRC] [--music-kbps N]\n"
               "       orvanta-content --check DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ContentBuild build;
  build.contentDir = ORVANTA_CONTENT_DIR;
  std::string checkDir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that stands last has no value, so it fails its own branch, falls through to the
    // final else and ends in Usage().
    bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      build.outDir = argv[++i];
    } else if (arg == "--content" && hasValue) {
      build.contentDir = argv[++i];
    } else if (arg == "--check" && hasValue) {
      checkDir = argv[++i];
    } else if (arg == "--music-kbps" && hasValue) {
      build.musicKbps = std::atoi(argv[++i]);
      // atoi turns text that is not a number into 0, so the range test here also decides about
      // words.
      if (!IsMusicKbps(build.musicKbps)) return Usage();
    } else if (arg == "--pack") {
      build.pack = true;
    } else {
      return Usage();
    }
  }
  // The two sides are equal when both folders are given or both are missing; exactly one of --out
  // and --check must be present.
  if (!checkDir.empty() == !build.outDir.empty()) return Usage();

  if (!checkDir.empty()) {
    std::vector<std::string> problems = CheckDataFolder(checkDir);
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    return problems.empty() ? 0 : 1;
  }
  std::string error;
  if (!BuildContent(build, &error)) {
    std::fprintf(stderr, "orvanta-content: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
