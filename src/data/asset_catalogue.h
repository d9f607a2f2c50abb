// Every image and sound of the game, loaded up front into fixed tables of handles.
#pragma once

#include "platform/kit.h"

// Loads every image into the catalogue tables; called at start-up and after a window-mode switch.
void LoadAllImages();
// Loads all music and sound effects once (the logo screen calls it).
void LoadAllSounds();
// Halts every slot of the music table.
void StopAllMusic();

constexpr int BgmSlots = 32;
constexpr int SeSlots = 32;
extern SoundHandle BgmSounds[BgmSlots];
extern SoundHandle SeSounds[SeSlots];
extern ImageHandle EreaBackgrounds[5];
