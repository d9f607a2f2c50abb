#include "core/replay_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "data/save_data.h"
#include "platform/kit.h"

std::string (*ReplaySummaryWriter)(int frame);

namespace {

// Runs of equal pad states; a change of state every frame for well over an hour fits.
constexpr int MaxRuns = 1 << 18;
// Larger save files than this are damaged ones; the game reads only the first 84 bytes anyway.
constexpr int MaxSaveBytes = 4096;

struct Run {
  int bits;
  int frames;
};

struct Recording {
  Run runs[MaxRuns];
  int runCount = 0;
  long frames = 0;
  bool full = false;  // frames past the last run were not kept
  unsigned seed = 0;
  int saveBytes = -1;  // -1 = no save file
  unsigned char save[MaxSaveBytes];
};

Recording recording;

// The save file exactly as it lies in the data folder; anything but a regular file counts as
// none, as it does for the game, and is never waited on.
int ReadSaveBytes(unsigned char* out, int capacity) {
  int fd = open(SaveFilePath(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  int count = -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    count = 0;
    while (count < capacity) {
      ssize_t got = read(fd, out + count, static_cast<size_t>(capacity - count));
      if (got <= 0) break;
      count += static_cast<int>(got);
    }
  }
  close(fd);
  return count;
}

const char* const KeyNames[] = {"down", "left", "right", "up", "z", "x",   "c",
                                "a",    "s",    "d",     "q",  "w", "esc", "space"};

void WriteKeys(std::FILE* out, int bits) {
  bool any = false;
  for (int i = 0; i < 14; ++i) {
    if ((bits & (1 << i)) == 0) continue;
    std::fprintf(out, "%s%s", any ? "+" : "", KeyNames[i]);
    any = true;
  }
  if (!any) std::fputc('-', out);
}

}  // namespace

void ReplayRecordStart() {
  recording.runCount = 0;
  recording.frames = 0;
  recording.full = false;
  recording.seed = KitRandomSeed();
  recording.saveBytes = ReadSaveBytes(recording.save, MaxSaveBytes);
}

void ReplayRecordFrame(int padBits) {
  if (recording.full) return;
  // Only the keys a script can name; others (pad buttons 11..16) play no part in the game.
  padBits &= (1 << 14) - 1;
  Recording& r = recording;
  if (r.runCount > 0 && r.runs[r.runCount - 1].bits == padBits) {
    r.runs[r.runCount - 1].frames += 1;
  } else if (r.runCount < MaxRuns) {
    r.runs[r.runCount++] = Run{padBits, 1};
  } else {
    r.full = true;
    return;
  }
  r.frames += 1;
}

std::string WriteReplay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // Two presses within a second get their own files; an existing replay is never replaced.
  for (int copy = 1; copy <= 9; ++copy) {
    char name[64];
    if (copy == 1) {
      std::snprintf(name, sizeof name, "replay-%s.txt", stamp);
    } else {
      std::snprintf(name, sizeof name, "replay-%s-%d.txt", stamp, copy);
    }
    if (WriteReplayTo(name)) return name;
  }
  return std::string();
}

bool WriteReplayTo(const char* name) {
  std::FILE* out = std::fopen(name, "wx");
  if (out == nullptr) return false;
  const Recording& r = recording;
  std::fprintf(out,
               "# Orvanta replay from power-on: orvanta-run --data <this data folder> --input <this"
               " file> --frames %ld\n",
               r.frames);
  if (r.full) std::fprintf(out, "# the recording was full: later frames were not kept\n");
  std::fprintf(out, "# replay-seed %u\n", r.seed);
  std::fprintf(out, "# replay-save ");
  if (r.saveBytes < 0) std::fprintf(out, "none");
  for (int i = 0; i < r.saveBytes; ++i) std::fprintf(out, "%02x", r.save[i]);
  std::fprintf(out, "\n# replay-frames %ld\n", r.frames);
  for (int i = 0; i < r.runCount; ++i) {
    std::fprintf(out, "%d ", r.runs[i].frames);
    WriteKeys(out, r.runs[i].bits);
    std::fputc('\n', out);
  }
  std::fprintf(out, "# replay-end\n");
  if (ReplaySummaryWriter != nullptr) {
    std::string summary = ReplaySummaryWriter(static_cast<int>(r.frames));
    while (!summary.empty() && (summary.back() == '\n' || summary.back() == ' '))
      summary.pop_back();
    for (char& c : summary) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(out, "# state after the last frame: %s\n", summary.c_str());
  }
  bool ok = std::fflush(out) == 0;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) std::remove(name);
  return ok;
}
