#include "platform/picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/data_file.h"
#include "platform/picture_header.h"

namespace {

// Eight pixels at a time: the compiler turns this into vector compares and blends.
using Pixels8 = std::uint32_t __attribute__((vector_size(32)));

// Returns whether every pixel of the run is opaque afterwards.
bool ClearKeyRun(std::uint32_t* pixels, std::size_t count, std::uint32_t key) {
  std::size_t i = 0;
  const Pixels8 colour = Pixels8{} + 0x00FFFFFFu;
  const Pixels8 wanted = Pixels8{} + key;
  Pixels8 all = Pixels8{} + 0xFFFFFFFFu;
  for (; i + 8 <= count; i += 8) {
    Pixels8 v;
    std::memcpy(&v, pixels + i, sizeof v);
    Pixels8 rgb = v & colour;
    // All bits set where the colour is the key: there only the colour bits are kept.
    Pixels8 hit = rgb == wanted;
    v = (v & ~hit) | (rgb & hit);
    all &= v;
    std::memcpy(pixels + i, &v, sizeof v);
  }
  std::uint32_t alpha = 0xFF000000u;
  for (int lane = 0; lane < 8; ++lane) alpha &= all[lane];
  for (; i < count; ++i) {
    if ((pixels[i] & 0x00FFFFFFu) == key) pixels[i] &= 0x00FFFFFFu;
    alpha &= pixels[i];
  }
  return alpha == 0xFF000000u;
}

std::uint32_t Little(const unsigned char* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// The common BMP, 24 bits a pixel and uncompressed, as the image library reads and converts it,
// in one pass that also clears the colour key: most of the pack's pictures are of this kind, and
// the library's general reader and converter spend several times this on them. Null for any
// other kind of BMP, or one whose rows do not all lie inside the file: the library decides.
SDL_Surface* ReadPlainBmp(const std::vector<unsigned char>& bytes, std::uint32_t key,
                          bool* opaque) {
  const unsigned char* b = bytes.data();
  if (bytes.size() < 54 || Little(b + 14, 4) < 40 || Little(b + 26, 2) != 1 ||
      Little(b + 28, 2) != 24 || Little(b + 30, 4) != 0) {
    return nullptr;
  }
  const std::uint64_t offset = Little(b + 10, 4);
  const std::int64_t w = static_cast<std::int32_t>(Little(b + 18, 4));
  const std::int64_t h = static_cast<std::int32_t>(Little(b + 22, 4));
  const std::int64_t rows = h < 0 ? -h : h;
  const std::uint64_t stride = (static_cast<std::uint64_t>(w) * 3 + 3) & ~std::uint64_t{3};
  if (offset < 54 || w < 1 || w > MaxPictureSide || rows < 1 || rows > MaxPictureSide ||
      offset + stride * static_cast<std::uint64_t>(rows) > bytes.size()) {
    return nullptr;
  }
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(rows),
                                                     32, SDL_PIXELFORMAT_ARGB8888);
  if (!argb) return nullptr;
  std::uint32_t seen = 0xFF000000u;
  for (std::int64_t y = 0; y < rows; ++y) {
    // Rows are stored from the bottom up, unless the height is negative.
    const unsigned char* from =
        b + offset + stride * static_cast<std::uint64_t>(h < 0 ? y : rows - 1 - y);
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                y * argb->pitch);
    for (std::int64_t x = 0; x < w; ++x, from += 3) {
      const std::uint32_t colour =
          std::uint32_t(from[2]) << 16 | std::uint32_t(from[1]) << 8 | from[0];
      const std::uint32_t pixel = colour == key ? colour : 0xFF000000u | colour;
      seen &= pixel;
      to[x] = pixel;
    }
  }
  *opaque = seen == 0xFF000000u;
  return argb;
}

}  // namespace

bool ClearColorKey(SDL_Surface* argb, std::uint32_t key) {
  auto* bytes = static_cast<std::uint8_t*>(argb->pixels);
  std::size_t row = static_cast<std::size_t>(argb->w);
  if (argb->pitch == argb->w * 4) {
    return ClearKeyRun(reinterpret_cast<std::uint32_t*>(bytes), row * argb->h, key);
  }
  bool opaque = true;
  for (int y = 0; y < argb->h; ++y) {
    opaque &= ClearKeyRun(reinterpret_cast<std::uint32_t*>(bytes + y * argb->pitch), row, key);
  }
  return opaque;
}

bool TgaByName(const char* path) {
  std::size_t length = std::strlen(path);
  return length >= 4 && SDL_strcasecmp(path + length - 4, ".tga") == 0;
}

