#include <cstdlib>
#include <string>
#include <vector>

#include "common/table_reader.h"
#include "content_fuzz.h"
#include "fuzz_entries.h"
#include "levels/level_source.h"

namespace {

// Read back as the game reads its layout files: one row per record, three header lines.
std::vector<TableRow> GameRows(const std::string& text, int columns) {
  return ReadTableRows(std::vector<unsigned char>(text.begin(), text.end()), 3, columns, true);
}

}  // namespace

int FuzzLevelSource(const std::uint8_t* data, std::size_t size) {
  static levels::BlockCatalogue catalogue;
  static levels::Legend legend;
  static const bool loaded = [] {
    std::string error;
    const std::string content = ORVANTA_CONTENT_DIR;
    return levels::LoadBlockCatalogue(content + "/screens/blocks.txt", &catalogue, &error) &&
           levels::LoadLegend(content + "/levels/legend.txt", &legend, &error);
  }();
  if (!loaded) std::abort();
  levels::Layout layout;
  std::string error;
  if (!levels::CompileLevel(AsFile("area.level", data, size), catalogue, legend, &layout, &error)) {
    return 0;
  }
  const auto blocks = GameRows(levels::BlockFileText(layout), 10);
  const auto enemies = GameRows(levels::EnemyFileText(layout), 7);
  const auto items = GameRows(levels::ItemFileText(layout), 7);
  // Every record lands in a row of its own, as the stage set-up will count them; the free
  // records for installed blocks come first, as rows left empty.
  if (blocks.size() != layout.blocks.size()) std::abort();
  if (!blocks.empty() && blocks.front().index != layout.spareRecords) std::abort();
  if (enemies.size() != layout.enemies.size()) std::abort();
  if (items.size() < layout.keyHolders.size() + 1) std::abort();
  for (const TableRow& row : enemies) {
    if (row.fields.size() != 7 || FieldInt(row.fields[2]) == 0) std::abort();
  }
  return 0;
}
