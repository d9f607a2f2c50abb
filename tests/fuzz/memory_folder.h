// A folder of the fuzz process's own, in memory where the machine has one (/dev/shm), made on
// first use and removed when the process ends. Files the game writes go there by path, so the
// working directory, where the fuzzer reads its corpus and writes what it finds, is never
// changed, and a save synced at every input costs no disk write.
#pragma once

#include <filesystem>

const std::filesystem::path& MemoryFolder();
