/*
 * Parses the input as a screen source and, when that succeeds, reads each value as an integer and
 * a colour and each block as a pixel map through its section's palette. A map that is accepted
 * without being a whole image aborts.
 */
#include <cstdlib>
#include <string>

#include "content_fuzz.h"
#include "fuzz_entries.h"
#include "screens/source.h"

int FuzzScreenSource(const std::uint8_t* data, std::size_t size) {
  screenart::SourceFile source;
  std::string error;
  if (!screenart::LoadSource(AsFile("screen.txt", data, size), &source, &error)) return 0;
  for (const screenart::Section& section : source.sections) {
    for (const auto& [key, value] : section.values) {
      section.GetInt(key);
      std::uint32_t colour = 0;
      screenart::ParseColor(value, &colour);
    }
    screenart::Palette palette;
    if (!screenart::ReadPalette(section, &palette, &error)) continue;
    for (const auto& [key, rows] : section.blocks) {
      Image image;
      if (screenart::ReadPixelMap(rows, palette, &image, &error) && !WholeImage(image)) {
        std::abort();
      }
    }
  }
  return 0;
}
