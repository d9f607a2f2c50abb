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

void ClearKeyRun(std::uint32_t* pixels, std::size_t count, std::uint32_t key) {
  std::size_t i = 0;
  const Pixels8 colour = Pixels8{} + 0x00FFFFFFu;
  const Pixels8 wanted = Pixels8{} + key;
  for (; i + 8 <= count; i += 8) {
    Pixels8 v;
    std::memcpy(&v, pixels + i, sizeof v);
    Pixels8 rgb = v & colour;
    // All bits set where the colour is the key: there only the colour bits are kept.
    Pixels8 hit = rgb == wanted;
    v = (v & ~hit) | (rgb & hit);
    std::memcpy(pixels + i, &v, sizeof v);
  }
  for (; i < count; ++i) {
    if ((pixels[i] & 0x00FFFFFFu) == key) pixels[i] &= 0x00FFFFFFu;
  }
}

}  // namespace

void ClearColorKey(SDL_Surface* argb, std::uint32_t key) {
  auto* bytes = static_cast<std::uint8_t*>(argb->pixels);
  std::size_t row = static_cast<std::size_t>(argb->w);
  if (argb->pitch == argb->w * 4) {
    ClearKeyRun(reinterpret_cast<std::uint32_t*>(bytes), row * argb->h, key);
    return;
  }
  for (int y = 0; y < argb->h; ++y) {
    ClearKeyRun(reinterpret_cast<std::uint32_t*>(bytes + y * argb->pitch), row, key);
  }
}

SDL_Surface* DecodePicture(const char* path, std::uint32_t key) {
  std::vector<unsigned char> bytes;
  if (!ReadDataFile(path, bytes) || bytes.empty()) return nullptr;
  // TGA has no magic number; only try it when the name says so.
  std::size_t length = std::strlen(path);
  bool tga = length >= 4 && SDL_strcasecmp(path + length - 4, ".tga") == 0;
  // The header is checked before decoding: a picture that claims an absurd size is refused
  // before the image library asks for the memory.
  PictureHeader header;
  if (!ReadPictureHeader(bytes.data(), bytes.size(), tga, header)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, header.type);
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return nullptr;
  ClearColorKey(argb, key);
  return argb;
}

void DecodePicturesInOrder(const std::vector<std::string>& paths, std::uint32_t key,
                           const std::function<void(std::size_t, SDL_Surface*)>& take) {
  // How far the decoding may run ahead of the pictures handed over.
  constexpr std::size_t Lookahead = 32;
  const std::size_t count = paths.size();
  std::vector<SDL_Surface*> decoded(count, nullptr);
  std::vector<char> ready(count, 0);
  std::mutex lock;
  std::condition_variable changed;
  std::size_t claimed = 0;  // pictures below this are being decoded or done
  std::size_t handed = 0;   // pictures below this have been handed to `take`

  auto decodeOne = [&](std::unique_lock<std::mutex>& hold) {
    std::size_t i = claimed++;
    hold.unlock();
    SDL_Surface* picture = DecodePicture(paths[i].c_str(), key);
    hold.lock();
    decoded[i] = picture;
    ready[i] = 1;
    changed.notify_all();
  };
  auto work = [&] {
    std::unique_lock<std::mutex> hold(lock);
    while (true) {
      changed.wait(hold, [&] { return claimed >= count || claimed < handed + Lookahead; });
      if (claimed >= count) return;
      decodeOne(hold);
    }
  };
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned n = 1; n < cores && n < count; ++n) workers.emplace_back(work);
  {
    std::unique_lock<std::mutex> hold(lock);
    for (std::size_t i = 0; i < count; ++i) {
      // While the next picture is still being decoded, this thread decodes one further on.
      while (!ready[i]) {
        if (claimed < count && claimed < handed + Lookahead) {
          decodeOne(hold);
        } else {
          changed.wait(hold);
        }
      }
      SDL_Surface* picture = decoded[i];
      handed = i + 1;
      changed.notify_all();
      hold.unlock();
      take(i, picture);
      hold.lock();
    }
  }
  for (std::thread& worker : workers) worker.join();
}
