// The logo scene: the maker's logo built piece by piece with its sound and bar, "NOW LOADING",
// the loading of every sound and the hand-over to the title.
#pragma once

#include "platform/kit.h"

constexpr int LogoPieceCount = 12;

extern int LogoShown;             // pieces shown so far, 0..12
extern int LogoLastStep;          // FrameCounter at the last step
extern ImageHandle LogoBarImage;  // 0 = not loaded yet, -1 = missing
extern SoundHandle LogoSound;

// Update and drawing of one logo frame.
void LogoScreen();
// After a window-mode switch has freed every image: the bar comes back if it had been loaded.
void ReloadLogoImages();
