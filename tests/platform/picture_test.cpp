#include "platform/picture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit.h"
#include "support/bmp_bytes.h"
#include "support/test_support.h"

namespace {

// A w x h 24-bit BMP whose pixels tell where they are, with every seventh pixel the key green.
std::string Bmp(int w, int h, int seed) {
  int row = (w * 3 + 3) / 4 * 4;
  std::string b = Bmp24Header(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int n = y * w + x + seed;
      if (n % 7 == 0) {
        b += std::string("\0\xff\0", 3);
      } else {
        b += static_cast<char>(n * 13);
        b += static_cast<char>(seed);
        b += static_cast<char>(n >> 3);
      }
    }
    b += std::string(row - w * 3, '\0');
  }
  return b;
}

TEST(ColorKeyTest, TheSweepClearsExactlyTheKeyPixels) {
  std::mt19937 random(5);
  const std::uint32_t key = 0x00FF00;
  struct Shape {
    int w, h, pitchPixels;
  } shapes[] = {{1, 1, 1}, {7, 3, 7}, {8, 2, 8}, {9, 5, 12}, {33, 4, 33}, {640, 3, 641}};
  for (const Shape& shape : shapes) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        nullptr, shape.w, shape.h, 32, shape.pitchPixels * 4, SDL_PIXELFORMAT_ARGB8888);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(shape.pitchPixels) * shape.h);
    // The key in every alpha, colours one bit off it, and noise.
    const std::uint32_t near[] = {0xFF00FF00, 0x8000FF00, 0x0000FF00, 0xFF00FF01,
                                  0xFF01FF00, 0xFF00FE00, 0xFFFFFFFF, 0x00000000};
    for (std::uint32_t& p : pixels) p = random() % 3 ? near[random() % 8] : random();
    std::vector<std::uint32_t> expected = pixels;
    for (int y = 0; y < shape.h; ++y) {
      for (int x = 0; x < shape.w; ++x) {
        std::uint32_t& p = expected[y * shape.pitchPixels + x];
        if ((p & 0xFFFFFF) == key) p &= 0xFFFFFF;
      }
    }
    surface->pixels = pixels.data();
    const bool opaque = ClearColorKey(surface, key);
    EXPECT_EQ(pixels, expected) << shape.w << "x" << shape.h;
    bool seeThrough = false;
    for (int y = 0; y < shape.h; ++y) {
      for (int x = 0; x < shape.w; ++x)
        seeThrough |= expected[y * shape.pitchPixels + x] < 0xFF000000u;
    }
    EXPECT_EQ(opaque, !seeThrough) << shape.w << "x" << shape.h;
    // Opaque throughout: every pixel, and a row's padding is not looked at.
    std::fill(pixels.begin(), pixels.end(), 0xFF123456u);
    if (shape.pitchPixels > shape.w) pixels[shape.w] = 0x00000000u;
    EXPECT_TRUE(ClearColorKey(surface, key)) << shape.w << "x" << shape.h;
    SDL_FreeSurface(surface);
  }
}

// The picture as the image library reads and converts it, keyed pixel by pixel.
std::vector<std::uint32_t> LibraryPixels(const std::string& bytes, std::uint32_t key) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "BMP");
  if (!loaded) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      out.push_back((row[x] & 0xFFFFFFu) == key ? row[x] & 0xFFFFFFu : row[x]);
    }
  }
  SDL_FreeSurface(argb);
  return out;
}

