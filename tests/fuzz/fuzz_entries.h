// The fuzz entry points. Each is run by libFuzzer in the fuzz build and by the corpus replay
// test in every build, so a crash once found stays covered.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes as an archive (scrambled here with the game's key, so the corpus stays readable):
// open, walk, look up and read every file; then as one compressed file on its own.
int FuzzArchive(const std::uint8_t* data, std::size_t size);
// The bytes as the file behind every table: the actor, block and slot loaders read it.
int FuzzCsvTables(const std::uint8_t* data, std::size_t size);
// The bytes as every layout file of an area: the block, enemy and item placements read it.
int FuzzLayoutFiles(const std::uint8_t* data, std::size_t size);
// The bytes as the save file, behind a file, a read-only file, a link, a dangling link, a folder
// or a pipe (the first byte picks which): load, use the bindings, save again.
int FuzzSaveFile(const std::uint8_t* data, std::size_t size);
// The bytes as a picture, under a plain name and a ".tga" one: the header check, then the
// decoding of what it lets through.
int FuzzPicture(const std::uint8_t* data, std::size_t size);
