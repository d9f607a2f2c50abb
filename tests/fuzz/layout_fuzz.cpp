/*
 * Plays input-made layouts over fixed tables, then checks what the stage set-up left behind.
 */
#include <cstdlib>

#include "fuzz_entries.h"
#include "fuzz_stage.h"
#include "memory_kit.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

int FuzzLayoutFiles(const std::uint8_t* data, std::size_t size) {
  FuzzResetGame(size);
  FuzzSaneTables();
  MemoryKitSetFile(data, size);
  FuzzPlayArea(size > 0 ? data[0] % 10 : 0, 30);
  if (MemoryKitOpenFiles() != 0) std::abort();  // every file read is closed again
  // Even empty input must leave at least one block.
  if (BlockCount < 1 || BlockCount > MaxBlocks) std::abort();
  return 0;
}
