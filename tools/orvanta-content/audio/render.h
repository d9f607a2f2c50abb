// Turns a score into 44.1 kHz stereo samples.
#pragma once

#include <vector>

#include "audio/score.h"

struct StereoBuffer {
  std::vector<float> left, right;
  size_t Frames() const { return left.size(); }
};

// A looping track comes back exactly one loop long, with everything that rings past the loop
// end (releases, echoes) folded onto its start: played over and over, the samples run on as
// if the music never stopped. A track played once rings out and ends in silence.
StereoBuffer RenderScore(const Score& score);

// Exposed for the sound effects, which share the note voice: renders one note of `in`
// lasting `gateSeconds` into `out` from sample `at` (growing `out` as needed).
void RenderNote(const Instrument& in, double pitch, double velocity, double gateSeconds, size_t at,
                unsigned seed, std::vector<float>* out);
