#include "platform/picture_header.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "platform/kit.h"
#include "support/bmp_bytes.h"
#include "support/test_support.h"

namespace {

void Put(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
}

// A grey 24-bit BMP with every pixel row present; a negative height stores the rows top down.
std::string GreyBmp(int w, int h) {
  const std::uint32_t rows = static_cast<std::uint32_t>(h < 0 ? -h : h);
  const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  std::string b = Bmp24Header(w, h);
  b.append(stride * rows, '\x80');
  return b;
}

// An uncompressed 24-bit TGA of w x 1 grey pixels.
std::string GreyTga(int w) {
  std::string b(2, '\0');
  b += '\x02';
  b.append(9, '\0');
  Put(b, static_cast<std::uint32_t>(w), 2);
  Put(b, 1, 2);
  b += '\x18';
  b += '\0';
  b.append(static_cast<std::size_t>(w) * 3, '\x80');
  return b;
}

// The signature and a well-formed image header claiming w x h, then the end: enough for the
// image library to allocate the picture before it finds there is nothing to decode.
std::string ClaimingPng(std::uint32_t w, std::uint32_t h) {
  auto big = [](std::string& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b += static_cast<char>((v >> (8 * i)) & 255);
  };
  std::string b = "\x89PNG\r\n\x1a\n";
  std::string chunk = "IHDR";
  big(chunk, w);
  big(chunk, h);
  chunk += std::string("\x08\x02\x00\x00\x00", 5);
  big(b, 13);
  b += chunk;
  big(b, static_cast<std::uint32_t>(
             crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), chunk.size())));
  big(b, 0);
  b += "IEND";
  big(b, 0xAE426082u);
  return b;
}

// The 18-byte header of an uncompressed 24-bit TGA claiming w x h, and nothing behind it.
std::string ClaimingTga(int w, int h) {
  std::string b(2, '\0');
  b += '\x02';
  b.append(9, '\0');
  Put(b, static_cast<std::uint32_t>(w), 2);
  Put(b, static_cast<std::uint32_t>(h), 2);
  b += '\x18';
  b += '\0';
  return b;
}

TEST(PictureHeaderTest, APictureMayHoldFourScreensOfPixelsAndNoMore) {
  struct Case {
    std::string bytes;
    bool tga;
    bool accepted;
  };
  const Case cases[] = {
      {ClaimingTga(16384, 16384), true, false}, {ClaimingTga(2560, 1440), true, true},
      {ClaimingTga(2561, 1440), true, false},   {ClaimingTga(16384, 225), true, true},
      {ClaimingTga(16384, 226), true, false},   {ClaimingPng(1280, 720), false, true},
      {ClaimingPng(1920, 1921), false, false},  {ClaimingPng(16384, 226), false, false},
  };
  for (const Case& c : cases) {
    PictureHeader header{};
    const bool accepted = ReadPictureHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                            c.bytes.size(), c.tga, header);
    EXPECT_EQ(accepted, c.accepted) << "case " << &c - cases;
  }
}

class DamagedPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    KitSetOffscreen(true);
    ASSERT_EQ(KitStartup(), 0);
  }
  void TearDown() override { KitShutdown(); }
  ScratchDir dir_;
};

TEST_F(DamagedPicture, AHeaderClaimingMoreThan16384PixelsASideIsRefusedBeforeDecoding) {
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const Case cases[] = {
      {"wide.bmp", GreyBmp(16384, 1), true},
      {"tall.bmp", GreyBmp(1, 16384), true},
      {"wider.bmp", GreyBmp(16385, 1), false},
      {"taller.bmp", GreyBmp(1, 16385), false},
      {"top-down.bmp", GreyBmp(1, -16385), false},
      {"wide.tga", GreyTga(16384), true},
      {"wider.tga", GreyTga(16385), false},
      {"huge.png", ClaimingPng(100000, 100000), false},
      {"huge.tga", ClaimingTga(16384, 16384), false},
  };
  for (const Case& c : cases) {
    dir_.Write(c.name, c.bytes);
    const ImageHandle image = LoadImageFile(c.name, 0);
    EXPECT_EQ(image > 0, c.loads) << c.name;
    int w = 0, h = 0;
    QueryImageSize(image, &w, &h);
    EXPECT_EQ(w * h, c.loads ? 16384 : 0) << c.name;
  }
}

}  // namespace
