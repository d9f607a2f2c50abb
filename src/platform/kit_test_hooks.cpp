// What tools and tests read of the kit and feed it: scripted pads, screenshots and pixels of the
// back buffer, the images and sounds as loaded, the sound call log and the debug lines. The game
// itself calls none of these, so its window build links none of this file.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_state.h"

using namespace kitsdl;

namespace {

// Outside the kit's start-up state: the log is read by tests that never start the kit.
KitSoundCall soundLog[KitSoundLogSize];
int soundLogNext = 0;
int soundLogCount = 0;

void LogSound(bool start, SoundHandle sound, int playMode, int fromStart) {
  soundLog[soundLogNext] = {start, sound, playMode, fromStart};
  soundLogNext = (soundLogNext + 1) % KitSoundLogSize;
  if (soundLogCount < KitSoundLogSize) ++soundLogCount;
}

// Linking this file starts the log: the sound kit tells it of every call from program start.
const bool soundLogOn = (soundObserver = LogSound, true);

}  // namespace

void KitSetScriptedPad(int bits) {
  kit.scriptedPad = bits;
}

void KitSetScriptedKeys(int bits) {
  kit.scriptedKeys = bits;
}

const char* KitImagePath(ImageHandle image) {
  ImageEntry* entry = FindImage(image);
  return entry ? entry->path.c_str() : "";
}

bool KitImagePixels(ImageHandle image, std::vector<std::uint32_t>& argb) {
  ImageEntry* entry = DrawableImage(image);
  return entry && ReadImagePixels(*entry, argb);
}

bool KitSoundSamples(SoundHandle sound, std::vector<std::uint8_t>& bytes) {
  SoundEntry* entry = FindSound(sound);
  if (!entry || !entry->sound.chunk) return false;
  const Mix_Chunk* chunk = entry->sound.chunk;
  bytes.assign(chunk->abuf, chunk->abuf + chunk->alen);
  return true;
}

int KitLiveImageCount() {
  return static_cast<int>(std::count_if(
      kit.images.begin(), kit.images.end(),
      [](const ImageEntry& e) { return e.texture || e.pixels || e.later || e.batch; }));
}

bool KitImageDecoded(ImageHandle image) {
  ImageEntry* entry = FindImage(image);
  return entry && (entry->texture || entry->pixels);
}

bool KitSoundIsPlaying(SoundHandle sound) {
  SoundEntry* entry = FindSound(sound);
  if (!entry) return false;
  if (entry->sound.music) {
    return kit.streaming == sound && !kit.streamHalted && Mix_PlayingMusic();
  }
  return Mix_Playing(entry->channel) && !Mix_Paused(entry->channel);
}

bool KitSoundIsStreamed(SoundHandle sound) {
  SoundEntry* entry = FindSound(sound);
  return entry && entry->sound.music;
}

double KitSoundPosition(SoundHandle sound) {
  SoundEntry* entry = FindSound(sound);
  if (!entry || !entry->sound.music) return -1.0;
  if (kit.streaming != sound) return entry->resumeAt;
  return Mix_GetMusicPosition(entry->sound.music);
}

int KitSoundLogCount() {
  return soundLogCount;
}

KitSoundCall KitSoundLogEntry(int index) {
  if (index < 0 || index >= soundLogCount) return {};
  int oldest = (soundLogNext - soundLogCount + KitSoundLogSize) % KitSoundLogSize;
  return soundLog[(oldest + index) % KitSoundLogSize];
}

void KitSoundLogClear() {
  soundLogNext = soundLogCount = 0;
}

int KitDebugLineCount() {
  return static_cast<int>(kit.debugLines.size());
}
const char* KitDebugLine(int index) {
  if (index < 0 || index >= static_cast<int>(kit.debugLines.size())) return "";
  return kit.debugLines[index].c_str();
}

namespace {

SDL_Surface* ReadBackBuffer() {
  if (!kit.renderer) return nullptr;
  if (kit.offscreenSurface) {
    return SDL_ConvertSurfaceFormat(kit.offscreenSurface, SDL_PIXELFORMAT_ARGB8888, 0);
  }
  SDL_Surface* copy =
      SDL_CreateRGBSurfaceWithFormat(0, TargetW, TargetH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!copy) return nullptr;
  SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  SDL_RenderReadPixels(kit.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch);
  return copy;
}

}  // namespace

bool KitSaveScreenshot(const char* path) {
  SDL_Surface* shot = ReadBackBuffer();
  if (!shot) return false;
  // The screen is opaque; a screenshot shows what the player sees.
  for (int y = 0; y < shot->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
    for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
  }
  bool ok = IMG_SavePNG(shot, path) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

std::uint32_t KitReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= TargetW || y >= TargetH) return 0;
  if (kit.offscreenSurface && kit.renderer) {
    // Offscreen the back buffer is the surface itself (ARGB): read in place, after what the
    // renderer may still hold back is drawn, instead of copying the whole screen per pixel.
    SDL_RenderFlush(kit.renderer);
    const auto* row = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(kit.offscreenSurface->pixels) + y * kit.offscreenSurface->pitch);
    return row[x] & 0xFFFFFF;
  }
  SDL_Surface* shot = ReadBackBuffer();
  if (!shot) return 0;
  Uint32 value = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch)[x];
  SDL_FreeSurface(shot);
  return value & 0xFFFFFF;
}
