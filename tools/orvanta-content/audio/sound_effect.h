// Sound effects from compact parameter sets: each effect is a few layers, each layer one
// oscillator with a pitch glide, an arpeggio, a duty and filter sweep and a simple envelope.
// The format is described in content/music/README.md.
#pragma once

#include <string>
#include <vector>

#include "audio/dsp.h"

struct EffectLayer {
  Wave wave = Wave::Pulse;
  double freqFrom = 440, freqTo = 440;  // Hz; for noise, the clock of the random steps
  bool linearGlide = false;
  double delay = 0, length = 0.1;              // seconds
  double attack = 0.002, hold = 0, curve = 2;  // after the hold the level falls as (1-u)^curve
  double dutyFrom = 0.5, dutyTo = 0.5;
  double vibRate = 0, vibDepth = 0;  // Hz, semitones
  std::vector<double> steps;         // arpeggio, semitones
  double stepTime = 0.05;
  int repeats = 1;
  double repeatTime = 0.1, repeatDecay = 0.6;
  double cutFrom = 0, cutTo = 0, resonance = 0, highpass = 0;
  double volume = 0.8;
};

struct SoundEffect {
  std::string name;  // se00 .. se31, or logo
  std::string description;
  std::vector<EffectLayer> layers;
  double levelDb = 0;  // trim against the common effect loudness
  double echoTime = 0, echoFeedback = 0, echoMix = 0;
};

// False with "line N: ..." in `error` on a mistake.
bool ParseEffects(const std::string& text, std::vector<SoundEffect>* effects, std::string* error);

// Mono samples at 44.1 kHz, ending in silence.
std::vector<float> RenderEffect(const SoundEffect& effect);
