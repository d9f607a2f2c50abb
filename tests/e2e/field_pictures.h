// What a screenshot of a field in play must show, read against the runner's state summary of
// the same frame: the area's background picture wherever nothing stands in front of it once the
// field is lit, and none of it before; and the heroine's hair at her box, in its own green or,
// while she has no spheres left, in the red pulse of that frame. In the frames of her blinking
// in which she is half faded her colours are not looked at: a shot of the next frame shows her
// whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/runner_driver.h"
#include "e2e/scripted_run.h"

namespace e2e {

// Her hair's green, the largest patch of one colour in her picture.
constexpr std::uint32_t HeroineHair = 0x34C27A;

// The hair as the frame draws it: with no spheres left she is tinted (255, c, c), c rising by 4
// a frame from 0 to 252 and starting again.
inline std::uint32_t HairAsDrawn(const State& state) {
  const std::string she = state.Actor(0);
  if (Field(she, "SphereCount") > 0) return HeroineHair;
  // The summary is written after the frame has counted itself.
  const int c = (static_cast<int>(state.Value("frameCounter")) - 1) % 64 * 4;
  const std::uint32_t g = ((HeroineHair >> 8) & 0xFF) * c / 255;
  const std::uint32_t b = (HeroineHair & 0xFF) * c / 255;
  return (HeroineHair & 0xFF0000) | (g << 8) | b;
}

// Whether she is half faded in that frame: every other frame while she blinks after a hit.
inline bool HeroineFaded(const State& state) {
  const std::string she = state.Actor(0);
  return Field(she, "Invincible") == 1 && static_cast<int>(Field(she, "BlinkTimer")) % 2 == 1;
}

inline bool SameColour(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1)
      return false;
  }
  return true;
}

// Pixels of her hair around her box (her picture stands on the box, centred across it, and is
// wider and taller than it).
inline int HairPixels(const Screenshot& shot, const State& state) {
  const std::string she = state.Actor(0);
  const int left = static_cast<int>(Field(she, "Left"));
  const int top = static_cast<int>(Field(she, "Top"));
  const std::uint32_t hair = HairAsDrawn(state);
  int n = 0;
  for (int y = top - 24; y < top + 48; ++y) {
    for (int x = left - 24; x < left + 46; ++x) n += SameColour(shot.At(x, y), hair);
  }
  return n;
}

// The share of the screen that shows the background picture as it is.
inline double BackgroundShare(const Screenshot& shot, const Screenshot& background) {
  if (shot.width != background.width || shot.height != background.height) return 0.0;
  size_t same = 0;
  for (size_t i = 0; i < shot.pixels.size(); ++i) same += shot.pixels[i] == background.pixels[i];
  return static_cast<double>(same) / static_cast<double>(shot.pixels.size());
}

// Checks the screenshot `png` of field `area` against the summary of its frame; `seen` is set
// when her colours could be looked at (she was not half faded).
inline ::testing::AssertionResult ShowsTheField(const std::filesystem::path& png,
                                                const State& state, int area, bool* seen) {
  const Screenshot shot = ReadScreenshot(png);
  if (shot.pixels.empty()) return ::testing::AssertionFailure() << "no picture in " << png;
  const Screenshot background = ReadScreenshot(std::filesystem::path(DataDir()) / "img" / "bg" /
                                               ("EreaBG" + std::to_string(area) + ".png"));
  if (background.pixels.empty()) {
    return ::testing::AssertionFailure() << "no background picture of area " << area;
  }
  if (state.Value("scene") != 3 || Field(state.Actor(0), "Kind") != 1) {
    return ::testing::AssertionFailure() << png << ": she is not in play";
  }
  // Blocks, actors and the head-up display cover part of it; most of the screen is sky.
  const double share = BackgroundShare(shot, background);
  if (state.Value("stageLit") == 1 && share < 0.3) {
    return ::testing::AssertionFailure()
           << png << ": the field is lit but " << share << " of it shows its background";
  }
  if (state.Value("stageLit") == 0 && share > 0.01) {
    return ::testing::AssertionFailure()
           << png << ": the field is dark but " << share << " of it shows its background";
  }
  *seen = !HeroineFaded(state);
  const int hair = HairPixels(shot, state);
  if (*seen && hair < 100) {
    return ::testing::AssertionFailure() << png << ": " << hair << " pixels of her hair at her box";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
