// What every scripted run shares: the runner and the content pack of the build the test belongs
// to, and a private data folder with the default save for every run (the runner's
// --save default), so the settings and bindings a person saved in the pack folder with
// scripts/play change nothing. A missing pack fails the run instead of skipping it.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The content pack of this build (scripts/content and the ContentPack test build it there).
inline std::string PackDir() {
  return std::string(ORVANTA_BINARY_DIR) + "/game";
}

inline ::testing::AssertionResult PackIsBuilt() {
  namespace fs = std::filesystem;
  if (fs::exists(fs::path(PackDir()) / "img") || fs::exists(fs::path(PackDir()) / "img.zqa"))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "no content pack in " << PackDir() << " (scripts/content builds it)";
}

// The start of a runner command line: this build's runner on this build's pack, in a private
// folder with the default save. Options and the output redirection follow.
inline std::string RunnerCommand() {
  return std::string("'") + ORVANTA_RUNNER + "' --data '" + PackDir() + "' --save default";
}

// A screenshot of the runner, read back as 0xRRGGBB pixels; empty when it cannot be read.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    return pixels[static_cast<size_t>(y) * width + x];
  }
};

inline Screenshot ReadScreenshot(const std::filesystem::path& path) {
  Screenshot shot;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  for (size_t i = 0; i < shot.pixels.size(); ++i) {
    shot.pixels[i] = (std::uint32_t(rgb[3 * i]) << 16) | (std::uint32_t(rgb[3 * i + 1]) << 8) |
                     std::uint32_t(rgb[3 * i + 2]);
  }
  return shot;
}
