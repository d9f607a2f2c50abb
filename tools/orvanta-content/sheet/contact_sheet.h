// One picture of everything the build made, to look the whole set over at once.
#pragma once

#include <string>

// Lays out every actor frame (with its box), every block frame and every other picture
// under `outDir`/img, labelled, and writes it as a PNG to `sheetPath`.
bool WriteContactSheet(const std::string& outDir, const std::string& sheetPath, std::string* error);
