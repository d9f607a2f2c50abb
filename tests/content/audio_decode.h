// Decoding for the audio tests: through SDL2_mixer exactly as the game's kit loads a sound
// (Mix_LoadWAV_RW into a 44.1 kHz stereo 16-bit mixer, on SDL's dummy audio driver).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct DecodedSound {
  std::vector<std::int16_t> samples;  // interleaved stereo
  size_t Frames() const { return samples.size() / 2; }
};

inline bool OpenTestMixer() {
  static bool open = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }();
  return open;
}

inline bool DecodeSound(const std::vector<unsigned char>& bytes, DecodedSound* out) {
  if (!OpenTestMixer() || bytes.empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return false;
  const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  out->samples.assign(s, s + chunk->alen / 2);
  Mix_FreeChunk(chunk);
  return true;
}

// How sharply the waveform bends at frame i of channel c, wrapping at the ends: the second
// difference. A click or a cut stands out as a bend far larger than the music's own.
inline double Bend(const DecodedSound& d, size_t i, int c) {
  size_t n = d.Frames();
  auto at = [&](size_t k) { return static_cast<double>(d.samples[(k % n) * 2 + c]); };
  return std::fabs(at(i + n - 1) - 2 * at(i) + at(i + 1));
}
