// The music and sound effects of the content pack, synthesised from their text sources.
#pragma once

#include <string>

// Writes sound/bgm00..15.mp3, sound/se00..31.mp3 and img/title/CPLG/Sound.mp3 under `outDir`
// from the sources in `contentDir`. On failure returns false and sets `error`.
bool BuildAudio(const std::string& contentDir, const std::string& outDir, std::string* error);
