#include <cstdlib>
#include <cstring>

#include "data/anime_tables.h"
#include "data/table_files.h"
#include "fuzz_entries.h"
#include "memory_kit.h"

int FuzzCsvTables(const std::uint8_t* data, std::size_t size) {
  // Each run starts from empty tables, as the game does at start-up.
  std::memset(AnimeTable[2][0], 0, sizeof AnimeTable[2][0]);
  std::memset(BlockAnimeTable, 0, sizeof BlockAnimeTable);
  std::memset(SlotTable, 0, sizeof SlotTable);
  MemoryKitSetFile(data, size);
  LoadAnimeTable(2, 0, "img/chara/enemy/Enemy00Anime.csv");
  LoadBlockAnimeTable();
  LoadSlotTable();
  if (MemoryKitOpenFiles() != 0) std::abort();  // every loader closes its file
  return 0;
}
