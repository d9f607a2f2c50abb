// What a picture file's header claims, read before anything is decoded: the image library
// allocates whatever size a header names, so a damaged header could ask for gigabytes.
#pragma once

#include <cstddef>

// The widest and tallest picture the game accepts; more than any screen it draws on.
constexpr int MaxPictureSide = 16384;

struct PictureHeader {
  const char* type;  // the image library's name of the format: "BMP", "PNG" or "TGA"
  int w;
  int h;
};

// Reads the header of a BMP or PNG file, or of a TGA when its name says so (TGA has no magic
// number). False for any other format, a header cut short, or a side of 0 or more than
// MaxPictureSide: such a picture is refused like any broken file.
bool ReadPictureHeader(const unsigned char* bytes, std::size_t size, bool tgaName,
                       PictureHeader& header);
