// Images: loading one picture or the start-up batch, their handles and sizes, and pictures
// shown straight from file.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/blit.h"
#include "platform/data_file.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/picture.h"
#include "platform/picture_header.h"

namespace kitsdl {

ImageEntry* FindImage(ImageHandle handle) {
  if (handle < 0 || handle >= static_cast<int>(kit.images.size())) return nullptr;
  ImageEntry& entry = kit.images[handle];
  return entry.texture || entry.pixels || entry.later || entry.batch || entry.broken ? &entry
                                                                                     : nullptr;
}

// The largest picture that keeps its pixels for drawing straight onto the offscreen screen:
// sprites, blocks and the head-up display's pieces, not backgrounds or panels.
constexpr int KeptPixelsMost = 128 * 128;

// A picture is decoded on a thread of its own; a web page has no threads, so there it is decoded
// when taken.
#ifdef __EMSCRIPTEN__
constexpr std::launch DecodingPolicy = std::launch::deferred;
#else
constexpr std::launch DecodingPolicy = std::launch::async | std::launch::deferred;
#endif

// Makes a decoded picture into a texture of the renderer, and frees the picture.
SDL_Texture* TextureFromPicture(SDL_Surface* picture, int* w, int* h, bool* opaque = nullptr) {
  if (!picture) return nullptr;
  SDL_Texture* texture =
      kit.renderer ? SDL_CreateTextureFromSurface(kit.renderer, picture) : nullptr;
  *w = picture->w;
  *h = picture->h;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetSurfaceBlendMode(picture, &blend);
  if (opaque) *opaque = blend == SDL_BLENDMODE_NONE;
  SDL_FreeSurface(picture);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// Decodes an image and turns its colour-key pixels transparent, as loading promises.
SDL_Texture* MakeTexture(const char* path, int* w, int* h, bool* opaque) {
  if (!kit.renderer) return nullptr;
  return TextureFromPicture(DecodePicture(path, KeyColour()), w, h, opaque);
}

// Makes a decoded picture ready to draw: offscreen, one whose pixels are all opaque or clear
// keeps them, when it is small or `anySize`; any other becomes a texture. False when neither
// could be made (the picture is freed).
bool MakeReady(ImageEntry& entry, SDL_Surface* picture, bool anySize) {
  if (!picture) return false;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetSurfaceBlendMode(picture, &blend);
  const bool opaque = blend == SDL_BLENDMODE_NONE;
  if (kit.offscreenSurface && (anySize || picture->w * picture->h <= KeptPixelsMost) &&
      (opaque || EveryPixelOpaqueOrClear(picture))) {
    entry.opaque = opaque;
    entry.w = picture->w;
    entry.h = picture->h;
    entry.pixels = picture;
    return true;
  }
  entry.texture = TextureFromPicture(picture, &entry.w, &entry.h, &entry.opaque);
  return entry.texture != nullptr;
}

// A new image handle for a decoded picture; -1 when there is none. Offscreen, a small picture
// whose pixels are all opaque or clear keeps them, to be drawn straight onto the screen: its
// texture is made only when a draw the renderer must make asks for it.
ImageHandle AddImage(SDL_Surface* picture, const char* path, int* w, int* h) {
  if (!kit.renderer) {
    SDL_FreeSurface(picture);
    return -1;
  }
  ImageEntry entry;
  entry.path = path;
  if (!MakeReady(entry, picture, false)) return -1;
  if (w) *w = entry.w;
  if (h) *h = entry.h;
  // Handle 0 is never given out: the game's tables read 0 as "nothing loaded".
  if (kit.images.empty()) kit.images.push_back({});
  kit.images.push_back(std::move(entry));
  return static_cast<int>(kit.images.size()) - 1;
}

SDL_Texture* TextureOf(ImageEntry& entry) {
  if (!entry.texture && entry.pixels && kit.renderer) {
    entry.texture = SDL_CreateTextureFromSurface(kit.renderer, entry.pixels);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  return entry.texture;
}

bool ReadImagePixels(ImageEntry& entry, std::vector<std::uint32_t>& argb) {
  if (entry.pixels) {
    argb.clear();
    for (int y = 0; y < entry.h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(entry.pixels->pixels) +
          static_cast<std::size_t>(y) * entry.pixels->pitch);
      argb.insert(argb.end(), row, row + entry.w);
    }
    return true;
  }
  if (!entry.texture || !kit.renderer) return false;
  // Copied as it is, alpha included, onto a target of its own size and read back.
  SDL_Texture* target = SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, entry.w, entry.h);
  if (!target) return false;
  SDL_Texture* before = SDL_GetRenderTarget(kit.renderer);
  SDL_SetRenderTarget(kit.renderer, target);
  SDL_SetRenderDrawBlendMode(kit.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 0);
  SDL_RenderClear(kit.renderer);
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(entry.texture, 255);
  SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
  SDL_RenderCopy(kit.renderer, entry.texture, nullptr, nullptr);
  argb.assign(static_cast<std::size_t>(entry.w) * entry.h, 0);
  bool ok = SDL_RenderReadPixels(kit.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                                 entry.w * 4) == 0;
  SDL_SetRenderTarget(kit.renderer, before);
  SDL_DestroyTexture(target);
  return ok;
}

namespace {

// A picture of the image's pixels (ARGB, row after row) mirrored left to right.
SDL_Surface* MirrorOf(const std::vector<std::uint32_t>& argb, int w, int h) {
  SDL_Surface* mirror = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!mirror) return nullptr;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* from = argb.data() + static_cast<std::size_t>(y) * w;
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(mirror->pixels) +
                                                static_cast<std::size_t>(y) * mirror->pitch);
    std::reverse_copy(from, from + w, to);
  }
  return mirror;
}

}  // namespace

