// Writes a data archive that stands for one folder, readable by the game's archive layer.
#pragma once

#include <string>

// Packs every file under `folder` into `outFile`. With `compress`, each file is stored
// compressed when that makes it smaller. On failure returns false and sets `error`.
bool WriteArchive(const std::string& folder, const std::string& outFile, bool compress,
                  std::string* error);
