// Picture files made into pixels, on any thread: every image the kit loads is decoded here,
// whether one at a time or by the start-up batch on worker threads.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The picture at `path` (read through the archive layer) as ARGB pixels, with every pixel of
// colour `key` (0xRRGGBB) made transparent, and blend mode none when no pixel is left to see
// through. Null when the file is missing or not a picture.
SDL_Surface* DecodePicture(const char* path, std::uint32_t key);
// TGA has no magic number: a file is taken for one only when its name says so.
bool TgaByName(const char* path);
// The same from the file's bytes, already read; `path` only tells whether it is a TGA.
SDL_Surface* DecodePictureBytes(const std::vector<unsigned char>& bytes, const char* path,
                                std::uint32_t key);

// Clears the alpha of every pixel of an ARGB8888 surface whose colour is `key`, in one sweep;
// returns whether every pixel is opaque afterwards.
bool ClearColorKey(SDL_Surface* argb, std::uint32_t key);

// The decoded bytes the start-up batch may hold ahead of the pictures handed over: four of the
// largest pictures there may be, and far more than our content ever holds at once.
constexpr std::size_t PictureAheadBytes = std::size_t(64) << 20;

// How many worker threads decode a batch of pictures: none where there is one core or no threads.
unsigned PictureWorkers();

// The pictures at `paths`, decoded by worker threads in their order while the caller goes on,
// and each taken once, by its place, on the thread that owns the batch (null when missing or
// broken; the taker owns it). Workers run only a little ahead of what is taken: at most 32
// pictures past the first not taken, and, besides that one and any picture being waited for,
// no more than `aheadBytes` of decoded pixels, each picture counted by its header before it is
// decoded. A picture no worker has reached is decoded by Take itself, so a batch never started
// still gives every picture.
class PictureBatch {
 public:
  PictureBatch(std::vector<std::string> paths, std::uint32_t key,
               std::size_t aheadBytes = PictureAheadBytes);
  ~PictureBatch();  // stops the workers; what was decoded and never taken is freed
  PictureBatch(const PictureBatch&) = delete;
  PictureBatch& operator=(const PictureBatch&) = delete;

  // Starts workers up to `workers` in all.
  void Start(unsigned workers);
  // The workers finish the pictures they have and end; the rest waits for Start or Take. No
  // thread of the batch runs afterwards, so the process may fork.
  void Stop();
  // Whether picture `i` is decoded and waiting: taking it would not wait or decode.
  bool Ready(std::size_t i);
  SDL_Surface* Take(std::size_t i);
  std::size_t Size() const { return paths_.size(); }
  // The most decoded bytes held at any time, taken or not.
  std::size_t Peak();

 private:
  enum class State { Waiting, Claimed, Decoded, Taken };
  struct Picture {
    State state = State::Waiting;
    SDL_Surface* decoded = nullptr;
    std::size_t bytes = 0;  // decoded, as the header counts them
  };
  static constexpr std::size_t NoPicture = ~std::size_t{0};
  void Work();
  // Reads and decodes picture `i`, claimed by the caller, with the lock let go meanwhile; its
  // decoded bytes are held from before it is decoded. A worker first waits for the budget.
  SDL_Surface* Decode(std::size_t i, std::unique_lock<std::mutex>& hold, bool worker);
  void Hold(std::size_t bytes);
  void Settle(std::size_t i, State state);

  const std::vector<std::string> paths_;
  const std::uint32_t key_;
  const std::size_t aheadBytes_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Picture> pictures_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  std::size_t next_ = 0;            // the workers look on from here: none before it is waiting
  std::size_t untaken_ = 0;         // the first picture not taken
  std::size_t wanted_ = NoPicture;  // a picture Take waits for
  std::size_t held_ = 0;
  std::size_t peak_ = 0;
};

// Decodes the pictures at `paths` on the batch's workers and hands each (null when missing or
// broken) to `take` on the calling thread, in the order of `paths`. `take` owns what it is given.
// Workers run only a little ahead of `take`: at most 32 pictures, and, besides the next one to hand
// over, no more than `aheadBytes` of decoded pixels, each picture counted by its header before it
// is decoded. Returns the most decoded bytes held ahead at any time.
std::size_t DecodePicturesInOrder(const std::vector<std::string>& paths, std::uint32_t key,
                                  const std::function<void(std::size_t, SDL_Surface*)>& take,
                                  std::size_t aheadBytes = PictureAheadBytes);