namespace {

// A picture file read and its header checked: what it will cost is known before it is decoded.
struct PictureFile {
  std::vector<unsigned char> bytes;
  PictureHeader header;
};

bool ReadPicture(const char* path, PictureFile& file) {
  if (!ReadDataFile(path, file.bytes) || file.bytes.empty()) return false;
  // A picture that claims an absurd size is refused before the image library asks for the
  // memory.
  return ReadPictureHeader(file.bytes.data(), file.bytes.size(), TgaByName(path), file.header);
}

SDL_Surface* DecodeRead(const std::vector<unsigned char>& bytes, const PictureHeader& header,
                        std::uint32_t key) {
  bool opaque = false;
  if (std::strcmp(header.type, "BMP") == 0) {
    if (SDL_Surface* argb = ReadPlainBmp(bytes, key, &opaque)) {
      SDL_SetSurfaceBlendMode(argb, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      return argb;
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, header.type);
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return nullptr;
  // A picture without a pixel to see through needs no blending where it is drawn.
  SDL_SetSurfaceBlendMode(argb,
                          ClearColorKey(argb, key) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return argb;
}

}  // namespace

SDL_Surface* DecodePicture(const char* path, std::uint32_t key) {
  PictureFile file;
  if (!ReadPicture(path, file)) return nullptr;
  return DecodeRead(file.bytes, file.header, key);
}

SDL_Surface* DecodePictureBytes(const std::vector<unsigned char>& bytes, const char* path,
                                std::uint32_t key) {
  PictureHeader header;
  if (bytes.empty() || !ReadPictureHeader(bytes.data(), bytes.size(), TgaByName(path), header)) {
    return nullptr;
  }
  return DecodeRead(bytes, header, key);
}

std::size_t DecodePicturesInOrder(const std::vector<std::string>& paths, std::uint32_t key,
                                  const std::function<void(std::size_t, SDL_Surface*)>& take,
                                  std::size_t aheadBytes) {
  // How far the decoding may run ahead of the pictures handed over, in pictures.
  constexpr std::size_t Lookahead = 32;
  const std::size_t count = paths.size();
  std::vector<SDL_Surface*> decoded(count, nullptr);
  std::vector<std::size_t> cost(count, 0);
  std::vector<char> ready(count, 0);
  std::mutex lock;
  std::condition_variable changed;
  std::size_t claimed = 0;  // pictures below this are being read, decoded or done
  std::size_t handed = 0;   // pictures below this have been handed to `take`
  std::size_t held = 0;     // decoded bytes of the pictures claimed and not yet handed
  std::size_t peak = 0;

  auto work = [&] {
    std::unique_lock<std::mutex> hold(lock);
    while (true) {
      changed.wait(hold, [&] { return claimed >= count || claimed < handed + Lookahead; });
      if (claimed >= count) return;
      const std::size_t i = claimed++;
      hold.unlock();
      PictureFile file;
      const bool read = ReadPicture(paths[i].c_str(), file);
      const std::size_t bytes = read ? DecodedPictureBytes(file.header) : 0;
      hold.lock();
      // The next picture to hand over always goes on, so the budget never holds up the batch.
      changed.wait(hold, [&] { return i == handed || held + bytes <= aheadBytes; });
      held += bytes;
      cost[i] = bytes;
      peak = std::max(peak, held);
      hold.unlock();
      SDL_Surface* picture = read ? DecodeRead(file.bytes, file.header, key) : nullptr;
      file = {};
      hold.lock();
      decoded[i] = picture;
      ready[i] = 1;
      changed.notify_all();
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  if (cores == 1) {
    // One core (a web page has no threads): each picture is decoded and handed over in turn.
    for (std::size_t i = 0; i < count; ++i) {
      PictureFile file;
      const bool read = ReadPicture(paths[i].c_str(), file);
      peak = std::max(peak, read ? DecodedPictureBytes(file.header) : std::size_t{0});
      SDL_Surface* picture = read ? DecodeRead(file.bytes, file.header, key) : nullptr;
      file = {};
      take(i, picture);
    }
    return peak;
  }
  // The workers decode; this thread hands the pictures over as they come, in order.
  std::vector<std::thread> workers;
  for (unsigned n = 0; n < cores && n < count; ++n) workers.emplace_back(work);
  {
    std::unique_lock<std::mutex> hold(lock);
    for (std::size_t i = 0; i < count; ++i) {
      changed.wait(hold, [&] { return ready[i] != 0; });
      SDL_Surface* picture = decoded[i];
      held -= cost[i];
      handed = i + 1;
      changed.notify_all();
      hold.unlock();
      take(i, picture);
      hold.lock();
    }
  }
  for (std::thread& worker : workers) worker.join();
  return peak;
}
