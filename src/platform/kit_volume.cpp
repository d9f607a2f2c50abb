#include "platform/kit_volume.h"

int KitMixerVolume(int kitVolume) {
  if (kitVolume <= 0) return 0;
  if (kitVolume >= 255) return 128;
  return (kitVolume * 128 + 127) / 255;
}
