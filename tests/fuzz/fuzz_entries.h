// The fuzz entry points. Each is run by libFuzzer in the fuzz build and by the corpus replay
// test in every build, so a crash once found stays covered.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes as an archive (scrambled here with the game's key, so the corpus stays readable):
// open, walk, look up and read every file; then as one compressed file on its own.
int FuzzArchive(const std::uint8_t* data, std::size_t size);
// The bytes as the file behind every table the start-up reads (actors, blocks, slots); then a
// few frames of the area the first byte picks, on a small fixed layout (the first byte sits in a
// header line, which the tables skip).
int FuzzCsvTables(const std::uint8_t* data, std::size_t size);
// The bytes as every layout file of an area (blocks, enemies, items), on tables in our
// content's ranges; then a few frames of the area the first byte picks.
int FuzzLayoutFiles(const std::uint8_t* data, std::size_t size);
// The bytes as the save file, behind a file, a read-only file, a link, a dangling link, a folder
// or a pipe (the first byte picks which): load, use the bindings, save again.
int FuzzSaveFile(const std::uint8_t* data, std::size_t size);
// The bytes as a runner input script or a recorded replay: parsed, then played from power-on
// with the save and the seed it carries.
int FuzzInputScript(const std::uint8_t* data, std::size_t size);
// The bytes as a sound file: prepared as the kit loads its sounds (decoded whole, or kept to
// stream when long), then every decoded sample read.
int FuzzSoundFile(const std::uint8_t* data, std::size_t size);
// The bytes as a picture, under a plain name and a ".tga" one: the header check, then the
// decoding of what it lets through; and as pixels for the colour-key sweep.
int FuzzPicture(const std::uint8_t* data, std::size_t size);
// The bytes as each kind of content source, read by the content tool and made into what the
// tool makes of it: a level compiled to its layout files and read back as the game reads them,
// a sprite drawn, a screen-art source's palettes and pixel maps, a score and sound effects
// rendered.
int FuzzLevelSource(const std::uint8_t* data, std::size_t size);
int FuzzSpriteSource(const std::uint8_t* data, std::size_t size);
int FuzzScreenSource(const std::uint8_t* data, std::size_t size);
int FuzzScoreSource(const std::uint8_t* data, std::size_t size);
int FuzzEffectSource(const std::uint8_t* data, std::size_t size);
