#include "platform/picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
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

unsigned PictureWorkers() {
#ifdef __EMSCRIPTEN__
  return 0;  // a web page has no threads
#else
  // A few workers decode as fast as many: the pictures meet in the heap's lock and the system's
  // page faults, and more threads only wait on each other there.
  constexpr unsigned Most = 4;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min(cores, Most);
#endif
}

PictureBatch::PictureBatch(std::vector<std::string> paths, std::uint32_t key,
                           std::size_t aheadBytes)
    : paths_(std::move(paths)), key_(key), aheadBytes_(aheadBytes), pictures_(paths_.size()) {}

PictureBatch::~PictureBatch() {
  Stop();
  for (Picture& picture : pictures_) SDL_FreeSurface(picture.decoded);
}

void PictureBatch::Start(unsigned workers) {
  std::lock_guard<std::mutex> hold(lock_);
  stopping_ = false;
  for (unsigned n = static_cast<unsigned>(workers_.size()); n < workers; ++n) {
    workers_.emplace_back([this] { Work(); });
  }
}

void PictureBatch::Stop() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
    workers.swap(workers_);
  }
  changed_.notify_all();
  for (std::thread& worker : workers) worker.join();
}

bool PictureBatch::Ready(std::size_t i) {
  std::lock_guard<std::mutex> hold(lock_);
  return i < pictures_.size() && pictures_[i].state == State::Decoded;
}

std::size_t PictureBatch::Peak() {
  std::lock_guard<std::mutex> hold(lock_);
  return peak_;
}

// Counts decoded bytes held as taken on; the caller holds the lock.
void PictureBatch::Hold(std::size_t bytes) {
  held_ += bytes;
  peak_ = std::max(peak_, held_);
}

void PictureBatch::Settle(std::size_t i, State state) {
  pictures_[i].state = state;
  while (untaken_ < pictures_.size() && pictures_[untaken_].state == State::Taken) ++untaken_;
  changed_.notify_all();
}

SDL_Surface* PictureBatch::Decode(std::size_t i, std::unique_lock<std::mutex>& hold, bool worker) {
  hold.unlock();
  PictureFile file;
  const bool read = ReadPicture(paths_[i].c_str(), file);
  const std::size_t bytes = read ? DecodedPictureBytes(file.header) : 0;
  hold.lock();
  // The next picture to take, or one being waited for, always goes on, so the budget never
  // holds up the game; a worker told to stop finishes the picture it has.
  if (worker) {
    changed_.wait(hold, [&] {
      return stopping_ || i == untaken_ || wanted_ == i || held_ + bytes <= aheadBytes_;
    });
  }
  Hold(bytes);
  pictures_[i].bytes = bytes;
  hold.unlock();
  SDL_Surface* picture = read ? DecodeRead(file.bytes, file.header, key_) : nullptr;
  file = {};
  hold.lock();
  return picture;
}

void PictureBatch::Work() {
  // How far the decoding may run ahead of the pictures taken, in pictures.
  constexpr std::size_t Lookahead = 32;
  std::unique_lock<std::mutex> hold(lock_);
  while (true) {
    while (next_ < pictures_.size() && pictures_[next_].state != State::Waiting) ++next_;
    changed_.wait(hold, [&] {
      return stopping_ || next_ >= pictures_.size() || next_ < untaken_ + Lookahead;
    });
    if (stopping_ || next_ >= pictures_.size()) return;
    if (pictures_[next_].state != State::Waiting) continue;
    const std::size_t i = next_++;
    pictures_[i].state = State::Claimed;
    SDL_Surface* picture = Decode(i, hold, true);
    pictures_[i].decoded = picture;
    Settle(i, State::Decoded);
  }
}

SDL_Surface* PictureBatch::Take(std::size_t i) {
  std::unique_lock<std::mutex> hold(lock_);
  if (i >= pictures_.size()) return nullptr;
  Picture& picture = pictures_[i];
  if (picture.state == State::Waiting) {
    // No worker has come to it: decoded here, counted while it is.
    picture.state = State::Claimed;
    SDL_Surface* decoded = Decode(i, hold, false);
    held_ -= picture.bytes;
    Settle(i, State::Taken);
    return decoded;
  }
  if (picture.state == State::Claimed) {
    wanted_ = i;
    changed_.notify_all();
    changed_.wait(hold, [&] { return picture.state == State::Decoded; });
  }
  if (picture.state != State::Decoded) return nullptr;  // taken before
  if (wanted_ == i) wanted_ = NoPicture;
  SDL_Surface* decoded = std::exchange(picture.decoded, nullptr);
  held_ -= picture.bytes;
  Settle(i, State::Taken);
  return decoded;
}

std::size_t DecodePicturesInOrder(const std::vector<std::string>& paths, std::uint32_t key,
                                  const std::function<void(std::size_t, SDL_Surface*)>& take,
                                  std::size_t aheadBytes) {
  PictureBatch batch(paths, key, aheadBytes);
  batch.Start(PictureWorkers());
  for (std::size_t i = 0; i < paths.size(); ++i) take(i, batch.Take(i));
  return batch.Peak();
}
