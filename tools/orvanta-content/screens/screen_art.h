// The screen pictures, terrain blocks, area backgrounds and the block and slot tables of the
// content pack, built from the text sources in content/screens.
#pragma once

#include <string>

// Writes every screen picture, block picture, img/Block/BlockAnime.csv and
// img/slotsetting/Slot/Slot.csv under `outDir`. On failure returns false and sets `error`.
bool BuildScreenArt(const std::string& contentDir, const std::string& outDir, std::string* error);