// A decoded picture's pixels row after row, its width first; the picture is freed. Empty for
// none.
std::vector<std::uint32_t> TakePixels(SDL_Surface* argb) {
  if (!argb) return {};
  std::vector<std::uint32_t> out = {static_cast<std::uint32_t>(argb->w)};
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    out.insert(out.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  return out;
}

std::vector<std::uint32_t> DecodedPixels(const std::string& bytes, std::uint32_t key,
                                         bool* opaque) {
  SDL_Surface* argb = DecodePictureBytes({bytes.begin(), bytes.end()}, "pic.bmp", key);
  if (!argb) return {};
  SDL_BlendMode blend;
  SDL_GetSurfaceBlendMode(argb, &blend);
  *opaque = blend == SDL_BLENDMODE_NONE;
  std::vector<std::uint32_t> out = TakePixels(argb);
  out.erase(out.begin());
  return out;
}

// Most of the pack's pictures are plain 24-bit BMPs, read without the library's general reader:
// every kind of them must come out as the library makes it, and every file the library refuses
// must be refused.
TEST(PictureTest, PlainBmpsDecodeAsTheLibraryDecodesThem) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  for (int w : {1, 2, 3, 4, 5, 33}) cases.push_back({"width", Bmp(w, 3, w)});
  std::string topDown = Bmp(5, 4, 2);
  topDown.replace(22, 4, std::string("\xfc\xff\xff\xff", 4));  // height -4: rows top down
  cases.push_back({"top down", topDown});
  std::string gap = Bmp(6, 3, 3);
  gap.replace(10, 4, std::string("\x3e\0\0\0", 4));  // pixels 8 bytes further on
  gap.insert(54, 8, '\x55');
  cases.push_back({"gap before the pixels", gap});
  std::string v5 = Bmp(7, 2, 4);
  v5.replace(14, 4, std::string("\x7c\0\0\0", 4));  // a version 5 header of 124 bytes
  v5.replace(10, 4, std::string("\x8a\0\0\0", 4));
  v5.insert(54, 84, '\0');
  cases.push_back({"version 5 header", v5});
  std::string cut = Bmp(9, 5, 5);
  cut.resize(cut.size() - 3);
  cases.push_back({"last row cut short", cut});
  std::string noOffset = Bmp(4, 2, 6);
  noOffset.replace(10, 4, std::string(4, '\0'));
  cases.push_back({"no pixel offset", noOffset});
  std::string opaque = Bmp(8, 1, 1);
  for (std::size_t i = 54; i < opaque.size(); ++i) opaque[i] = '\x10';
  cases.push_back({"no key pixel", opaque});

  for (const Case& c : cases) {
    for (std::uint32_t key : {0x00FF00u, 0x101010u}) {
      bool opaqueMade = false;
      const std::vector<std::uint32_t> library = LibraryPixels(c.bytes, key);
      const std::vector<std::uint32_t> made = DecodedPixels(c.bytes, key, &opaqueMade);
      EXPECT_EQ(made, library) << c.name << " key " << key;
      const bool seeThrough = std::any_of(library.begin(), library.end(),
                                          [](std::uint32_t p) { return p < 0xFF000000u; });
      if (!made.empty()) {
        EXPECT_EQ(opaqueMade, !seeThrough) << c.name << " key " << key;
      }
    }
  }
}

class QueuedImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KitSetOffscreen(true);
    ASSERT_EQ(KitStartup(), 0);
    SetColorKey(0, 255, 0);
  }
  void TearDown() override { KitShutdown(); }
  ScratchDir dir_;
};

TEST_F(QueuedImagesTest, TheBatchGivesWhatOneByOneLoadingGives) {
  // Enough pictures, each of its own width, to keep every core busy and show the order.
  constexpr int Count = 150;
  std::vector<std::string> paths;
  for (int i = 0; i < Count; ++i) {
    std::string path = "img/Pic" + std::to_string(i) + ".bmp";
    if (i % 37 == 5) {
      dir_.Write(path, "BM, but not a picture");
    } else if (i % 41 != 9) {
      dir_.Write(path, Bmp(1 + i, 1 + i % 5, i));
    }
    paths.push_back(i % 2 ? path : "IMG/pic" + std::to_string(i) + ".BMP");
  }
  std::vector<ImageHandle> handles(Count, 777);
  std::vector<int> w(Count, 99), h(Count, 99);
  for (int i = 0; i < Count; ++i) QueueImageFile(paths[i].c_str(), &handles[i], &w[i], &h[i]);
  ImageHandle again = 0;
  QueueImageFile("img/Pic1.bmp", &again, nullptr, nullptr);  // no size wanted
  LoadQueuedImages();

  ImageHandle next = 1;
  for (int i = 0; i < Count; ++i) {
    if (i % 37 == 5 || i % 41 == 9) {
      EXPECT_EQ(handles[i], -1) << "broken or missing: " << i;
      EXPECT_EQ(w[i], 99) << "a failed picture leaves the size alone";
      continue;
    }
    EXPECT_EQ(handles[i], next++) << "handles are given in queue order";
    EXPECT_EQ(w[i], 1 + i);
    EXPECT_EQ(h[i], 1 + i % 5);
    std::vector<std::uint32_t> batch, single;
    ASSERT_TRUE(KitImagePixels(handles[i], batch));
    ASSERT_TRUE(KitImagePixels(LoadImageFile(paths[i].c_str(), 0), single));
    EXPECT_EQ(batch, single) << paths[i];
  }
  EXPECT_EQ(again, next);
  int live = KitLiveImageCount();
  LoadQueuedImages();  // an empty queue does nothing
  EXPECT_EQ(KitLiveImageCount(), live);
}

