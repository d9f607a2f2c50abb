/*
 * Mixes a score one instrument at a time: RenderNote adds that instrument's notes to a mono bus,
 * which is then echoed, panned and summed into the stereo mix. Notes and echoes may run past the
 * score's length, so the buffers grow as needed. At the end that tail is either folded back onto
 * the start of a loop or kept and trimmed.
 */
#include "audio/render.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ControlStep = 32;  // samples between updates of pitch and filter

}  // namespace

void RenderNote(const Instrument& in, double pitch, double velocity, double gateSeconds, size_t at,
                unsigned seed, std::vector<float>* out) {
  // The floors on attack and release keep the divisions below away from zero and soften the edges
  // of a note.
  const double attack = std::max(in.attack, 0.001) * SampleRate;
  const size_t gate = static_cast<size_t>(std::max(gateSeconds, 0.0) * SampleRate);
  const double release = std::max(in.release, 0.004) * SampleRate;
  // A decay of 0 gives a factor of 0, so the level drops to the sustain on the first sample after
  // the attack.
  const double decayCoef = in.decay > 0 ? std::exp(-1.0 / (in.decay * SampleRate)) : 0.0;
  const double releaseCoef = std::exp(-1.0 / release);
  // The note ends when the release has fallen 60 dB, or as soon as a sustain-less voice has.
  const size_t limit = gate + static_cast<size_t>(release * 6.9);

  Oscillator osc[2];
  int oscCount = in.detune != 0 ? 2 : 1;
  for (int k = 0; k < 2; ++k) {
    osc[k].wave = in.wave;
    osc[k].seed = seed * 2654435761u + 12345u * (k + 1);
    osc[k].phase = k * 0.37;
  }
  Svf low, high;
  double hz[2] = {0, 0};
  double level = 0;
  double gain = in.volume * velocity / oscCount;
  if (out->size() < at + limit + 1) out->resize(at + limit + 1, 0.0f);
  float* dst = out->data() + at;

  for (size_t n = 0; n < limit; ++n) {
    // True at n = 0 as well, so pitch and filters are set before the first sample is made.
    if (n % ControlStep == 0) {
      double t = static_cast<double>(n) / SampleRate;
      double p = pitch;
      if (in.sweep != 0) p += in.sweep * std::exp(-t / std::max(in.sweepTime, 0.001));
      if (in.vibDepth != 0 && t > in.vibDelay) {
        double fade = std::min(1.0, (t - in.vibDelay) / 0.15);
        p += in.vibDepth * fade * std::sin(2.0 * Pi * in.vibRate * (t - in.vibDelay));
      }
      // Detune is in cents, half to each side: 10 cents moves the oscillators 0.05 semitones down
      // and up.
      hz[0] = NoteToHz(p - in.detune / 200.0);
      hz[1] = NoteToHz(p + in.detune / 200.0);
      if (in.cutoff > 0) {
        double octaves = in.filterEnv * std::exp(-t / std::max(in.filterTime, 0.001));
        low.Tune(in.cutoff * std::exp2(octaves), in.resonance);
      }
      if (in.highpass > 0 && n == 0) high.Tune(in.highpass, 0.0);
    }
    if (n < gate) {
      level = n < attack ? (n + 1) / attack : in.sustain + (level - in.sustain) * decayCoef;
      // The attack test matters: a slow attack also starts below 1e-3 and would end the note on
      // its first sample.
      if (n >= attack && in.sustain == 0 && level < 1e-3) break;
    } else {
      // Release falls from whatever level was reached, even if the gate closed during the attack.
      level *= releaseCoef;
      if (level < 1e-3) break;
    }
    double s = 0;
    for (int k = 0; k < oscCount; ++k) s += osc[k].Next(hz[k], in.duty);
    double lo = 0, hi = 0;
    if (in.cutoff > 0) {
      low.Step(s, &lo, &hi);
      s = lo;
    }
    if (in.highpass > 0) {
      high.Step(s, &lo, &hi);
      s = hi;
    }
    dst[n] += static_cast<float>(s * level * gain);
  }
}

StereoBuffer RenderScore(const Score& score) {
  const double spt = SecondsPerTick(score);
  const double beat = 60.0 / score.tempo;
  const size_t length = static_cast<size_t>(std::llround(score.lengthTicks * spt * SampleRate));
  StereoBuffer mix;
  mix.left.assign(length, 0.0f);
  mix.right.assign(length, 0.0f);

  for (size_t i = 0; i < score.instruments.size(); ++i) {
    const Instrument& in = score.instruments[i];
    std::vector<float> bus(length, 0.0f);
    // Seeds restart for each instrument and count up by note, so the same score renders the same
    // way each time.
    unsigned seed = 1;
    for (const NoteEvent& note : score.notes) {
      if (note.instrument != static_cast<int>(i)) continue;
      size_t at = static_cast<size_t>(std::llround(note.start * spt * SampleRate));
      RenderNote(in, note.pitch, note.velocity, note.gate * spt, at, seed++, &bus);
    }
    Echo echo;
    int delay = static_cast<int>(std::lround(in.echoBeats * beat * SampleRate));
    if (in.echoMix > 0 && delay > 0) {
      echo.Setup(delay, in.echoFeedback);
      bus.resize(bus.size() + EchoRingSamples(delay, in.echoFeedback), 0.0f);
    }
    // Constant-power pan: the centre gives a gain of 1 on both sides, hard left about 1.41 and 0.
    double angle = (std::clamp(in.pan, -1.0, 1.0) + 1.0) * Pi / 4.0;
    double gl = std::cos(angle) * std::sqrt(2.0), gr = std::sin(angle) * std::sqrt(2.0);
    if (mix.left.size() < bus.size()) {
      mix.left.resize(bus.size(), 0.0f);
      mix.right.resize(bus.size(), 0.0f);
    }
    for (size_t n = 0; n < bus.size(); ++n) {
      double l = bus[n] * gl, r = bus[n] * gr;
      if (echo.Active()) {
        double el = 0, er = 0;
        echo.Step(bus[n], &el, &er);
        l += el * in.echoMix;
        r += er * in.echoMix;
      }
      mix.left[n] += static_cast<float>(l);
      mix.right[n] += static_cast<float>(r);
    }
  }

  if (score.loop && length > 0) {
    // The modulo wraps a tail longer than the loop more than once: with a length of 1000, sample
    // 2300 lands on 300.
    for (size_t n = length; n < mix.left.size(); ++n) {
      mix.left[n % length] += mix.left[n];
      mix.right[n % length] += mix.right[n];
    }
    mix.left.resize(length);
    mix.right.resize(length);
  } else {
    // Drop the silent end of the ring-out.
    size_t end = mix.left.size();
    // Stops at `length`, so rests written at the end of the track survive.
    while (end > length && std::fabs(mix.left[end - 1]) < 1e-5f &&
           std::fabs(mix.right[end - 1]) < 1e-5f)
      --end;
    mix.left.resize(end);
    mix.right.resize(end);
  }
  return mix;
}
