#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz_entries.h"
#include "platform/kit_volume.h"
#include "platform/sound_prepare.h"

namespace {

// The mixer as the kit opens it, on SDL's silent driver.
bool OpenMixer() {
  static const bool open = [] {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
  }();
  return open;
}

}  // namespace

int FuzzSoundFile(const std::uint8_t* data, std::size_t size) {
  if (!OpenMixer()) std::abort();
  PreparedSound sound =
      PrepareSoundBytes(std::make_unique<std::vector<unsigned char>>(data, data + size));
  if (sound.chunk && sound.music) std::abort();  // one or the other
  if (sound.chunk) {
    // Every sample the mixer would play, read where it says they are.
    unsigned sum = 0;
    for (Uint32 i = 0; i < sound.chunk->alen; ++i) sum += sound.chunk->abuf[i];
    Mix_VolumeChunk(sound.chunk, KitMixerVolume(static_cast<int>(sum % 300)));
  }
  if (sound.music) {
    if (!sound.bytes || !(Mix_MusicDuration(sound.music) > SoundStreamSeconds)) std::abort();
    Mix_GetMusicPosition(sound.music);
  }
  FreePreparedSound(sound);
  return 0;
}
