/*
 * Generates and filters sound one sample at a time. Oscillator, Svf and Echo each carry their
 * state from call to call, so every voice or channel needs its own instance, stepped once per
 * sample in order. Svf needs Tune and Echo needs Setup before the first Step.
 */
#include "audio/dsp.h"

#include <cmath>
#include <cstring>

bool ParseWave(const char* name, Wave* wave) {
  static const struct {
    const char* name;
    Wave wave;
  } names[] = {{"pulse", Wave::Pulse},
               {"saw", Wave::Saw},
               {"tri", Wave::Triangle},
               {"sine", Wave::Sine},
               {"noise", Wave::Noise}};
  for (const auto& n : names) {
    if (std::strcmp(n.name, name) == 0) {
      *wave = n.wave;
      return true;
    }
  }
  return false;
}

double NoteToHz(double note) {
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}
double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}

namespace {

// The correction that rounds off a step of the waveform at phase t (dt = phase step).
double PolyBlep(double t, double dt) {
  // Just after the wrap t = 0 gives -1, and just before it the other branch nears +1, so both
  // sides of a rising step from -1 to 1 meet at 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double NextRandom(std::uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  return static_cast<double>(*seed >> 8) / 8388608.0 - 1.0;
}

}  // namespace

double Oscillator::Next(double hz, double duty) {
  double step = hz / SampleRate;
  double dt = step > 0.5 ? 0.5 : step;
  double out = 0;
  switch (wave) {
    case Wave::Pulse: {
      // Phase measured from the falling edge: at phase = duty it wraps to 0, so the same
      // correction, subtracted, rounds that edge.
      double second = phase + 1.0 - duty;
      second -= std::floor(second);
      out = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(second, dt);
      // Keeps a narrow pulse centred on zero, so changing the duty does not thump.
      out -= 2.0 * duty - 1.0;
      break;
    }
    case Wave::Saw:
      out = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
      break;
    case Wave::Triangle:
      out = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
      break;
    case Wave::Sine:
      out = std::sin(2.0 * Pi * phase);
      break;
    case Wave::Noise:
      if (!primed) {
        held = NextRandom(&seed);
        primed = true;
      }
      out = held;
      break;
  }
  // Noise keeps the unclamped step, so its clock may run faster than half the sample rate; the
  // floor below copes with steps over 1.
  if (wave != Wave::Noise) step = dt;
  phase += step;
  if (phase >= 1.0) {
    phase -= std::floor(phase);
    if (wave == Wave::Noise) held = NextRandom(&seed);
  }
  return out;
}

void Svf::Tune(double hz, double resonance) {
  double limit = SampleRate * 0.45;
  if (hz > limit) hz = limit;
  if (hz < 10.0) hz = 10.0;
  g = std::tan(Pi * hz / SampleRate);
  // Damping falls as resonance rises: 0 gives 2, 0.95 gives 0.1.
  k = 2.0 - 2.0 * resonance;
  a1 = 1.0 / (1.0 + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

void Svf::Step(double x, double* low, double* high) {
  double v3 = x - ic2;
  double v1 = a1 * ic1 + a2 * v3;
  double v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2.0 * v1 - ic1;
  ic2 = 2.0 * v2 - ic2;
  *low = v2;
  *high = x - k * v1 - v2;
}

void Echo::Setup(int delaySamples, double fb) {
  if (delaySamples < 1) delaySamples = 1;
  left.assign(delaySamples, 0.0f);
  right.assign(delaySamples, 0.0f);
  pos = 0;
  feedback = fb;
}

void Echo::Step(double in, double* outLeft, double* outRight) {
  double l = left[pos];
  double r = right[pos];
  // Input enters only the left line and each line feeds the other, which makes the repeats
  // alternate sides.
  left[pos] = static_cast<float>(in + feedback * r);
  right[pos] = static_cast<float>(feedback * l);
  pos = pos + 1 == left.size() ? 0 : pos + 1;
  *outLeft = l;
  *outRight = r;
}

int EchoRingSamples(int delaySamples, double feedback) {
  if (feedback <= 0.0) return delaySamples * 2;
  // The cap keeps the logarithm away from 0, where the division would blow up. A feedback of 0.5
  // needs about 10 repeats, so 12 delays with the 2 spare.
  if (feedback > 0.9) feedback = 0.9;
  double repeats = std::log(0.001) / std::log(feedback);
  return static_cast<int>((repeats + 2.0) * delaySamples);
}
