// Writes a data archive that stands for one folder, readable by the game's archive layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Packs every file under `folder` into `outFile`. With `compress`, each file is stored
// compressed when that makes it smaller. On failure returns false and sets `error`.
bool WriteArchive(const std::string& folder, const std::string& outFile, bool compress,
                  std::string* error);

// Compresses `size` bytes into the archive's token format (9-byte header, then tokens), with a
// hash-chain match finder over the format's whole length and distance range.
std::vector<std::uint8_t> PackBytes(const std::uint8_t* data, std::size_t size);
