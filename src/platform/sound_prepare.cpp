#include "platform/sound_prepare.h"

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "platform/data_file.h"

namespace {

struct QueuedSound {
  std::string path;
  bool started = false;
  bool done = false;
  PreparedSound sound;
};

std::mutex Lock;
// The mixer's loaders share state of their own: two threads decoding at once (the background
// one and the hand-over frame doing a sound itself) corrupt it, so one decodes at a time.
std::mutex DecodeLock;
std::condition_variable Changed;
std::list<QueuedSound> Queue;  // a list, so entries stay put while the thread works on one
std::thread Worker;
bool Stopping = false;
bool Begun = false;  // the background thread may start

// The background thread (none in a web page).
[[maybe_unused]] void Work() {
  std::unique_lock<std::mutex> hold(Lock);
  while (true) {
    QueuedSound* next = nullptr;
    for (QueuedSound& queued : Queue) {
      if (!queued.started) {
        next = &queued;
        break;
      }
    }
    if (Stopping) return;
    if (!next) {
      Changed.wait(hold);
      continue;
    }
    next->started = true;
    hold.unlock();
    PreparedSound sound = PrepareSound(next->path.c_str());
    hold.lock();
    next->sound = std::move(sound);
    next->done = true;
    Changed.notify_all();
  }
}

std::uint32_t Little32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// The highest sample rate in use anywhere; the mixer's converter overflows its sums on rates
// some thousands of times its own.
constexpr std::uint32_t MaxWaveRate = 384000;

// A WAV file the mixer cannot take safely. It keeps the channel count in a byte, so 256
// channels read as none and divide by zero deep inside it, as does a rate of 0; and it asks for
// the memory a data chunk claims before it reads a byte of it, so a few bytes claiming
// gigabytes are refused here, as a picture's header is. The mixer also takes a WAV that starts
// at "WAVE", without its RIFF header: its chunks are looked at alike. Other files go to the
// mixer as they are; it refuses what it cannot read.
bool DamagedWave(const std::vector<unsigned char>& bytes) {
  std::size_t first = 0;
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
    first = 12;
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0) {
    first = 4;
  } else {
    return false;
  }
  for (std::size_t at = first; at + 8 <= bytes.size();) {
    const std::size_t size = Little32(&bytes[at + 4]);
    const std::size_t end = at + 8 + size;
    if (std::memcmp(&bytes[at], "data", 4) == 0 && end > bytes.size()) return true;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      if (size < 16 || at + 8 + 16 > bytes.size()) return true;
      const unsigned channels = bytes[at + 10] | bytes[at + 11] << 8;
      const std::uint32_t rate = Little32(&bytes[at + 12]);
      if (channels < 1 || channels > 255 || rate == 0 || rate > MaxWaveRate) return true;
    }
    at = end + (size & 1);
  }
  return false;
}

}  // namespace

PreparedSound PrepareSound(const char* path) {
  auto bytes = std::make_unique<std::vector<unsigned char>>();
  if (!path || !ReadDataFile(path, *bytes)) return PreparedSound{};
  return PrepareSoundBytes(std::move(bytes));
}

PreparedSound PrepareSoundBytes(std::unique_ptr<std::vector<unsigned char>> bytes) {
  PreparedSound sound;
  if (!bytes || bytes->empty() || DamagedWave(*bytes)) return sound;
  int size = static_cast<int>(bytes->size());
  std::lock_guard<std::mutex> decoding(DecodeLock);
  // A long piece stays as its file and streams; the music reads the bytes as it plays.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), size);
  Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (music && Mix_MusicDuration(music) > SoundStreamSeconds) {
    sound.music = music;
    sound.bytes = std::move(bytes);
    return sound;
  }
  if (music) Mix_FreeMusic(music);
  rw = SDL_RWFromConstMem(bytes->data(), size);
  sound.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  return sound;
}

void FreePreparedSound(PreparedSound& sound) {
  if (sound.chunk) Mix_FreeChunk(sound.chunk);
  if (sound.music) Mix_FreeMusic(sound.music);
  sound = PreparedSound{};
}

namespace {

// Starts the background thread once preparing has begun; the caller holds the lock. A web page
// has no threads to spare: there a sound stays queued, not begun, and is prepared when the game
// takes it.
void StartWorker() {
#ifndef __EMSCRIPTEN__
  if (!Begun || Queue.empty()) return;
  if (!Worker.joinable()) {
    Stopping = false;
    Worker = std::thread(Work);
  }
  Changed.notify_all();
#endif
}

}  // namespace

void QueueSoundPreparation(const char* path) {
  if (!path) return;
  std::lock_guard<std::mutex> hold(Lock);
  QueuedSound& queued = Queue.emplace_back();
  queued.path = path;
  StartWorker();
}

void BeginSoundPreparation() {
  std::lock_guard<std::mutex> hold(Lock);
  if (Begun) return;
  Begun = true;
  StartWorker();
}

PreparedSound TakePreparedSound(const char* path) {
  std::unique_lock<std::mutex> hold(Lock);
  for (auto it = Queue.begin(); it != Queue.end(); ++it) {
    if (!path || it->path != path) continue;
    if (!it->started) {
      // Not begun yet: done here rather than waited for.
      Queue.erase(it);
      hold.unlock();
      return PrepareSound(path);
    }
    Changed.wait(hold, [&] { return it->done; });
    PreparedSound sound = std::move(it->sound);
    Queue.erase(it);
    return sound;
  }
  hold.unlock();
  return PrepareSound(path);
}

void StopSoundPreparation() {
  {
    std::lock_guard<std::mutex> hold(Lock);
    Stopping = true;
    Changed.notify_all();
  }
  if (Worker.joinable()) Worker.join();
  std::lock_guard<std::mutex> hold(Lock);
  for (QueuedSound& queued : Queue) FreePreparedSound(queued.sound);
  Queue.clear();
  Stopping = false;
  Begun = false;
}
