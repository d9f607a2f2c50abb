#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "fuzz_entries.h"
#include "platform/picture.h"
#include "platform/picture_header.h"

namespace {

constexpr std::uint32_t PictureKey = 0x00FF00FF;

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch,
                    static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

// The colour-key sweep over pixels of the input: any width (the sweep goes eight at a time and
// finishes one by one), rows padded or not, any key. Checked against the plain rule.
void SweepColourKey(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return;
  const int w = 1 + data[0] % 70;
  const int pitchPixels = w + data[1] % 3;
  const std::uint32_t key = data[2] | data[3] << 8 | std::uint32_t(data[4]) << 16;
  const int h = static_cast<int>((size - 5) / (4 * pitchPixels));
  if (h < 1) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitchPixels) * h);
  std::memcpy(pixels.data(), data + 5, pixels.size() * 4);
  std::vector<std::uint32_t> expected = pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t& p = expected[static_cast<std::size_t>(y) * pitchPixels + x];
      if ((p & 0xFFFFFF) == key) p &= 0xFFFFFF;
    }
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), w, h, 32, pitchPixels * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  ClearColorKey(surface, key);
  SDL_FreeSurface(surface);
  if (pixels != expected) std::abort();
}

}  // namespace

int FuzzPicture(const std::uint8_t* data, std::size_t size) {
  // The same bytes under a plain name and under a ".tga" one, as the loader tells them apart.
  for (const bool tgaName : {false, true}) {
    PictureHeader header;
    if (!ReadPictureHeader(data, size, tgaName, header)) continue;
    if (static_cast<long long>(header.w) * header.h > MaxPicturePixels) std::abort();
    // Decoding runs in the system's image library, which the fuzzer does not see into; what it
    // decodes is checked against what the header promised.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) continue;
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, header.type);
    if (!loaded) continue;
    // The size the header promised is the size decoded: the check looks where the decoder does.
    if (loaded->w != header.w || loaded->h != header.h) std::abort();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) continue;
    if (tgaName || std::strcmp(header.type, "BMP") != 0) {
      SDL_FreeSurface(argb);
      continue;
    }
    // The game reads the common BMP with its own one-pass reader: whatever it reads must be
    // what the library reads, key cleared alike.
    ClearColorKey(argb, PictureKey);
    SDL_Surface* ours =
        DecodePictureBytes(std::vector<unsigned char>(data, data + size), "fuzz.bmp", PictureKey);
    if (!ours || !SamePixels(ours, argb)) std::abort();
    SDL_FreeSurface(ours);
    SDL_FreeSurface(argb);
  }
  // And a BMP the library refuses is not one the game reads either.
  if (SDL_Surface* ours =
          DecodePictureBytes(std::vector<unsigned char>(data, data + size), "fuzz.bmp", PictureKey)) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) std::abort();
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(ours);
  }
  SweepColourKey(data, size);
  return 0;
}
