#include <cstdlib>
#include <cstring>

#include "data/anime_tables.h"
#include "fuzz_entries.h"
#include "memory_kit.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/placements.h"

int FuzzLayoutFiles(const std::uint8_t* data, std::size_t size) {
  // As a stage set-up leaves them before it reads the files.
  std::memset(BlockTable, 0, sizeof BlockTable);
  std::memset(EnemyPlacement, 0, sizeof EnemyPlacement);
  std::memset(ItemPlacement, 0, sizeof ItemPlacement);
  BlockAnimeTable[1][0].Solid = 1;
  BlockCount = MaxBlocks;
  ScrollX = 767.0f;
  Erea = 0;
  MemoryKitSetFile(data, size);
  LoadStageFile(0);
  LoadStageFile(1);
  LoadStageFile(2);
  if (MemoryKitOpenFiles() != 0) std::abort();  // every file read is closed again
  if (BlockCount < 1 || BlockCount > MaxBlocks) std::abort();
  return 0;
}
