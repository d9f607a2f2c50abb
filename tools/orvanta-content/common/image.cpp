/*
 * Encodes pixel grids as BMP, TGA or PNG, decodes picture bytes through SDL_image, and draws,
 * stamps and enlarges pictures. WriteImage chooses an encoder by the file extension, and the
 * encoders pass pixels through Opaque, so no alpha is stored and transparency becomes the key
 * colour. BMP and TGA are built in memory and written in one go, while PNG is streamed row by row.
 * RenderText and DecodeImage both convert SDL surfaces to ARGB8888, so that a surface row can be
 * read as the same 32-bit values an Image holds.
 */
#include "common/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Keeps the dot, so "A.PNG" gives ".png". The cast to unsigned char matters because tolower is
// undefined for negative char values.
std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Low byte first, as BMP and TGA headers need: 300 is written as 44, 1.
void Put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(v & 255);
  out.push_back((v >> 8) & 255);
}
void Put32(std::vector<unsigned char>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Fully transparent pixels become the key colour so every format reads back the same.
std::uint32_t Opaque(std::uint32_t c) {
  // Alpha is cut at 128: 0x7F112233 becomes the key colour and 0x80112233 becomes 0xFF112233.
  return (c >> 24) < 128 ? KeyGreen : (c | 0xFF000000u);
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose is called before `ok` is tested, so a short write still closes the file. Its result
  // counts because buffered bytes may fail only when they are flushed here.
  return std::fclose(file) == 0 && ok;
}

bool WriteBmp(const std::string& path, const Image& image) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 has 15 colour bytes, and (15 +
  // 3) & ~3 gives 16.
  int stride = (image.w * 3 + 3) & ~3;
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + stride * image.h);
  Put32(out, 0);
  // The pixels start after the 14-byte file header and the 40-byte info header. This offset and
  // the file size above must both change if a header grows.
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, image.w);
  Put32(out, image.h);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, stride * image.h);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // A positive height in the header means the rows run from the bottom up, so the last row goes
  // out first. Each pixel is stored blue, green, red.
  for (int y = image.h - 1; y >= 0; --y) {
    for (int x = 0; x < image.w; ++x) {
      std::uint32_t c = Opaque(image.px[y * image.w + x]);
      out.push_back(c & 255);
      out.push_back((c >> 8) & 255);
      out.push_back((c >> 16) & 255);
    }
    for (int pad = image.w * 3; pad < stride; ++pad) out.push_back(0);
  }
  return WriteBytes(path, out);
}

bool WriteTga(const std::string& path, const Image& image) {
  // These 12 bytes and the six pushed below form the 18-byte TGA header; the 2 marks uncompressed
  // true colour.
  std::vector<unsigned char> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(out, image.w);
  Put16(out, image.h);
  out.push_back(24);
  out.push_back(0x20);  // rows stored from the top
  for (std::uint32_t raw : image.px) {
    std::uint32_t c = Opaque(raw);
    out.push_back(c & 255);
    out.push_back((c >> 8) & 255);
    out.push_back((c >> 16) & 255);
  }
  return WriteBytes(path, out);
}

