// MP3 encoding with LAME. The file starts with an info frame that records the encoder's delay
// and padding; the game's decoder (libmpg123 under SDL2_mixer) honours it and returns exactly
// the samples that were encoded, which is what lets the music loop without a gap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `pcm` is 44.1 kHz, mono or interleaved stereo. False with a message on failure.
bool EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int kbps,
               std::vector<unsigned char>* mp3, std::string* error);
