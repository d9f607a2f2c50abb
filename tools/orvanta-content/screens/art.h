// What the screen-art builders share: the sources, the palettes and the output folder.
#pragma once

#include <map>
#include <string>

#include "common/image.h"
#include "screens/draw.h"
#include "screens/source.h"

namespace screenart {

struct ArtContext {
  std::string contentDir;  // content/ of the checkout
  std::string outDir;      // the data folder being built
  std::map<std::string, Palette> palettes;
  SourceFile captions;
  SourceFile styles;
  std::string error;

  // Reads content/screens/<name>; on failure records the error.
  bool Load(const std::string& name, SourceFile* out);
  const Palette& Pal(const std::string& name);
  // A caption from captions.txt ([section] key); records an error when it is missing.
  std::string Text(const std::string& section, const std::string& key);
  // A text style from styles.txt; records an error when it is missing or malformed.
  TextStyle Style(const std::string& name);
  // The caption `key` of `section` in the style `style`.
  Image Caption(const std::string& section, const std::string& key, const std::string& style);
  // Writes a picture or a text file under the data folder; records an error on failure.
  bool Save(const std::string& relative, const Image& image);
  bool SaveText(const std::string& relative, const std::string& text);
  bool Fail(const std::string& message);
};

// Each builder writes its share of the catalogue; false after recording an error.
bool BuildBlocks(ArtContext& ctx);
bool BuildBackgrounds(ArtContext& ctx);
bool BuildLogoAndTitle(ArtContext& ctx);
bool BuildEreaSelect(ArtContext& ctx);
bool BuildHudAndSlots(ArtContext& ctx);
bool BuildPauseAndEnd(ArtContext& ctx);

}  // namespace screenart
