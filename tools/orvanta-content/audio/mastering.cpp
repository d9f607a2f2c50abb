/*
 * Measures how loud a piece is, then scales it to a target and converts it to 16-bit samples.
 * Master takes its gain from GatedLoudnessDb before bending the peaks, so heavy bending leaves the
 * result slightly under the target.
 */
#include "audio/mastering.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp.h"

double GatedLoudnessDb(const std::vector<float>& samples, int channels, double blockSeconds) {
  size_t frames = samples.size() / channels;
  size_t block = std::max<size_t>(1, static_cast<size_t>(blockSeconds * SampleRate));
  size_t hop = std::max<size_t>(1, block / 4);
  std::vector<double> powers;
  for (size_t start = 0; start < frames; start += hop) {
    size_t end = std::min(frames, start + block);
    double sum = 0;
    for (size_t i = start * channels; i < end * channels; ++i)
      sum += double(samples[i]) * samples[i];
    powers.push_back(sum / double((end - start) * channels));
    // Stops at the first block to reach the end, so ever shorter tail blocks are not counted as
    // well.
    if (end == frames) break;
  }
  auto meanAbove = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double p : powers) {
      if (p > gate) {
        sum += p;
        ++count;
      }
    }
    return count ? sum / count : 0.0;
  };
  double absolute = meanAbove(1e-7);  // -70 dB
  // A tenth of the power is 10 dB down. With nothing above the first gate, both means are 0 and
  // the result is -200.
  double gated = meanAbove(absolute * 0.1);
  return gated > 0 ? 10.0 * std::log10(gated) : -200.0;
}

std::vector<std::int16_t> Master(const std::vector<float>& samples, int channels, double targetDb,
                                 double blockSeconds, double ceiling) {
  double loudness = GatedLoudnessDb(samples, channels, blockSeconds);
  // Near silence keeps a gain of 1 instead of being boosted enormously.
  double gain = loudness > -150 ? DbToGain(targetDb - loudness) : 1.0;
  // Above the knee, peaks bend smoothly towards the ceiling instead of clipping.
  double knee = ceiling * 0.75;
  double room = ceiling - knee;
  std::vector<std::int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    double x = samples[i] * gain;
    double a = std::fabs(x);
    // With a ceiling of 0.89 the knee is 0.6675, and a peak of 0.89 comes out near 0.837.
    if (a > knee) a = knee + room * std::tanh((a - knee) / room);
    double y = std::copysign(a, x) * 32767.0;
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(y, -32767.0, 32767.0)));
  }
  return out;
}
