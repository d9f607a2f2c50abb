// The content build: every picture, table and sound of the data folder, from content/.
#pragma once

#include <string>

#include "audio/audio_build.h"

struct ContentBuild {
  std::string contentDir;            // the text sources (content/ of the repository)
  std::string outDir;                // the data folder to write
  bool pack = false;                 // also write img.zqa and sound.zqa
  int musicKbps = DefaultMusicKbps;  // the music's MP3 bit rate
};

// Rebuilds img/ and sound/ under outDir from scratch (other files there, such as the save
// file, are left alone), writes the contact sheet and, when asked, the archives. The same
// sources give the same bytes. On failure returns false and sets `error`.
bool BuildContent(const ContentBuild& build, std::string* error);

// Where the build puts its contact sheet of every picture, beside img/.
std::string ContactSheetPath(const std::string& outDir);