SDL_Surface* MirroredPixels(ImageEntry& entry) {
  if (entry.mirroredPixels || !entry.pixels) return entry.mirroredPixels;
  std::vector<std::uint32_t> argb;
  if (ReadImagePixels(entry, argb)) entry.mirroredPixels = MirrorOf(argb, entry.w, entry.h);
  return entry.mirroredPixels;
}

SDL_Texture* MirroredTexture(ImageEntry& entry) {
  if (entry.mirrored || !kit.renderer) return entry.mirrored;
  if (SDL_Surface* mirror = MirroredPixels(entry)) {
    entry.mirrored = SDL_CreateTextureFromSurface(kit.renderer, mirror);
    if (entry.mirrored) SDL_SetTextureBlendMode(entry.mirrored, SDL_BLENDMODE_BLEND);
    return entry.mirrored;
  }
  std::vector<std::uint32_t> argb;
  if (!ReadImagePixels(entry, argb)) return nullptr;
  int w = 0, h = 0;
  entry.mirrored = TextureFromPicture(MirrorOf(argb, entry.w, entry.h), &w, &h);
  return entry.mirrored;
}

// A later picture's handle, given from its file's header; its bytes wait to be decoded.
ImageHandle AddLater(const std::string& path) {
  auto later = std::make_unique<LaterPicture>();
  PictureHeader header;
  if (!ReadDataFile(path.c_str(), later->bytes) ||
      !ReadPictureHeader(later->bytes.data(), later->bytes.size(), TgaByName(path.c_str()),
                         header)) {
    return -1;
  }
  later->key = KeyColour();
  later->usedAt = TickMs();
  if (kit.images.empty()) kit.images.push_back({});
  ImageEntry entry;
  entry.w = header.w;
  entry.h = header.h;
  entry.path = path;
  entry.later = std::move(later);
  kit.images.push_back(std::move(entry));
  return static_cast<int>(kit.images.size()) - 1;
}

namespace {

// A later picture not drawn or asked for in this long is let go when another is made.
constexpr int LaterKeptMs = 2000;

void StartDecoding(ImageEntry& entry) {
  LaterPicture& later = *entry.later;
  if (later.broken || later.decoding.valid()) return;
  later.decoding = std::async(DecodingPolicy, [&later, path = entry.path] {
    return DecodePictureBytes(later.bytes, path.c_str(), later.key);
  });
}

// Lets go of what a later picture holds decoded; its file's bytes stay.
void LetGo(ImageEntry& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (entry.mirrored) SDL_DestroyTexture(entry.mirrored);
  SDL_FreeSurface(entry.pixels);
  SDL_FreeSurface(entry.mirroredPixels);
  entry.texture = entry.mirrored = nullptr;
  entry.pixels = entry.mirroredPixels = nullptr;
}

bool Decoded(const ImageEntry& entry) {
  return entry.texture || entry.pixels;
}

// Makes the later picture ready from its decoding, waiting for what is left of it. The later
// pictures not used lately are let go first, so the new one can take their memory, which is
// already in place, instead of faulting in fresh pages. Offscreen, a picture of opaque or clear
// pixels keeps the decoded pixels as they come, whatever its size: no texture to fill.
void MakeLater(ImageEntry& entry) {
  StartDecoding(entry);
  LaterPicture& later = *entry.later;
  SDL_Surface* picture = later.decoding.get();
  const int now = TickMs();
  for (ImageEntry& other : kit.images) {
    if (&other != &entry && other.later && now - other.later->usedAt > LaterKeptMs) LetGo(other);
  }
  if (!MakeReady(entry, picture, true)) later.broken = true;
}

}  // namespace

