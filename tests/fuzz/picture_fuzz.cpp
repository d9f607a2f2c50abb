#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <initializer_list>

#include "fuzz_entries.h"
#include "platform/picture_header.h"

namespace {

// The largest picture decoded here. The game accepts up to 16384 a side, a gigabyte once
// decoded; the fuzzer checks the header of those and decodes the smaller ones, so that each run
// stays quick and within its memory.
constexpr long long MaxDecodedPixels = 2048LL * 2048;

}  // namespace

int FuzzPicture(const std::uint8_t* data, std::size_t size) {
  // The same bytes under a plain name and under a ".tga" one, as the loader tells them apart.
  for (const bool tgaName : {false, true}) {
    PictureHeader header;
    if (!ReadPictureHeader(data, size, tgaName, header)) continue;
    if (static_cast<long long>(header.w) * header.h > MaxDecodedPixels) continue;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) continue;
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, header.type);
    if (!loaded) continue;
    // The size the header promised is the size decoded: the check looks where the decoder does.
    if (loaded->w != header.w || loaded->h != header.h) std::abort();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb) SDL_FreeSurface(argb);
  }
  return 0;
}
