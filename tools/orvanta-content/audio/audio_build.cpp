/*
 * Turns the score and effect texts of the content folder into MP3 bytes. CollectJobs reads and
 * parses every source up front and lists jobs, each pairing an output path with a closure that
 * renders, masters and encodes one file. MakeAudioFile runs the one matching job and hands back
 * its bytes. BuildAudio runs the whole list on a few threads and writes files only after those
 * threads have joined.
 */
#include "audio/audio_build.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "audio/mastering.h"
#include "audio/mp3_encode.h"
#include "audio/render.h"
#include "audio/score.h"
#include "audio/sound_effect.h"

namespace fs = std::filesystem;

namespace {

// Mastering levels, in dB of gated loudness. The effects sit 7 dB over the music, so at equal
// volume settings a shot or a pickup always cuts through the stage music. The ceiling leaves
// room for the MP3 coder's overshoot.
constexpr double MusicLoudnessDb = -17.0;
constexpr double EffectLoudnessDb = -10.0;
constexpr double PeakCeiling = 0.89;
constexpr int EffectKbps = 96;

struct Job {
  std::string outPath;
  std::function<bool(std::vector<unsigned char>*, std::string*)> make;
  std::string error;
  std::vector<unsigned char> bytes;
};

// An empty file is not an error here: it gives empty text and true, leaving the parser to judge
// it.
bool ReadText(const fs::path& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path.string();
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

// Master and EncodeMp3 take interleaved samples, so frame 3 lands at indexes 6 and 7. The score's
// gain shifts the target: a gainDb of -2 aims at -19 dB.
bool MakeMusic(const Score& score, int kbps, std::vector<unsigned char>* mp3, std::string* error) {
  StereoBuffer mix = RenderScore(score);
  std::vector<float> interleaved(mix.Frames() * 2);
  for (size_t i = 0; i < mix.Frames(); ++i) {
    interleaved[2 * i] = mix.left[i];
    interleaved[2 * i + 1] = mix.right[i];
  }
  std::vector<std::int16_t> pcm =
      Master(interleaved, 2, MusicLoudnessDb + score.gainDb, 0.4, PeakCeiling);
  return EncodeMp3(pcm, 2, kbps, score.loop, mp3, error);
}

// Loudness is measured in 0.05-second blocks instead of the music's 0.4, so a short hit is told
// apart from its quiet tail.
bool MakeEffect(const SoundEffect& effect, std::vector<unsigned char>* mp3, std::string* error) {
  std::vector<float> samples = RenderEffect(effect);
  std::vector<std::int16_t> pcm =
      Master(samples, 1, EffectLoudnessDb + effect.levelDb, 0.05, PeakCeiling);
  return EncodeMp3(pcm, 1, EffectKbps, false, mp3, error);
}

std::string SlotName(const char* prefix, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d", prefix, n);
  return name;
}

// Reads every source and lists the files to make, in a fixed order.
bool CollectJobs(const std::string& contentDir, int musicKbps, std::vector<Job>* jobs,
                 std::string* error) {
  for (int slot = 0; slot < 16; ++slot) {
    std::string name = SlotName("bgm", slot);
    fs::path source = fs::path(contentDir) / "music" / (name + ".txt");
    std::string text;
    // std::function copies its closure, so the score sits behind a shared pointer: copies of a job
    // share one parsed score.
    auto score = std::make_shared<Score>();
    std::string message;
    if (!ReadText(source, &text, error)) return false;
    if (!ParseScore(text, score.get(), &message)) {
      *error = source.string() + ": " + message;
      return false;
    }
    jobs->push_back({"sound/" + name + ".mp3",
                     [score, musicKbps](std::vector<unsigned char>* mp3, std::string* e) {
                       return MakeMusic(*score, musicKbps, mp3, e);
                     },
                     "",
                     {}});
  }

  fs::path effectSource = fs::path(contentDir) / "sound" / "effects.txt";
  std::string text;
  std::vector<SoundEffect> effects;
  std::string message;
  if (!ReadText(effectSource, &text, error)) return false;
  if (!ParseEffects(text, &effects, &message)) {
    *error = effectSource.string() + ": " + message;
    return false;
  }
  std::vector<std::string> wanted;
  for (int n = 0; n < 32; ++n) wanted.push_back(SlotName("se", n));
  wanted.push_back("logo");
  // Names are checked both ways: a section outside the wanted list is refused here instead of
  // being silently dropped, and the next loop refuses a wanted name without a section.
  for (const SoundEffect& effect : effects) {
    if (std::find(wanted.begin(), wanted.end(), effect.name) == wanted.end()) {
      *error = effectSource.string() + ": no file is made from [" + effect.name + "]";
      return false;
    }
  }
  for (const std::string& name : wanted) {
    auto it = std::find_if(effects.begin(), effects.end(),
                           [&](const SoundEffect& e) { return e.name == name; });
    if (it == effects.end()) {
      *error = effectSource.string() + ": [" + name + "] is missing";
      return false;
    }
    std::string out = name == "logo" ? "img/title/CPLG/Sound.mp3" : "sound/" + name + ".mp3";
    SoundEffect effect = *it;
    jobs->push_back({out,
                     [effect](std::vector<unsigned char>* mp3, std::string* e) {
                       return MakeEffect(effect, mp3, e);
                     },
                     "",
                     {}});
  }

  return true;
}

}  // namespace

bool IsMusicKbps(int kbps) {
  for (int offered : {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}) {
    if (kbps == offered) return true;
  }
  return false;
}

// The path must match a job's path exactly. All sources are parsed first, so a mistake in any of
// them fails this call, even if the requested file does not use it.
bool MakeAudioFile(const std::string& contentDir, const std::string& outPath,
                   std::vector<unsigned char>* bytes, std::string* error, int musicKbps) {
  std::vector<Job> jobs;
  if (!CollectJobs(contentDir, musicKbps, &jobs, error)) return false;
  for (Job& job : jobs) {
    if (job.outPath == outPath) return job.make(bytes, error);
  }
  *error = "no sound is made for " + outPath;
  return false;
}

bool BuildAudio(const std::string& contentDir, const std::string& outDir, std::string* error,
                int musicKbps) {
  std::vector<Job> jobs;
  if (!CollectJobs(contentDir, musicKbps, &jobs, error)) return false;

  // Each file is made on its own, so the order the workers take them in changes nothing.
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic next++ gives each index to exactly one worker, and a worker touches only its own
    // job, so no lock is needed while the vector keeps its size.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      // An empty error counts as success below, so a failure without a message gets one.
      if (!jobs[i].make(&jobs[i].bytes, &jobs[i].error) && jobs[i].error.empty())
        jobs[i].error = "failed";
    }
  };
  // hardware_concurrency may return 0, hence the floor of 1. The calling thread works too, so 4
  // workers means 3 new threads.
  unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();

  // The error reported is that of the first failed job in list order, whichever failed first in
  // time. Files of the jobs before it are already written and stay on disk.
  for (const Job& job : jobs) {
    if (!job.error.empty()) {
      *error = job.outPath + ": " + job.error;
      return false;
    }
    fs::path path = fs::path(outDir) / job.outPath;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(job.bytes.data()),
              static_cast<std::streamsize>(job.bytes.size()));
    if (!out) {
      *error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}
