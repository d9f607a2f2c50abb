// The music and sound effects of the content pack, synthesised from their text sources.
#pragma once

#include <string>
#include <vector>

// The music's bit rate in the pack the game plays; the browser build asks for less, since its
// music comes over the network.
constexpr int DefaultMusicKbps = 160;
// Whether the MP3 coder offers this bit rate (MPEG-1 layer III, 32 to 320 kbit/s).
bool IsMusicKbps(int kbps);

// Writes sound/bgm00..15.mp3, sound/se00..31.mp3 and img/title/CPLG/Sound.mp3 under `outDir`
// from the sources in `contentDir`, the music at `musicKbps`. On failure returns false and sets
// `error`.
bool BuildAudio(const std::string& contentDir, const std::string& outDir, std::string* error,
                int musicKbps = DefaultMusicKbps);

// Makes the one file at `outPath` (relative to the data folder, as "sound/bgm00.mp3") exactly
// as BuildAudio writes it, without writing anything. False with a message on failure.
bool MakeAudioFile(const std::string& contentDir, const std::string& outPath,
                   std::vector<unsigned char>* bytes, std::string* error,
                   int musicKbps = DefaultMusicKbps);
