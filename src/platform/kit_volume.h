// How the kit's volume scale (0..255) maps onto the mixer's (0..128).
#pragma once

int KitMixerVolume(int kitVolume);
