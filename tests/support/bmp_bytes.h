// Little-endian bytes and the 54-byte header of a 24-bit BMP, for tests that write pictures.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

// Appends the low `count` bytes of `value`, lowest first.
inline void PutLittleEndian(std::string& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 255);
}

// The file and info headers of an uncompressed 24-bit BMP of w x |h| pixels (h < 0: rows stored
// top-down); the rows, each padded to four bytes, follow.
inline std::string Bmp24Header(int w, int h) {
  const std::uint32_t rows = static_cast<std::uint32_t>(std::abs(h));
  const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  std::string b = "BM";
  PutLittleEndian(b, 54 + stride * rows, 4);
  PutLittleEndian(b, 0, 4);
  PutLittleEndian(b, 54, 4);
  PutLittleEndian(b, 40, 4);
  PutLittleEndian(b, static_cast<std::uint32_t>(w), 4);
  PutLittleEndian(b, static_cast<std::uint32_t>(h), 4);
  PutLittleEndian(b, 1, 2);
  PutLittleEndian(b, 24, 2);
  PutLittleEndian(b, 0, 4);
  PutLittleEndian(b, stride * rows, 4);
  PutLittleEndian(b, 2835, 4);
  PutLittleEndian(b, 2835, 4);
  PutLittleEndian(b, 0, 4);
  PutLittleEndian(b, 0, 4);
  return b;
}