bool WritePng(const std::string& path, const Image& image) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp with a nonzero value, so one branch
  // handles failed creation as well as an error in the png calls below.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.w, image.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(image.w * 3);
  for (int y = 0; y < image.h; ++y) {
    for (int x = 0; x < image.w; ++x) {
      std::uint32_t c = Opaque(image.px[y * image.w + x]);
      // PNG wants red first, the reverse of the byte order in the BMP and TGA writers.
      row[x * 3] = (c >> 16) & 255;
      row[x * 3 + 1] = (c >> 8) & 255;
      row[x * 3 + 2] = c & 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace

bool WriteImage(const std::string& path, const Image& image) {
  if (image.w <= 0 || image.h <= 0) return false;
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The error code is not tested; a folder that could not be made shows up when the encoder fails
  // to open its file.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string ext = Extension(path);
  if (ext == ".bmp") return WriteBmp(path, image);
  if (ext == ".tga") return WriteTga(path, image);
  if (ext == ".png") return WritePng(path, image);
  return false;
}

Image RenderText(const std::string& utf8, int sizePx, std::uint32_t color, int outline,
                 std::uint32_t edgeColor) {
  // The font library is started on first use. If it or the font is unavailable the result is a
  // single key-coloured pixel, which Stamp skips.
  if (!TTF_WasInit() && TTF_Init() != 0) return Image(1, 1);
  TTF_Font* font = TTF_OpenFont(ORVANTA_FONT_PATH, sizePx);
  if (!font) return Image(1, 1);
  // Rendered without anti-aliasing so the pictures keep crisp pixel edges over the key colour.
  auto render = [&](std::uint32_t c, int edge) {
    TTF_SetFontOutline(font, edge);
    SDL_Color sc{Uint8((c >> 16) & 255), Uint8((c >> 8) & 255), Uint8(c & 255), 255};
    // Solid rendering gives a palette picture whose background is transparent. The conversion
    // turns that into alpha 0, which is what the alpha test in `blend` relies on.
    SDL_Surface* s = TTF_RenderUTF8_Solid(font, utf8.c_str(), sc);
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    return rgba;
  };
  SDL_Surface* body = render(color, 0);
  SDL_Surface* edge = outline > 0 ? render(edgeColor, outline) : nullptr;
  TTF_CloseFont(font);
  if (!body) {
    if (edge) SDL_FreeSurface(edge);
    return Image(1, 1);
  }
  // The outlined rendering is wider and higher than the plain one by `outline` pixels on each
  // side, so the edge sets the picture size when there is one.
  int w = edge ? edge->w : body->w;
  int h = edge ? edge->h : body->h;
  Image out(w, h);
  auto blend = [&](SDL_Surface* s, int ox, int oy) {
    for (int y = 0; y < s->h; ++y) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        if ((row[x] >> 24) >= 128) out.Set(x + ox, y + oy, row[x] | 0xFF000000u);
      }
    }
  };
  if (edge) {
    blend(edge, 0, 0);
    // The body goes on second and shifted: with an outline of 2 it starts at (2, 2), which centres
    // it and leaves the edge showing around it.
    blend(body, outline, outline);
    SDL_FreeSurface(edge);
  } else {
    blend(body, 0, 0);
  }
  SDL_FreeSurface(body);
  return out;
}

void Stamp(Image& dst, const Image& src, int x, int y) {
  for (int sy = 0; sy < src.h; ++sy) {
    for (int sx = 0; sx < src.w; ++sx) {
      std::uint32_t c = src.px[sy * src.w + sx];
      // Half-transparent and key-coloured pixels leave `dst` as it was. Set ignores positions
      // outside `dst`, so a stamp may hang over any side.
      if ((c >> 24) >= 128 && (c | 0xFF000000u) != KeyGreen) dst.Set(x + sx, y + sy, c);
    }
  }
}

Image DecodeImage(const std::vector<unsigned char>& bytes, const std::string& typeHint) {
  if (bytes.empty()) return Image();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return Image();
  std::string type = typeHint;
  // SDL_image expects the type without its dot, so ".tga" becomes "TGA".
  if (!type.empty() && type[0] == '.') type.erase(0, 1);
  for (char& ch : type) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The 1 hands `rw` over to SDL_image, which closes it on failure too, so it must not be closed
  // here.
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type.c_str());
  if (!loaded) return Image();
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return Image();
  Image out(argb->w, argb->h);
  for (int y = 0; y < argb->h; ++y) {
    // Rows are found by pitch, not by width, since a surface may pad its rows.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(argb->pixels) +
                                                 y * argb->pitch);
    // Alpha is forced to 255, so after decoding only the key colour can mark a pixel as
    // transparent.
    for (int x = 0; x < argb->w; ++x) out.px[y * out.w + x] = row[x] | 0xFF000000u;
  }
  SDL_FreeSurface(argb);
  return out;
}

Image ReadImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Image();
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  return DecodeImage(bytes, Extension(path));
}

Image ScaleUp(const Image& src, int factor) {
  if (factor <= 1) return src;
  Image out(src.w * factor, src.h * factor);
  for (int y = 0; y < out.h; ++y) {
    // Integer division repeats each source pixel: with a factor of 3, output columns 0 to 2 read
    // source column 0 and column 3 reads column 1.
    for (int x = 0; x < out.w; ++x)
      out.px[y * out.w + x] = src.px[(y / factor) * src.w + x / factor];
  }
  return out;
}
