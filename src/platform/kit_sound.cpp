// Sound: loading prepared sounds, one mixer channel each, and the one music stream that long
// pieces share.
#include <SDL_mixer.h>

#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/kit_volume.h"
#include "platform/sound_prepare.h"

namespace kitsdl {

SoundCallObserver soundObserver = nullptr;

SoundEntry* FindSound(SoundHandle handle) {
  if (handle < 0 || handle >= static_cast<int>(kit.sounds.size())) return nullptr;
  SoundEntry& entry = kit.sounds[handle];
  return entry.sound.chunk || entry.sound.music ? &entry : nullptr;
}

// Only what was playing is paused, so a sound the game had halted stays halted afterwards.
void HoldSound(bool hold) {
  if (!kit.audioOpen) return;
  if (hold) {
    kit.heldChannels.clear();
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
      if (Mix_Playing(channel) && !Mix_Paused(channel)) {
        Mix_Pause(channel);
        kit.heldChannels.push_back(channel);
      }
    }
    kit.heldMusic = Mix_PlayingMusic() && !Mix_PausedMusic();
    if (kit.heldMusic) Mix_PauseMusic();
    return;
  }
  for (int channel : kit.heldChannels) Mix_Resume(channel);
  if (kit.heldMusic) Mix_ResumeMusic();
  kit.heldChannels.clear();
  kit.heldMusic = false;
}

}  // namespace kitsdl

using namespace kitsdl;

SoundHandle LoadSoundFile(const char* path, int, int) {
  if (!kit.audioOpen || !path) return -1;
  PreparedSound sound = TakePreparedSound(path);
  if (!sound.chunk && !sound.music) return -1;
  // Handle 0 is never given out (an empty music slot holds 0); every sound owns a mixer
  // channel, so halting one never cuts another.
  if (kit.sounds.empty()) kit.sounds.push_back({});
  int handle = static_cast<int>(kit.sounds.size());
  if (Mix_AllocateChannels(-1) <= handle) Mix_AllocateChannels(handle + 16);
  SoundEntry& entry = kit.sounds.emplace_back();
  entry.sound = std::move(sound);
  entry.channel = handle;
  Mix_Volume(handle, KitMixerVolume(255));
  return handle;
}

void KitPrepareSoundFile(const char* path) {
  if (kit.audioOpen) QueueSoundPreparation(path);
}

namespace {

// A streamed piece takes SDL_mixer's one music stream. The piece that had it is cut, unless a
// halt holds it: then it keeps its place, to go on from there when started without a restart.
void TakeStream(SoundHandle handle, SoundEntry& entry) {
  if (kit.streaming != handle) {
    if (SoundEntry* before = FindSound(kit.streaming)) {
      before->resumeAt = kit.streamHalted ? Mix_GetMusicPosition(before->sound.music) : -1;
    }
    Mix_HaltMusic();
    kit.streaming = handle;
  }
  kit.streamHalted = false;
  Mix_VolumeMusic(KitMixerVolume(entry.volume));
}

void StartStream(SoundHandle handle, SoundEntry& entry, int playMode, int fromStart) {
  bool halted = kit.streaming == handle ? kit.streamHalted : entry.resumeAt >= 0;
  if (!fromStart && halted) {
    if (kit.streaming == handle) {
      Mix_ResumeMusic();
      kit.streamHalted = false;
      return;
    }
    double at = entry.resumeAt;
    TakeStream(handle, entry);
    Mix_FadeInMusicPos(entry.sound.music, entry.loops, 0, at);
    entry.resumeAt = -1;
    return;
  }
  TakeStream(handle, entry);
  entry.loops = playMode == 3 ? -1 : 0;
  entry.resumeAt = -1;
  Mix_PlayMusic(entry.sound.music, entry.loops);
}

}  // namespace

void StartSound(SoundHandle sound, int playMode, int fromStart) {
  if (soundObserver) soundObserver(true, sound, playMode, fromStart);
  SoundEntry* entry = FindSound(sound);
  if (!entry) return;
  if (entry->sound.music) {
    StartStream(sound, *entry, playMode, fromStart);
    return;
  }
  if (!fromStart && Mix_Paused(entry->channel)) {
    Mix_Resume(entry->channel);
    return;
  }
  Mix_HaltChannel(entry->channel);
  Mix_PlayChannel(entry->channel, entry->sound.chunk, playMode == 3 ? -1 : 0);
}

void HaltSound(SoundHandle sound) {
  if (soundObserver) soundObserver(false, sound, 0, 0);
  SoundEntry* entry = FindSound(sound);
  if (!entry) return;
  // Pausing keeps the position, so a later start that is not from the top resumes.
  if (entry->sound.music) {
    if (kit.streaming == sound && !kit.streamHalted && Mix_PlayingMusic()) {
      Mix_PauseMusic();
      kit.streamHalted = true;
    }
    return;
  }
  if (Mix_Playing(entry->channel)) Mix_Pause(entry->channel);
}

void SetSoundVolume(int volume, SoundHandle sound) {
  SoundEntry* entry = FindSound(sound);
  if (!entry) return;
  entry->volume = Clamp255(volume);
  Mix_Volume(entry->channel, KitMixerVolume(entry->volume));
  if (kit.streaming == sound) Mix_VolumeMusic(KitMixerVolume(entry->volume));
}
