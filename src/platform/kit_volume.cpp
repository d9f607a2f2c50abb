/*
 * Clamps a volume at both ends and scales linearly between, rounding to nearest: 30 gives 3890 /
 * 100 = 38.
 */
#include "platform/kit_volume.h"

namespace {

constexpr int GameVolumeTop = 100;  // the game's loudest option value
constexpr int MixerFull = 128;

}  // namespace

int KitMixerVolume(int kitVolume) {
  if (kitVolume <= 0) return 0;
  if (kitVolume >= GameVolumeTop) return MixerFull;
  return (kitVolume * MixerFull + GameVolumeTop / 2) / GameVolumeTop;
}
