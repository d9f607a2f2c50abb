#include "data/asset_catalogue.h"

SoundHandle BgmSounds[BgmSlots];
SoundHandle SeSounds[SeSlots];
ImageHandle EreaBackgrounds[5] = {-1, -1, -1, -1, -1};

void LoadAllImages() {}
void LoadAllSounds() {}
void StopAllMusic() {}