// The start-up batch is taken as the game comes to its pictures: a picture drawn early is taken
// out of order, the workers stop before the planners fork, and a web page has none. However it
// is taken, each picture comes once, as decoding it alone gives it.
TEST_F(QueuedImagesTest, ABatchGivesEachPictureOnceHoweverItIsTaken) {
  constexpr int Count = 40;
  std::vector<std::string> paths;
  for (int i = 0; i < Count; ++i) {
    paths.push_back("img/Batch" + std::to_string(i) + ".bmp");
    if (i % 7 != 3) dir_.Write(paths.back(), Bmp(2 + i, 3, i));  // every seventh is missing
  }
  for (unsigned workers : {0u, 1u, 4u}) {
    PictureBatch batch(paths, 0x00FF00);
    batch.Start(workers);
    std::vector<int> order;
    for (int i = Count - 1; i >= Count / 2; --i) order.push_back(i);  // the far end first
    for (int i = 0; i < Count / 2; ++i) order.push_back(i);
    for (std::size_t n = 0; n < order.size(); ++n) {
      if (n == order.size() / 2) batch.Stop();  // the rest is decoded as it is taken
      const int i = order[n];
      EXPECT_EQ(TakePixels(batch.Take(i)), TakePixels(DecodePicture(paths[i].c_str(), 0x00FF00)))
          << "picture " << i << " with " << workers << " workers";
    }
    for (int i = 0; i < Count; ++i) EXPECT_EQ(batch.Take(i), nullptr) << "taken once: " << i;
    EXPECT_FALSE(batch.Ready(0));
  }
}

TEST_F(QueuedImagesTest, DecodingRunsAheadByNoMoreBytesThanItsBudget) {
  // 64 x 64 pictures take 16 KiB decoded; the budget holds four. One picture alone is larger
  // than the whole budget, and must still come through.
  constexpr std::size_t Small = 64 * 64 * 4;
  constexpr std::size_t Budget = 4 * Small;
  constexpr int Count = 60;
  constexpr int Large = 30;
  std::vector<std::string> paths;
  for (int i = 0; i < Count; ++i) {
    paths.push_back("img/Ahead" + std::to_string(i) + ".bmp");
    dir_.Write(paths.back(), i == Large ? Bmp(256, 256, i) : Bmp(64, 64, i));
  }
  std::vector<int> widths;
  const std::size_t peak = DecodePicturesInOrder(
      paths, 0x00FF00,
      [&](std::size_t i, SDL_Surface* picture) {
        EXPECT_EQ(i, widths.size()) << "in order";
        widths.push_back(picture ? picture->w : 0);
        SDL_FreeSurface(picture);
        // A slow hand-over: the workers fill whatever the budget lets them.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      Budget);
  ASSERT_EQ(widths.size(), static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) EXPECT_EQ(widths[i], i == Large ? 256 : 64) << i;
  EXPECT_GE(peak, Small);
  // Over the budget only by the next picture to hand over.
  EXPECT_LE(peak, Budget + 256 * 256 * 4);
}

}  // namespace
