// Pictures of the content build: plain RGBA pixel grids, written as BMP, PNG or TGA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pure green is the game's transparent colour.
constexpr std::uint32_t KeyGreen = 0xFF00FF00u;  // 0xAARRGGBB

struct Image {
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> px;  // 0xAARRGGBB, row by row from the top

  Image() = default;
  Image(int width, int height, std::uint32_t fill = KeyGreen)
      : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  std::uint32_t Get(int x, int y) const { return Inside(x, y) ? px[y * w + x] : 0; }
  void Set(int x, int y, std::uint32_t c) {
    if (Inside(x, y)) px[y * w + x] = c;
  }
};

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (std::uint32_t(r & 255) << 16) | (std::uint32_t(g & 255) << 8) |
         std::uint32_t(b & 255);
}

// Writes by the extension of `path` (.bmp 24-bit, .png 24-bit, .tga 24-bit uncompressed);
// creates missing folders. Transparent pixels are written as pure green. False on failure.
bool WriteImage(const std::string& path, const Image& image);

// Text rendered from the game's font (IPAGothic) in `color`, on pure green, at `sizePx`.
// `outline` > 0 adds an edge of that many pixels in `edgeColor`.
Image RenderText(const std::string& utf8, int sizePx, std::uint32_t color, int outline = 0,
                 std::uint32_t edgeColor = Rgb(0, 0, 0));

// Copies `src` onto `dst` at (x, y), skipping pure green.
void Stamp(Image& dst, const Image& src, int x, int y);

// Reads a BMP, PNG or TGA picture from its bytes; `typeHint` is the file's extension (TGA has
// no signature). Returns an empty image (w == 0) when the bytes are not a readable picture.
Image DecodeImage(const std::vector<unsigned char>& bytes, const std::string& typeHint);
// DecodeImage on a file; an empty image when it cannot be read.
Image ReadImageFile(const std::string& path);
// Nearest-neighbour enlargement by a whole factor, so pixel art keeps its crisp grid.
Image ScaleUp(const Image& src, int factor);
