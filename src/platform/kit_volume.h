// How the kit's volume scale (0..255) maps onto the mixer's (0..128).
#pragma once

// The game hands its option values 0..100 to the kit unchanged, so the kit's 100 is the top of
// the game's scale and plays at the mixer's full 128; values above it stay there. Below 100
// the gain is proportional to the value: the default 30 sits about 10 dB under full, the
// step between a comfortable level and a loud one. 0 is silence.
int KitMixerVolume(int kitVolume);
