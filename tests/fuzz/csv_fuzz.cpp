/*
 * Runs the game on tables read from the input, while the block, enemy and item layouts keep fixed
 * text built here once. The order matters: reset the game, put the input behind the files, name
 * the three exceptions, load, then play. Playing makes a bad table value show where it is used,
 * not only where it is parsed.
 */
#include <cstdlib>
#include <string>

#include "core/game.h"
#include "fuzz_entries.h"
#include "fuzz_stage.h"
#include "memory_kit.h"

namespace {

// A small area for the tables to play in: a floor with a few platforms, moving and special
// blocks, every enemy sub-type on the first screen, and items with keys.
std::string Layout(const char* header, int rows, std::string (*row)(int)) {
  std::string text = header;
  for (int r = 0; r < rows; ++r) text += row(r) + "\n";
  return text;
}

// Row 4 gives "1407,536,2,20,2,0,0,0,2,0": a raised platform, since 4 % 3 is 1; rows divisible by
// three lie at 600.
std::string BlockRow(int r) {
  static const int types[] = {1, 1, 14, 73, 2, 55, 1, 3};
  const int x = 767 + 160 * r;
  const int y = r % 3 == 0 ? 600 : 600 - 64 * (r % 3);
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(types[r % 8]) + ",20," +
         (r % 3 == 0 ? "15" : "2") + ",0,0,0," + std::to_string(r % 5 == 4 ? 2 : 0) + ",0";
}

std::string EnemyRow(int r) {
  return std::to_string(1000 + 20 * r) + "," + std::to_string(200 + 7 * (r % 40)) + "," +
         std::to_string(r) + "," + std::to_string(r % 2) + ",3," + std::to_string(r % 7 == 0) +
         "," + std::to_string(r % 5 == 0);
}

// Row 11 wraps the third field back to 0 and gives "1560,400,0,2,11,0,0".
std::string ItemRow(int r) {
  return std::to_string(900 + 60 * r) + ",400," + std::to_string(r % 11) + "," +
         std::to_string(r % 3) + "," + std::to_string(r) + ",0,0";
}

const std::string Blocks = Layout("h\nh\nh\n", 60, BlockRow);
const std::string Enemies = Layout("h\nh\nh\n", 58, EnemyRow);
const std::string Items = Layout("h\nh\nh\n", 12, ItemRow);

const std::uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

int FuzzCsvTables(const std::uint8_t* data, std::size_t size) {
  FuzzResetGame(size);
  MemoryKitSetFile(data, size);
  MemoryKitServe("BlockPosition", Bytes(Blocks), Blocks.size());
  MemoryKitServe("EnemyPosition", Bytes(Enemies), Enemies.size());
  MemoryKitServe("ItemPosition", Bytes(Items), Items.size());
  LoadAllAssets();
  if (MemoryKitOpenFiles() != 0) std::abort();  // every loader closes its file
  // A first byte of 104 picks area 4; empty input plays area 0.
  FuzzPlayArea(size > 0 ? data[0] % 10 : 0, 30);
  if (MemoryKitOpenFiles() != 0) std::abort();
  return 0;
}
