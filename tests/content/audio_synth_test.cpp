// The synthesiser of the content build: score reading, note rendering, loop folding,
// sound effects, mastering and the MP3 round trip through the game's decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/dsp.h"
#include "audio/mastering.h"
#include "audio/mp3_encode.h"
#include "audio/render.h"
#include "audio/score.h"
#include "audio/sound_effect.h"
#include "content/audio_decode.h"

namespace {

// Drives the audio code from text to samples and compares the results with values worked out by
// hand. Scores and effects are parsed from short strings, rendered to float samples and measured.
// Mastering and MP3 coding instead start from waves computed in the test, whose level and period
// are known. Pitch is measured by the helper below, which counts steps from below zero to zero or
// above, so over one second the count is the frequency in Hz. It looks back one sample, hence the
// start at from + 1, and stops at the end of the buffer if the range runs past it.
int RisingZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int count = 0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) count += s[i - 1] < 0 && s[i] >= 0;
  return count;
}

TEST(AudioScore, RejectsMistakesWithTheirLine) {
  // A whole note is 1920 ticks, which explains several rows: c4 fills 480 ticks, so a bar line
  // after it falls inside bar 1, and 1920 / 7 leaves a remainder. Nested repeats multiply, so four
  // levels of 256 ask for 2^32 notes and must be refused by count. At tempo 20 a whole note lasts
  // 12 s, and 200 of them make 40 minutes.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"inst a pulse\nv: @a c4 |",
       "line 2: voice v: bar line at bar 1 + 480 ticks is not on a bar"},
      {"inst a pulse\nv: @b c4", "unknown instrument @b"},
      {"inst a pulse\nv: c4", "a note before any @instrument"},
      {"loop yes\ninst a pulse\nv: @a c1\nw: @a c2", "voice w is 960 ticks long, the loop 1920"},
      {"loop yes\ninst a pulse\nv: @a c2", "the loop does not end on a bar"},
      {"inst a pulse colour=3", "unknown parameter colour"},
      {"inst a pulse vol=loud", "vol=loud is not a number"},
      {"inst a hum", "unknown wave hum"},
      {"inst a pulse\nv: @a c7", "note value 7 does not divide a whole note"},
      {"inst a pulse\nv: @a $x", "unknown definition $x"},
      {"inst a pulse\ndef x = c $x\nv: @a $x", "definitions nest too deep"},
      {"inst a pulse\nv: @a [c d", "'[' without ']'"},
      {"inst a pulse\nbeat d 16: k.", "no hit is named 'k'"},
      {"inst a pulse\nv: @a o12 c", "octave out of range"},
      {"tempo fast", "tempo needs one number"},
      {"inst a pulse\n", "the track has no notes"},
      {"melody c d e", "unknown line starting with melody"},
      {"inst a pulse\nv: @a [[[[c]256]256]256]256", "the track is too long"},
      {"tempo 20\ninst a pulse\nv: @a [c1]200", "the track is longer than ten minutes"},
      {"inst a pulse r=1000", "envelope out of range"},
      {"inst a pulse\nv: @a k60 c", "transpose out of range"},
  };
  // The message is searched for as a substring, so a row checks the line number or voice name only
  // where its text spells them out.
  for (const auto& c : cases) {
    Score score;
    std::string error;
    EXPECT_FALSE(ParseScore(c.text, &score, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(AudioScore, ReadsNotesAsWritten) {
  Score score;
  std::string error;
  ASSERT_TRUE(
      ParseScore("tempo 120\n"
                 "inst a pulse\n"
                 "hit k a 36\n"
                 "def V = [c : d]3\n"
                 "v: @a o4 l8 $V {c e g}4 e4.^16 > k2 c q4 v15 c\n"
                 "beat d 16: kK.k\n",
                 &score, &error))
      << error;
  struct Expect {
    std::int64_t start, gate;
    double pitch, velocity;
  };
  // With l8 a note is 240 ticks. The last pass of [c : d]3 stops at the colon, giving c d c d c up
  // to tick 1200. The chord's three notes share one start, and e4.^16 lasts 480 + 240 + 120 = 840.
  // After > and k2, c is 72 + 2 = 74. q4 halves the gate to 120, and v15 is full velocity. The
  // beat's notes follow the voice's, from tick 0 again, with K louder than k.
  const Expect expected[] = {
      {0, 240, 60, 0.8},    {240, 240, 62, 0.8},  {480, 240, 60, 0.8},  {720, 240, 62, 0.8},
      {960, 240, 60, 0.8},  {1200, 480, 60, 0.8}, {1200, 480, 64, 0.8}, {1200, 480, 67, 0.8},
      {1680, 840, 64, 0.8}, {2520, 240, 74, 0.8}, {2760, 120, 74, 1.0}, {0, 120, 36, 0.7},
      {120, 120, 36, 1.0},  {360, 120, 36, 0.7},
  };
  // Must stop the test on a mismatch, because the loop indexes expected by the size of
  // score.notes.
  ASSERT_EQ(score.notes.size(), std::size(expected));
  for (size_t i = 0; i < score.notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(score.notes[i].start, expected[i].start);
    EXPECT_EQ(score.notes[i].gate, expected[i].gate);
    EXPECT_DOUBLE_EQ(score.notes[i].pitch, expected[i].pitch);
    EXPECT_NEAR(score.notes[i].velocity, expected[i].velocity, 1e-9);
  }
  // The last c starts at 2760 and still takes its full 240 ticks, though it sounds for only 120:
  // the gate shortens the sound, not the time.
  EXPECT_EQ(score.lengthTicks, 3000);
  EXPECT_DOUBLE_EQ(SecondsPerTick(score), 0.5 / 480);
}

// Played over and over, a loop must sound exactly like the music written out many times, once
// the first repeats have rung in: what rings past its end (a long release, an echo, for
// longer than the loop itself) comes back at its start.
TEST(AudioRender, LoopIsTheSteadyStateOfTheRepeatedMusic) {
  const std::string head =
      "tempo 150\n"
      "inst lead saw a=0.01 d=0.3 s=0.4 r=0.6 cut=2000 fenv=2,0.1 echo=0.75,0.5,0.5 pan=-0.4\n"
      "inst bass tri r=0.2 vib=6,0.3,0.1 sweep=12,0.02\n";
  // Both voices fill one bar, eight eighths against two halves. At tempo 150 a quarter lasts 0.4
  // s, so the loop is 1.6 s long.
  const std::string body = "v: @lead o5 l8 c e g > c < b g e d |\nw: @bass o3 c2 g2 |\n";
  Score loop, written;
  std::string error;
  ASSERT_TRUE(ParseScore("loop yes\n" + head + body, &loop, &error)) << error;
  std::string six;
  for (int i = 0; i < 6; ++i) six += body;
  ASSERT_TRUE(ParseScore("loop no\n" + head + six, &written, &error)) << error;
  StereoBuffer once = RenderScore(loop);
  StereoBuffer repeated = RenderScore(written);
  size_t n =
      static_cast<size_t>(std::llround(loop.lengthTicks * SecondsPerTick(loop) * SampleRate));
  ASSERT_EQ(once.Frames(), n);
  // The comparison reads frames 4n to 5n - 1 of the written-out music, so a shorter buffer would
  // be read past its end.
  ASSERT_GE(repeated.Frames(), 6 * n);
  double worst = 0, peak = 0;
  for (size_t i = 0; i < n; ++i) {
    // Copy 4, counted from 0, has four repeats before it to build up the tails, and one after it,
    // so the ending of the music stays out of the comparison.
    worst = std::max(worst, double(std::fabs(once.left[i] - repeated.left[4 * n + i])));
    worst = std::max(worst, double(std::fabs(once.right[i] - repeated.right[4 * n + i])));
    peak = std::max(peak, double(std::fabs(once.left[i])));
  }
  // Shows that there is real sound to compare, since the tolerance below is a fraction of this
  // peak.
  EXPECT_GT(peak, 0.05);
  EXPECT_LT(worst, 1e-4 * peak);
}

TEST(AudioRender, OscillatorsKeepTheirPitch) {
  for (Wave wave : {Wave::Pulse, Wave::Saw, Wave::Triangle, Wave::Sine}) {
    for (double duty : {0.5, 0.125}) {
      Oscillator osc;
      osc.wave = wave;
      // One second of samples, so the number of crossings equals the frequency. The tolerance of 1
      // covers a cycle cut by either end.
      std::vector<float> s(SampleRate);
      for (float& x : s) x = static_cast<float>(osc.Next(440.0, duty));
      // Centre the wave (a narrow pulse or a saw has its crossings off the midpoint).
      double mean = 0;
      for (float x : s) mean += x / s.size();
      for (float& x : s) x -= static_cast<float>(mean);
      EXPECT_NEAR(RisingZeroCrossings(s, 0, s.size()), 440, 1)
          << "wave " << static_cast<int>(wave) << " duty " << duty;
      // A plain pulse between -1 and 1 with duty 0.125 would average 0.125 - 0.875 = -0.75, so
      // this holds only if the oscillator takes the offset out itself.
      EXPECT_LT(std::fabs(mean), 0.05);
    }
  }
}

TEST(AudioEffect, RejectsMistakes) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"layer pulse", "line 1: expected a section [name] first"},
      {"[se00]\nlayer hum", "line 2: layer needs a wave"},
      {"[se00]\nlayer pulse pitch=3", "unknown parameter pitch"},
      {"[se00]\nlayer pulse freq=0>100", "out of range"},
      {"[se00]\nlayer pulse delay=1e9", "out of range"},
      {"[se00]\nlayer pulse repeat=64,1e9", "out of range"},
      {"[se00]\nlayer pulse\n[se00]\nlayer pulse", "effect se00 defined twice"},
      {"[se00]\nlevel -3", "effect se00 has no layers"},
      {"[se00]\nlayer pulse\nvolume 3", "unknown line starting with volume"},
  };
  // As with the scores, parsing must both fail and name the cause; a bare false is not enough.
  for (const auto& c : cases) {
    std::vector<SoundEffect> effects;
    std::string error;
    EXPECT_FALSE(ParseEffects(c.text, &effects, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(AudioEffect, LayersFollowTheirParameters) {
  std::vector<SoundEffect> effects;
  std::string error;
  ASSERT_TRUE(
      ParseEffects("[se16] level up  # a rising arpeggio\n"
                   "level -2\n"
                   "layer sine freq=220 len=0.4 hold=0.35 steps=0,12 step=0.2 vol=0.5\n"
                   "layer noise freq=8000 len=0.05 delay=0.5 repeat=3,0.1,0.5\n",
                   &effects, &error))
      << error;
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].name, "se16");
  // The text after the section name is the description, without the # comment or the blanks before
  // it.
  EXPECT_EQ(effects[0].description, "level up");
  EXPECT_DOUBLE_EQ(effects[0].levelDb, -2);
  std::vector<float> s = RenderEffect(effects[0]);
  // The last repeat of the noise ends at 0.5 + 2 x 0.1 + 0.05 s.
  EXPECT_NEAR(s.size() / double(SampleRate), 0.75, 0.002);
  // Each step lasts 0.2 s, so the first fifth of a second holds 220 x 0.2 = 44 cycles and the
  // next, 12 semitones higher, 440 x 0.2 = 88. Both windows end by 0.4 s, before the noise enters
  // at 0.5 s and would add crossings of its own.
  EXPECT_NEAR(RisingZeroCrossings(s, 0, SampleRate / 5), 44, 1);                   // 220 Hz
  EXPECT_NEAR(RisingZeroCrossings(s, SampleRate / 5, 2 * SampleRate / 5), 88, 1);  // an octave up
  // The sound has to fade to almost nothing by its last sample, or it would end in a click.
  EXPECT_LT(std::fabs(s.back()), 1e-3);
}

TEST(AudioMastering, ReachesTheLoudnessAndKeepsUnderTheCeiling) {
  std::vector<float> quiet(SampleRate), loud(SampleRate);
  for (int i = 0; i < SampleRate; ++i) {
    quiet[i] = static_cast<float>(0.01 * std::sin(2 * Pi * 300 * i / SampleRate));
    loud[i] = (i / 40) % 2 ? 0.9f : -0.9f;  // a square wave is all peak
  }
  // A sine's power is half its peak squared: -3 dB at full scale.
  EXPECT_NEAR(GatedLoudnessDb(quiet, 1, 0.4), -43.0, 0.05);
  // From -43 to -20 dB takes about 23 dB of gain, which lifts the peak from 0.01 to about 0.14.
  // That is far below the 0.89 ceiling, so the target can be met exactly.
  std::vector<std::int16_t> raised = Master(quiet, 1, -20.0, 0.4, 0.89);
  std::vector<float> back(raised.begin(), raised.end());
  // Undoes the 16-bit scaling, so that the loudness is measured on the same scale as the input.
  for (float& x : back) x /= 32767.0f;
  EXPECT_NEAR(GatedLoudnessDb(back, 1, 0.4), -20.0, 0.05);
  // Asking for more than the ceiling allows bends the peaks rather than clipping them.
  std::vector<std::int16_t> limited = Master(loud, 1, 0.0, 0.4, 0.89);
  int peak = 0;
  for (std::int16_t x : limited) peak = std::max(peak, std::abs(int(x)));
  // 0.89 x 32767 is 29162.6; the extra 1 allows for rounding up to 29163.
  EXPECT_LE(peak, int(0.89 * 32767) + 1);
  // The lower bound rules out meeting the ceiling by merely turning the whole sound down too far.
  EXPECT_GT(peak, int(0.8 * 32767));
  // Silence stays silence.
  std::vector<std::int16_t> silent = Master(std::vector<float>(1000, 0.0f), 1, -10, 0.05, 0.89);
  // Silence has no finite level in dB, so a gain worked out from it must not turn zeros into noise
  // or invalid values.
  for (std::int16_t x : silent) ASSERT_EQ(x, 0);
}

// The decoder drops the encoder's delay and padding by the info frame: what comes out is the
// very samples that went in. Coded as a loop, the end runs on into the start with no bend
// sharper than the sound's own.
TEST(AudioMp3, RoundTripThroughTheGamesDecoderIsSampleExact) {
  for (int channels : {1, 2}) {
    for (bool loop : {false, true}) {
      SCOPED_TRACE(testing::Message() << channels << " channel(s), loop " << loop);
      // 0.75 s holding whole cycles of 220 Hz and 1480 Hz: a seamless loop.
      const int frames = SampleRate * 3 / 4;
      std::vector<std::int16_t> pcm(frames * channels);
      for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
          double t = double(i) / SampleRate;
          // The 220 Hz tone is one radian further on in the second channel, so swapped or merged
          // channels would show up as error. The two amplitudes add up to at most 13000, well
          // inside 16 bits.
          pcm[i * channels + c] = static_cast<std::int16_t>(9000 * std::sin(2 * Pi * 220 * t + c) +
                                                            4000 * std::sin(2 * Pi * 1480 * t));
        }
      }
      std::vector<unsigned char> mp3;
      std::string error;
      ASSERT_TRUE(EncodeMp3(pcm, channels, channels == 2 ? 160 : 96, loop, &mp3, &error)) << error;
      DecodedSound decoded;
      ASSERT_TRUE(DecodeSound(mp3, &decoded)) << Mix_GetError();
      // Has to hold before the comparison, which indexes both buffers by the same frame numbers.
      ASSERT_EQ(decoded.Frames(), size_t(frames));
      // Lined up sample for sample: shifted by one either way, it matches clearly worse.
      auto snrAtShift = [&](int shift) {
        double error2 = 0, signal2 = 0;
        // Two frames are left out at each end so that i + shift stays inside pcm for shifts of -1
        // and 1.
        for (int i = 2; i < frames - 2; ++i) {
          for (int c = 0; c < 2; ++c) {
            // The decoder's output is read as two channels even for a mono source, so both are
            // then compared with the single source channel.
            double want = pcm[(i + shift) * channels + (channels == 2 ? c : 0)];
            double got = decoded.samples[i * 2 + c];
            error2 += (got - want) * (got - want);
            signal2 += want * want;
          }
        }
        return 10 * std::log10(signal2 / error2);
      };
      // 24 dB means that the error has less than about 1/250 of the signal's power. MP3 is lossy,
      // so equality cannot be asked for.
      EXPECT_GT(snrAtShift(0), 24.0);
      // 3 dB is a factor of two: one frame off, the error power must be at least about double.
      EXPECT_GT(snrAtShift(0), snrAtShift(1) + 3.0);
      EXPECT_GT(snrAtShift(0), snrAtShift(-1) + 3.0);
      if (loop) {
        double worstBend = 0;
        // Frame 0, the seam, is left out of the yardstick; otherwise a kink there would raise the
        // very limit it is held to below.
        for (int i = 1; i < frames; ++i) {
          for (int c = 0; c < 2; ++c) worstBend = std::max(worstBend, Bend(decoded, i, c));
        }
        for (int c = 0; c < 2; ++c) EXPECT_LE(Bend(decoded, 0, c), worstBend);
      }
    }
  }
}

}  // namespace
