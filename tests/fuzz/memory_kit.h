// A stand-in for the kit's data files that serves one buffer for every path, so the table
// loaders can be fuzzed without a file system or SDL.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes every path opens from now on; forgets what MemoryKitServe set.
void MemoryKitSetFile(const std::uint8_t* data, std::size_t size);
// Paths that hold `part` open these bytes instead (the text must outlive the run).
void MemoryKitServe(const char* part, const std::uint8_t* data, std::size_t size);
// Files opened and not closed since the last MemoryKitSetFile; a loader must leave none.
int MemoryKitOpenFiles();
