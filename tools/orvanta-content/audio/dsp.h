// The building blocks of the synthesiser: oscillators, filters and the echo, sample by sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

enum class Wave { Pulse, Saw, Triangle, Sine, Noise };

// Parses "pulse", "saw", "tri", "sine" or "noise"; false for anything else.
bool ParseWave(const char* name, Wave* wave);

double NoteToHz(double note);  // note 69 = A 440 Hz, 60 = middle C
double DbToGain(double db);

// One oscillator. Pulse and saw are band-limited (polyBLEP) so high notes do not fizz with
// aliasing; noise is a sample-and-hold random value clocked at the oscillator's frequency,
// which gives it a pitch the way an old sound chip's noise channel has one.
struct Oscillator {
  Wave wave = Wave::Pulse;
  double phase = 0;
  std::uint32_t seed = 1;
  double held = 0;
  bool primed = false;

  double Next(double hz, double duty);
};

// A state-variable filter in its zero-delay form: stable at any cutoff, swept freely.
struct Svf {
  double ic1 = 0, ic2 = 0;
  double g = 0, k = 2, a1 = 0, a2 = 0, a3 = 0;

  void Tune(double hz, double resonance);  // resonance 0..0.95
  void Step(double x, double* low, double* high);
};

// Ping-pong echo: each repeat crosses to the other side, `feedback` quieter than the last.
struct Echo {
  std::vector<float> left, right;
  size_t pos = 0;
  double feedback = 0;

  void Setup(int delaySamples, double fb);
  void Step(double in, double* outLeft, double* outRight);
  bool Active() const { return !left.empty(); }
};

// Samples the echo needs to fall below -60 dB.
int EchoRingSamples(int delaySamples, double feedback);
