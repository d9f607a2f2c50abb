// The text sources of the screen art: sections of "key = value" lines and raw line blocks.
//
//   # comment
//   [section name]
//   key = value
//   rows:            <- a key ending in ':' takes the following lines as they stand,
//   ....##..         <- up to the next blank line or section
//
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/image.h"

namespace screenart {

struct Section {
  std::string name;
  int line = 0;
  std::vector<std::pair<std::string, std::string>> values;
  std::map<std::string, std::vector<std::string>> blocks;

  bool Has(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  std::vector<std::string> Lines(const std::string& key) const;
};

struct SourceFile {
  std::string path;
  std::vector<Section> sections;
  const Section* Find(const std::string& name) const;
};

bool LoadSource(const std::string& path, SourceFile* out, std::string* error);

std::vector<std::string> SplitWords(const std::string& text);
// "#rrggbb" or "rrggbb"; false when malformed.
bool ParseColor(const std::string& text, std::uint32_t* color);

// A palette maps the letters of a pixel map to colours; '.' is always transparent.
struct Palette {
  std::map<char, std::uint32_t> colors;
  std::uint32_t operator[](char letter) const;
};
bool ReadPalette(const Section& section, Palette* out, std::string* error);

// A pixel map: rows of palette letters, all of one width.
bool ReadPixelMap(const std::vector<std::string>& rows, const Palette& palette, Image* out,
                  std::string* error);

}  // namespace screenart
