// The music and sound effects of our content pack, built from content/ and checked the way
// the game hears them: decoded by the kit's mixer, loaded through the game's own loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_build.h"
#include "audio/score.h"
#include "content/audio_decode.h"
#include "data/asset_catalogue.h"
#include "platform/kit.h"
#include "support/test_support.h"

namespace {

constexpr double Rate = 44100.0;

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Mean power of the loudest stretches, in dB of full scale (50 ms blocks, quiet ones ignored).
double LoudnessDb(const DecodedSound& d, size_t from, size_t to) {
  const size_t block = std::min<size_t>(2205, to - from);
  std::vector<double> powers;
  for (size_t at = from; block > 0 && at + block <= to; at += block) {
    double sum = 0;
    for (size_t i = at * 2; i < (at + block) * 2; ++i) sum += double(d.samples[i]) * d.samples[i];
    powers.push_back(sum / (block * 2) / (32768.0 * 32768.0));
  }
  double all = 0;
  for (double p : powers) all += p / powers.size();
  double sum = 0;
  int count = 0;
  for (double p : powers) {
    if (p > all * 0.1) {
      sum += p;
      ++count;
    }
  }
  return count ? 10 * std::log10(sum / count) : -200;
}

int Peak(const DecodedSound& d, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from * 2; i < to * 2 && i < d.samples.size(); ++i)
    peak = std::max(peak, std::abs(int(d.samples[i])));
  return peak;
}

TEST(AudioFiles, ThePackSoundsRightAndLoadsInTheGame) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(BuildAudio(ORVANTA_CONTENT_DIR, dir.Path(), &error)) << error;

  std::vector<double> musicLoudness;
  for (int slot = 0; slot < 16; ++slot) {
    char name[32];
    std::snprintf(name, sizeof name, "bgm%02d", slot);
    SCOPED_TRACE(name);
    Score score;
    ASSERT_TRUE(ParseScore(ReadText(std::string(ORVANTA_CONTENT_DIR "/music/") + name + ".txt"),
                           &score, &error))
        << error;
    DecodedSound d;
    ASSERT_TRUE(DecodeSound(ReadBytes(dir.Path() + "/sound/" + name + ".mp3"), &d));
    const size_t written =
        static_cast<size_t>(std::llround(score.lengthTicks * SecondsPerTick(score) * Rate));
    const double seconds = d.Frames() / Rate;
    double loudness = LoudnessDb(d, 0, d.Frames());
    EXPECT_GT(loudness, -25.0) << "too quiet";
    EXPECT_LT(Peak(d, 0, d.Frames()), 32767) << "clipped";
    musicLoudness.push_back(loudness);
    if (score.loop) {
      // Exactly one loop: neither the coder's delay nor its padding reached the game.
      EXPECT_EQ(d.Frames(), written);
      EXPECT_GE(seconds, 30.0);
      EXPECT_LE(seconds, 70.0);
      // The end runs on into the start: the join bends no more sharply than the music around
      // it, and neither side of it falls silent. (The coder's own error differs slightly
      // between the two ends, a step far under hearing, hence the small floor; a loop cut
      // by the coder's delay or padding bends by thousands.)
      for (int c = 0; c < 2; ++c) {
        double nearby = 0;
        for (size_t i = 1; i < 4096; ++i) {
          nearby = std::max({nearby, Bend(d, i, c), Bend(d, d.Frames() - i, c)});
        }
        EXPECT_LE(Bend(d, 0, c), std::max(nearby, 256.0)) << "channel " << c;
      }
      EXPECT_GT(LoudnessDb(d, 0, 4410), loudness - 30);
      EXPECT_GT(LoudnessDb(d, d.Frames() - 4410, d.Frames()), loudness - 30);
    } else {
      EXPECT_GE(d.Frames(), written);  // rings out after its last bar
      EXPECT_LT(Peak(d, d.Frames() - 100, d.Frames()), 100) << "ends in silence";
    }
  }
  // The demo that slot 8 accompanies lasts 2310 frames of at least 16 ms.
  DecodedSound beginning, confirmed, spare;
  ASSERT_TRUE(DecodeSound(ReadBytes(dir.Path() + "/sound/bgm08.mp3"), &beginning));
  EXPECT_GE(beginning.Frames() / Rate, 2310 * 0.016);
  // The area-confirmed jingle is over before the stage starts 251 frames later.
  ASSERT_TRUE(DecodeSound(ReadBytes(dir.Path() + "/sound/bgm10.mp3"), &confirmed));
  size_t stageStart = static_cast<size_t>(251 * 0.016 * Rate);
  ASSERT_GT(confirmed.Frames(), stageStart);
  EXPECT_LT(Peak(confirmed, stageStart, confirmed.Frames()), Peak(confirmed, 0, stageStart) / 30);
  // The two slots that are never played stay short.
  for (const char* name : {"bgm14", "bgm15"}) {
    ASSERT_TRUE(DecodeSound(ReadBytes(dir.Path() + "/sound/" + name + ".mp3"), &spare));
    EXPECT_LT(spare.Frames() / Rate, 6.0) << name;
  }

  std::sort(musicLoudness.begin(), musicLoudness.end());
  double typicalMusic = musicLoudness[musicLoudness.size() / 2];
  std::vector<double> playedEffects;
  for (int n = 0; n <= 32; ++n) {
    std::string path =
        n < 32 ? dir.Path() + "/sound/se" + (n < 10 ? "0" : "") + std::to_string(n) + ".mp3"
               : dir.Path() + "/img/title/CPLG/Sound.mp3";
    SCOPED_TRACE(path);
    DecodedSound d;
    ASSERT_TRUE(DecodeSound(ReadBytes(path), &d));
    const double seconds = d.Frames() / Rate;
    EXPECT_GT(seconds, 0.015);
    // The beam's charge and fire each last 160 frames; the key holds the world for 240.
    EXPECT_LT(seconds, n == 12 || n == 13 ? 160 * 0.017 + 0.3 : n == 15 ? 240 * 0.016 : 1.6);
    EXPECT_GT(LoudnessDb(d, 0, d.Frames()), -25.0) << "too quiet";
    EXPECT_LT(Peak(d, 0, d.Frames()), 32767) << "clipped";
    EXPECT_LT(Peak(d, d.Frames() - 50, d.Frames()), 200) << "ends in silence";
    if (n <= 16) playedEffects.push_back(LoudnessDb(d, 0, d.Frames()));
    if (n == 32) {
      // The logo sound restarts every sixth frame: by then it has mostly died away.
      size_t restart = static_cast<size_t>(6 * 0.016 * Rate);
      EXPECT_LT(Peak(d, restart, d.Frames()), Peak(d, 0, restart) / 3);
    }
  }
  std::sort(playedEffects.begin(), playedEffects.end());
  EXPECT_GT(playedEffects[playedEffects.size() / 2], typicalMusic + 5.0)
      << "effects must sit over the music";

  // Same sources, same bytes: files made again one by one match the pack built in parallel.
  for (std::string name : {"sound/bgm13.mp3", "sound/bgm10.mp3", "sound/se04.mp3", "sound/se21.mp3",
                           "img/title/CPLG/Sound.mp3"}) {
    std::vector<unsigned char> again;
    ASSERT_TRUE(MakeAudioFile(ORVANTA_CONTENT_DIR, name, &again, &error)) << error;
    EXPECT_EQ(again, ReadBytes(dir.Path() + "/" + name)) << name;
  }

  // The game's own loader takes every file: no handle is a failed load.
  KitSetOffscreen(true);
  ASSERT_EQ(KitStartup(), 0);
  LoadAllSounds();
  std::vector<int> handles;
  for (int n = 0; n < 16; ++n) handles.push_back(BgmSounds[n]);
  for (int n = 0; n < 32; ++n) handles.push_back(SeSounds[n]);
  KitShutdown();
  for (size_t i = 0; i < handles.size(); ++i) EXPECT_GE(handles[i], 0) << "sound " << i;
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::unique(handles.begin(), handles.end()), handles.end());
}

