#include <string>
#include <vector>

#include "audio/render.h"
#include "audio/score.h"
#include "audio/sound_effect.h"
#include "fuzz_entries.h"

namespace {

constexpr double ShortScoreSeconds = 4.0;

}  // namespace

int FuzzScoreSource(const std::uint8_t* data, std::size_t size) {
  Score score;
  std::string error;
  if (!ParseScore(std::string(reinterpret_cast<const char*>(data), size), &score, &error)) {
    return 0;
  }
  // Rendered when it lasts a few seconds at most: a whole piece takes seconds of its own, and the
  // fuzzer wants many runs. Every note, instrument and effect of a short one is played.
  if (static_cast<double>(score.lengthTicks) * SecondsPerTick(score) <= ShortScoreSeconds) {
    RenderScore(score);
  }
  return 0;
}

int FuzzEffectSource(const std::uint8_t* data, std::size_t size) {
  std::vector<SoundEffect> effects;
  std::string error;
  if (!ParseEffects(std::string(reinterpret_cast<const char*>(data), size), &effects, &error)) {
    return 0;
  }
  for (const SoundEffect& effect : effects) RenderEffect(effect);
  return 0;
}
