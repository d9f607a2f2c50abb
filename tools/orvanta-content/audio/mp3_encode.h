// MP3 encoding with LAME. The file starts with an info frame that records the encoder's delay
// and padding; the game's decoder (libmpg123 under SDL2_mixer) honours it and returns exactly
// the samples that were encoded, which is what lets the music loop without a gap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `pcm` is 44.1 kHz, mono or interleaved stereo. With `loop` the samples are taken as a loop:
// the coder hears the loop's end before its start and its start after its end, so both edges
// are coded in the midst of continuous sound, and the info frame's delay and padding grow to
// cover those extra samples, which the decoder drops again. False with a message on failure.
bool EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int kbps, bool loop,
               std::vector<unsigned char>* mp3, std::string* error);
