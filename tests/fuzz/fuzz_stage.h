// The whole game's stage, played in a fuzz target on whatever the tables and layouts were read
// as: a damaged value must show as a crash or a sanitizer report while it is used, not only
// while it is parsed.
#pragma once

#include <cstdint>

// A clean game before the data is read: an empty world and tables (as the tests' stage reset
// leaves them), a new game's state, the default save in memory and the fuzz kit from `seed`.
void FuzzResetGame(std::uint32_t seed);
// Tables for every actor and block in ranges our content keeps to, for fuzzing what is read
// besides them.
void FuzzSaneTables();
// Starts area `erea` as the area select does and plays `frames` frames of the whole game's
// frame: the heroine runs right, jumps and shoots, and now and then installs and uses role 0.
void FuzzPlayArea(int erea, int frames);
