#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/kit.h"
#include "support/test_support.h"

namespace {

// The largest block asked of SDL's allocator while a test counts.
std::size_t LargestAsk = 0;
void* CountingMalloc(std::size_t bytes) {
  LargestAsk = std::max(LargestAsk, bytes);
  return std::malloc(bytes);
}
void* CountingCalloc(std::size_t count, std::size_t size) {
  LargestAsk = std::max(LargestAsk, count * size);
  return std::calloc(count, size);
}
void* CountingRealloc(void* block, std::size_t bytes) {
  LargestAsk = std::max(LargestAsk, bytes);
  return std::realloc(block, bytes);
}

void Put(std::string& b, unsigned v, int width) {
  for (int i = 0; i < width; ++i) b += static_cast<char>((v >> (8 * i)) & 255);
}

// `seconds` of a quiet 8-bit saw, mono unless said otherwise: small files, however long they
// play. `rate` and `channels` are what the header says, not what the samples hold.
std::string Wav(int seconds, unsigned channels = 1, unsigned rate = 8000) {
  const int samples = 8000 * seconds;
  std::string b = "RIFF";
  Put(b, 36 + samples, 4);
  b += "WAVEfmt ";
  for (unsigned v : {16u}) Put(b, v, 4);
  Put(b, 1, 2);
  Put(b, channels, 2);
  Put(b, rate, 4);
  Put(b, rate, 4);
  Put(b, 1, 2);
  Put(b, 8, 2);
  b += "data";
  Put(b, samples, 4);
  for (int i = 0; i < samples; ++i) b += static_cast<char>(128 + (i % 64) / 8);
  return b;
}

// Waits for the mixer, which plays on its own thread, to move a streamed piece on.
double PositionPast(SoundHandle sound, double at) {
  for (int i = 0; i < 500 && KitSoundPosition(sound) <= at; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return KitSoundPosition(sound);
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("sound/long.mp3", Wav(25));
    dir_.Write("sound/other.mp3", Wav(30));
    dir_.Write("sound/short.mp3", Wav(2));
    dir_.Write("sound/broken.mp3", "ID3 and then nothing a decoder can use");
    KitSetOffscreen(true);
    ASSERT_EQ(KitStartup(), 0);
  }
  void TearDown() override { KitShutdown(); }
  ScratchDir dir_;
};

TEST_F(SoundTest, PreparedInTheBackgroundOrNotTheSoundsAreTheSame) {
  KitPrepareSoundFile("sound/short.mp3");
  KitPrepareSoundFile("sound/broken.mp3");
  KitPrepareSoundFile("sound/missing.mp3");
  KitPrepareSoundFile("sound/long.mp3");
  PresentBackBuffer();  // the first frame shown: the background begins
  SoundHandle prepared = LoadSoundFile("sound/short.mp3", 3, -1);
  SoundHandle direct = LoadSoundFile("sound/short.mp3", 3, -1);
  EXPECT_EQ(LoadSoundFile("sound/broken.mp3", 3, -1), -1);
  EXPECT_EQ(LoadSoundFile("sound/missing.mp3", 3, -1), -1);
  std::vector<std::uint8_t> a, b;
  ASSERT_TRUE(KitSoundSamples(prepared, a));
  ASSERT_TRUE(KitSoundSamples(direct, b));
  EXPECT_EQ(a.size(), 2u * 44100 * 4) << "two seconds at the mixer's rate";
  EXPECT_EQ(a, b);
  EXPECT_FALSE(KitSoundIsStreamed(prepared));
  // Asked for and never taken: freed when the kit shuts down.
}

TEST_F(SoundTest, LongPiecesStreamAndKeepTheirPlaceWhenHalted) {
  SoundHandle piece = LoadSoundFile("sound/long.mp3", 3, -1);
  SoundHandle other = LoadSoundFile("sound/other.mp3", 3, -1);
  ASSERT_GT(piece, 0);
  EXPECT_TRUE(KitSoundIsStreamed(piece));
  EXPECT_FALSE(KitSoundIsPlaying(piece));
  EXPECT_EQ(KitSoundPosition(piece), -1.0);

  SetSoundVolume(50, piece);
  StartSound(piece, 3, 1);
  EXPECT_TRUE(KitSoundIsPlaying(piece));
  EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "the piece's own volume";
  double at = PositionPast(piece, 0.1);
  HaltSound(piece);
  EXPECT_FALSE(KitSoundIsPlaying(piece));
  at = KitSoundPosition(piece);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(KitSoundPosition(piece), at) << "halted, it stands still";
  StartSound(piece, 3, 0);
  EXPECT_GT(PositionPast(piece, at), at) << "started without a restart, it goes on";

  // Another piece takes the stream while this one is halted; this one keeps its place.
  HaltSound(piece);
  at = KitSoundPosition(piece);
  SetSoundVolume(255, other);
  StartSound(other, 1, 1);
  EXPECT_TRUE(KitSoundIsPlaying(other));
  EXPECT_FALSE(KitSoundIsPlaying(piece));
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
  EXPECT_EQ(KitSoundPosition(piece), at);
  StartSound(piece, 3, 0);
  EXPECT_FALSE(KitSoundIsPlaying(other));
  EXPECT_NEAR(KitSoundPosition(piece), at, 0.05);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  StartSound(piece, 3, 1);
  EXPECT_LT(KitSoundPosition(piece), at) << "from the top";

  // A piece cut while it played has no place to go on from: it starts again.
  StartSound(other, 1, 1);
  EXPECT_EQ(KitSoundPosition(piece), -1.0);
  StartSound(piece, 3, 0);
  EXPECT_LT(KitSoundPosition(piece), 0.05);
  HaltSound(other);  // not the one streaming: nothing happens
  EXPECT_TRUE(KitSoundIsPlaying(piece));
}

TEST_F(SoundTest, AWaveHeaderTheMixerCannotTakeIsRefusedLikeABrokenFile) {
  // The mixer keeps the channel count in a byte: 256 would be none, and divide by zero in it;
  // its converter overflows on rates far past any in use.
  const struct {
    unsigned channels, rate;
    bool loads;
  } cases[] = {{256, 8000, false}, {22016, 8000, false}, {1, 0, false},    {1, 16274722, false},
               {1, 8000, true},    {2, 8000, true},      {1, 384000, true}};
  for (const auto& c : cases) {
    dir_.Write("sound/odd.mp3", Wav(1, c.channels, c.rate));
    const SoundHandle sound = LoadSoundFile("sound/odd.mp3", 3, -1);
    EXPECT_EQ(sound > 0, c.loads) << c.channels << " channels at " << c.rate;
  }
  // A data chunk that claims four gigabytes and holds a few bytes: the mixer would ask for them
  // all before reading, with its RIFF header or without (the mixer takes a file that starts at
  // "WAVE" too).
  std::string claiming = Wav(1).substr(0, 44);
  claiming.replace(40, 4, "\xfb\x70\xc4\xfe");
  claiming += "\x1c\x80\x80\x80\x80";
  SDL_malloc_func malloc0;
  SDL_calloc_func calloc0;
  SDL_realloc_func realloc0;
  SDL_free_func free0;
  SDL_GetMemoryFunctions(&malloc0, &calloc0, &realloc0, &free0);
  for (const std::string& file : {claiming, claiming.substr(8)}) {
    dir_.Write("sound/claiming.mp3", file);
    LargestAsk = 0;
    SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, std::free);
    const SoundHandle sound = LoadSoundFile("sound/claiming.mp3", 3, -1);
    SDL_SetMemoryFunctions(malloc0, calloc0, realloc0, free0);
    EXPECT_EQ(sound, -1) << file.substr(0, 4);
    EXPECT_LT(LargestAsk, std::size_t{1} << 24) << file.substr(0, 4);
  }
}

}  // namespace
