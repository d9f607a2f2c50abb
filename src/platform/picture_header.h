// What a picture file's header claims, read before anything is decoded: the image library
// allocates whatever size a header names, so a damaged header could ask for gigabytes.
#pragma once

#include <cstddef>

// The widest and tallest picture the game accepts; more than any screen it draws on.
constexpr int MaxPictureSide = 16384;
// The most pixels a picture may hold: four screens' worth. The game never shows more than one
// screen of a picture, and a header claiming 16384 x 16384 in an 18-byte file would otherwise
// cost a gigabyte before the decoder finds nothing behind it.
constexpr long long MaxPicturePixels = 4LL * 1280 * 720;

// The bytes at the start of a file that ReadPictureHeader may look at, and more.
constexpr std::size_t PictureHeaderMostBytes = 64;

struct PictureHeader {
  const char* type;  // the image library's name of the format: "BMP", "PNG" or "TGA"
  int w;
  int h;
};

// Reads the header of a BMP or PNG file, or of a TGA when its name says so (TGA has no magic
// number). False for any other format, a header cut short, a side of 0 or more than
// MaxPictureSide, or more than MaxPicturePixels: such a picture is refused like any broken file.
bool ReadPictureHeader(const unsigned char* bytes, std::size_t size, bool tgaName,
                       PictureHeader& header);

// The bytes the picture takes once decoded, four to a pixel.
inline std::size_t DecodedPictureBytes(const PictureHeader& header) {
  return static_cast<std::size_t>(header.w) * static_cast<std::size_t>(header.h) * 4;
}