// MPEG-1 layer III bit rates by the header's index.
int FrameKbps(const std::vector<unsigned char>& mp3, size_t at) {
  static const int rates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                112, 128, 160, 192, 224, 256, 320, 0};
  return at + 2 < mp3.size() ? rates[mp3[at + 2] >> 4] : 0;
}

TEST(AudioFiles, MusicAtALowerBitRateKeepsItsLength) {
  EXPECT_TRUE(IsMusicKbps(96));
  EXPECT_FALSE(IsMusicKbps(100));
  EXPECT_FALSE(IsMusicKbps(0));
  std::string error;
  std::vector<unsigned char> full, light;
  ASSERT_TRUE(MakeAudioFile(ORVANTA_CONTENT_DIR, "sound/bgm10.mp3", &full, &error)) << error;
  ASSERT_TRUE(MakeAudioFile(ORVANTA_CONTENT_DIR, "sound/bgm10.mp3", &light, &error, 96)) << error;
  // The first frame carries the coder's tag; the music starts in the second.
  size_t second = 144 * 96000 / 44100;
  EXPECT_EQ(FrameKbps(light, second), 96);
  EXPECT_LT(light.size(), full.size() * 96 / 160 + 4096);
  // The loop point is a sample count: the lighter file decodes to exactly as many samples.
  DecodedSound a, b;
  ASSERT_TRUE(DecodeSound(full, &a));
  ASSERT_TRUE(DecodeSound(light, &b));
  EXPECT_EQ(a.Frames(), b.Frames());
}

}  // namespace
