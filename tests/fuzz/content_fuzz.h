// What the content-source fuzz targets share: the readers take a path, and a picture must hold
// every pixel its size says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "common/image.h"
#include "memory_folder.h"

// The input written to a file of that name in memory; its path.
inline std::string AsFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (MemoryFolder() / name).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

inline bool WholeImage(const Image& image) {
  return image.w >= 0 && image.h >= 0 &&
         image.px.size() == static_cast<std::size_t>(image.w) * static_cast<std::size_t>(image.h);
}