ImageEntry* DrawableImage(ImageHandle handle) {
  ImageEntry* entry = FindImage(handle);
  if (!entry) return nullptr;
  if (entry->batch) MakeWaiting(*entry);
  if (entry->later) {
    entry->later->usedAt = TickMs();
    if (!Decoded(*entry) && !entry->later->broken) MakeLater(*entry);
  }
  return Decoded(*entry) ? entry : nullptr;
}

}  // namespace kitsdl

using namespace kitsdl;

namespace {

// The pixels decoded ahead for `path`, when the file still holds the bytes they were decoded from
// under the same key; else null (and nothing is kept for the path any longer).
SDL_Surface* TakeAhead(const char* path) {
  auto found = kit.aheadPictures.find(path);
  if (found == kit.aheadPictures.end()) return nullptr;
  std::unique_ptr<AheadPicture> ahead = std::move(found->second);
  kit.aheadPictures.erase(found);
  SDL_Surface* picture = ahead->decoding.get();
  std::vector<unsigned char> now;
  if (picture && ahead->key == KeyColour() && ReadDataFile(path, now) && now == ahead->bytes) {
    return picture;
  }
  SDL_FreeSurface(picture);
  return nullptr;
}

void DropAhead() {
  for (auto& [path, ahead] : kit.aheadPictures) SDL_FreeSurface(ahead->decoding.get());
  kit.aheadPictures.clear();
}

}  // namespace

ImageHandle LoadImageFile(const char* path, int) {
  if (!path || !kit.renderer) return -1;
  SDL_Surface* picture = TakeAhead(path);
  if (!picture) picture = DecodePicture(path, KeyColour());
  return AddImage(picture, path, nullptr, nullptr);
}

void KitDecodeAhead(const char* path) {
  // Nothing painted, nothing to get ahead of; and the planners that paint nothing fork copies of
  // the game, where a copy made while the decoding ran would wait for a thread it does not have.
  if (!path || !kit.renderer || kit.drawingOff || kit.aheadPictures.count(path) != 0) return;
  auto ahead = std::make_unique<AheadPicture>();
  if (!ReadDataFile(path, ahead->bytes)) return;
  ahead->key = KeyColour();
  AheadPicture& picture = *ahead;
  ahead->decoding = std::async(DecodingPolicy, [&picture, name = std::string(path)] {
    return DecodePictureBytes(picture.bytes, name.c_str(), picture.key);
  });
  kit.aheadPictures.emplace(path, std::move(ahead));
}

bool KitPrepareImage(ImageHandle image) {
  ImageEntry* entry = FindImage(image);
  if (!entry || !entry->later || kit.drawingOff) return true;
  LaterPicture& later = *entry->later;
  later.usedAt = TickMs();
  if (Decoded(*entry) || later.broken) return true;
  StartDecoding(*entry);
  // The texture is made on a frame that does not draw the picture yet; a decoding that waits to
  // be taken (no thread) is done now, while the stage is still dark.
  if (later.decoding.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
  MakeLater(*entry);
  return false;
}

int QueryImageSize(ImageHandle image, int* w, int* h) {
  ImageEntry* entry = FindImage(image);
  if (!entry) return -1;
  if (w) *w = entry->w;
  if (h) *h = entry->h;
  return 0;
}

void FreeAllImages() {
  for (ImageEntry& entry : kit.images) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.mirrored) SDL_DestroyTexture(entry.mirrored);
    SDL_FreeSurface(entry.pixels);
    SDL_FreeSurface(entry.mirroredPixels);
    if (entry.later && entry.later->decoding.valid()) {
      if (SDL_Surface* picture = entry.later->decoding.get()) SDL_FreeSurface(picture);
    }
  }
  kit.images.clear();
  kit.waitingImages.clear();
  kit.waitingTaken = 0;
  kit.batches.clear();
  for (auto& [path, shown] : kit.shownPictures) {
    if (shown.texture) SDL_DestroyTexture(shown.texture);
  }
  kit.shownPictures.clear();
  DropAhead();
}

void ShowImageFile(int x, int y, const char* path) {
  if (!path || !kit.renderer) return;
  // The file is looked at on every showing, so a changed file shows at once; while its stamp
  // says it holds the bytes decoded last time, under the same colour key, those pixels are
  // drawn again: decoding costs many times the look.
  DataFileStamp stamp;
  if (!StampDataFile(path, stamp)) return;
  ShownPicture& shown = kit.shownPictures[path];
  if (!shown.stamp.settled || shown.stamp != stamp || shown.key != KeyColour()) {
    if (shown.texture) SDL_DestroyTexture(shown.texture);
    shown.texture = MakeTexture(path, &shown.w, &shown.h, &shown.opaque);
    shown.stamp = stamp;
    shown.key = KeyColour();
  }
  if (!shown.texture) return;
  PrepareTexture(shown.texture, 1, shown.opaque);
  SDL_Rect to{x, y, shown.w, shown.h};
  SDL_RenderCopy(kit.renderer, shown.texture, nullptr, &to);
}
