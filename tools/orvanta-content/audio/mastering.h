// Mastering: every track and effect is brought to the loudness of its kind, peaks are kept
// under the ceiling, and the result becomes 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

// Loudness in dB below full scale, measured like a broadcast meter without its ear filter:
// the mean power of overlapping blocks, ignoring blocks more than 10 dB under the mean, so
// pauses and ring-outs do not make a piece seem quieter than it sounds.
double GatedLoudnessDb(const std::vector<float>& samples, int channels, double blockSeconds);

// Scales interleaved `samples` so their gated loudness is `targetDb`, rounds the few peaks
// above `ceiling` (0..1 of full scale) off smoothly, and returns 16-bit samples.
std::vector<std::int16_t> Master(const std::vector<float>& samples, int channels, double targetDb,
                                 double blockSeconds, double ceiling);
