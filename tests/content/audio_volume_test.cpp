// The volume curve from the game's option values to the mixer.
#include <gtest/gtest.h>

#include "platform/kit_volume.h"

namespace {

TEST(AudioVolume, OptionValuesReachTheMixerInProportionUpToFull) {
  const struct {
    int kit, mixer;
  } cases[] = {{-5, 0},   {0, 0},     {1, 1},     {30, 38},   {50, 64},
               {99, 127}, {100, 128}, {255, 128}, {1000, 128}};
  for (const auto& c : cases) EXPECT_EQ(KitMixerVolume(c.kit), c.mixer) << c.kit;
  // Every step of the option slider is heard: the mixer value never stands still or falls.
  for (int v = 1; v <= 100; ++v) EXPECT_GT(KitMixerVolume(v), KitMixerVolume(v - 1)) << v;
}

}  // namespace
