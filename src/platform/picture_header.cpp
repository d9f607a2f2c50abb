#include "platform/picture_header.h"

#include <cstdint>
#include <cstring>

namespace {

std::uint32_t Little16(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t Little32(const unsigned char* p) {
  return Little16(p) | Little16(p + 2) << 16;
}
std::uint32_t Big32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
         std::uint32_t(p[3]);
}

bool Accept(const char* type, std::int64_t w, std::int64_t h, PictureHeader& header) {
  if (w < 1 || h < 1 || w > MaxPictureSide || h > MaxPictureSide) return false;
  if (w * h > MaxPicturePixels) return false;
  header = {type, static_cast<int>(w), static_cast<int>(h)};
  return true;
}

}  // namespace

bool ReadPictureHeader(const unsigned char* bytes, std::size_t size, bool tgaName,
                       PictureHeader& header) {
  if (!bytes) return false;
  if (tgaName) {
    // 18-byte header; width and height at 12 and 14.
    if (size < 18) return false;
    return Accept("TGA", Little16(bytes + 12), Little16(bytes + 14), header);
  }
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(bytes, png, 8) == 0) {
    // The first chunk is the image header: width and height, big-endian, after its length and
    // name.
    if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    return Accept("PNG", Big32(bytes + 16), Big32(bytes + 20), header);
  }
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    // The info header follows the 14-byte file header; the oldest form (12 bytes) holds 16-bit
    // sizes, every later one signed 32-bit sizes, a negative height meaning rows top down.
    if (size < 18) return false;
    if (Little32(bytes + 14) == 12) {
      if (size < 22) return false;
      return Accept("BMP", Little16(bytes + 18), Little16(bytes + 20), header);
    }
    if (size < 26) return false;
    const std::int64_t w = static_cast<std::int32_t>(Little32(bytes + 18));
    const std::int64_t h = static_cast<std::int32_t>(Little32(bytes + 22));
    return Accept("BMP", w, h < 0 ? -h : h, header);
  }
  return false;
}
