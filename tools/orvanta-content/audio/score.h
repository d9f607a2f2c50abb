// A track written as text: tempo, instruments and voices of notes in a music-macro language.
// The format is described in content/music/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/dsp.h"

constexpr int TicksPerWhole = 1920;  // a quarter note is 480 ticks

struct Instrument {
  std::string name;
  Wave wave = Wave::Pulse;
  double volume = 0.5;
  double pan = 0;                                                     // -1 left .. 1 right
  double duty = 0.5;                                                  // pulse only
  double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.08;  // seconds, level
  double vibRate = 0, vibDepth = 0, vibDelay = 0;                     // Hz, semitones, seconds
  double sweep = 0, sweepTime = 0.05;      // the pitch starts `sweep` semitones off and glides home
  double detune = 0;                       // cents between two oscillators; 0 = one oscillator
  double cutoff = 0, resonance = 0;        // low-pass; cutoff 0 = open
  double filterEnv = 0, filterTime = 0.1;  // octaves the cutoff starts above, and how fast it falls
  double highpass = 0;
  double echoBeats = 0, echoFeedback = 0, echoMix = 0;
};

struct NoteEvent {
  std::int64_t start = 0;  // ticks
  std::int64_t gate = 0;   // ticks the key is held
  double pitch = 60;       // 60 = middle C; fractional pitches are allowed
  double velocity = 1;     // 0..1
  int instrument = 0;
};

struct Score {
  std::string title;
  double tempo = 120;  // quarter notes per minute
  int barTicks = TicksPerWhole;
  bool loop = false;
  double gainDb = 0;
  std::vector<Instrument> instruments;
  std::vector<NoteEvent> notes;
  std::int64_t lengthTicks = 0;
};

// False with "line N: ..." in `error` on any mistake, including a bar line ('|') that does
// not fall on a bar and, in a looping track, voices of different lengths.
bool ParseScore(const std::string& text, Score* score, std::string* error);

double SecondsPerTick(const Score& score);
