// Reading the layout files of an area into the block table and the placement tables.
#include <cstdio>
#include <cstdlib>

#include "data/anime_tables.h"
#include "data/csv_reader.h"
#include "platform/kit.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/placements.h"

EnemyRow EnemyPlacement[EnemyRows];
ItemRow ItemPlacement[ItemRows];
int KeysTaken[KeyCount];

namespace {

// As atoi reads it: unlike the strtol columns, no clamping to the int range.
int AtoiField(const char* field) {
  return static_cast<int>(std::strtol(field, nullptr, 10));
}

void StoreBlockColumn(Block& k, int column, const char* field) {
  switch (column) {
    case 0:
      k.Left = CsvFloat(field) - ScrollX;
      break;
    case 1:
      k.Top = CsvFloat(field);
      break;
    case 2:
      k.Type = CsvInt(field);
      if (k.Type == 14) k.Installed = 1;
      break;
    case 3:
      k.Cells = CsvInt(field);
      break;
    case 4:
      k.CellsY = CsvInt(field);
      break;
    case 8:
      k.MoveSpeed = static_cast<float>(CsvInt(field));
      break;
    default:
      break;
  }
}

// The integer columns of a placement row, in file order; columns past them are not used.
template <typename Row>
struct RowColumn {
  int Row::*field;
  int (*read)(const char*);
};

constexpr RowColumn<EnemyRow> EnemyColumns[] = {
    {&EnemyRow::X, CsvInt},
    {&EnemyRow::Y, CsvInt},
    {&EnemyRow::SubType, CsvInt},
    {&EnemyRow::Facing, CsvInt},
    {&EnemyRow::SphereCount, AtoiField},
    {&EnemyRow::Group, CsvInt},
    {&EnemyRow::Respawns, AtoiField},
};

constexpr RowColumn<ItemRow> ItemColumns[] = {
    {&ItemRow::X, CsvInt},     {&ItemRow::Y, CsvInt},   {&ItemRow::SubType, CsvInt},
    {&ItemRow::Param, CsvInt}, {&ItemRow::Key, CsvInt},
};

template <typename Row, int N>
void StoreRowColumn(Row& row, int column, const char* field, const RowColumn<Row> (&columns)[N]) {
  if (column >= 0 && column < N) row.*columns[column].field = columns[column].read(field);
}

// Blocks below BlockCount become terrain; a record whose Left and Top are both exactly 0.0 is
// an empty one (a "/" line or a row that never came).
void FinishBlocks() {
  BlockCount = BlockCount < MaxBlocks ? BlockCount + 1 : MaxBlocks;
  for (int b = 0; b < BlockCount; ++b) {
    Block& k = BlockTable[b];
    if (k.Left == 0.0f && k.Top == 0.0f) {
      k.Visible = 0;
      k.Solid = 0;
      continue;
    }
    k.Right = k.Left + 8.0f * static_cast<float>(k.Cells);
    k.Bottom = k.Top + 8.0f * static_cast<float>(k.CellsY);
    k.Visible = 1;
    k.Solid = k.Type >= 0 && k.Type < BlockTypes ? BlockAnimeTable[k.Type][0].Solid : 0;
  }
}

}  // namespace

void LoadStageFile(int kind) {
  static const char* const patterns[3] = {
      "img/block/BlockPosition%02d.csv",
      "img/chara/enemy/EnemyPosition%02d.csv",
      "img/item/ItemPosition%02d.csv",
  };
  static const int columns[3] = {10, 7, 7};
  static const int capacity[3] = {MaxBlocks, EnemyRows, ItemRows};
  if (kind < 0 || kind > 2) return;
  char path[64];
  std::snprintf(path, sizeof path, patterns[kind], Erea);
  CsvReader reader;
  if (!CsvOpen(reader, path, 3)) {
    DebugPrintf("read error\n");
    return;
  }
  int row = 0;
  int column = 0;
  while (true) {
    CsvToken token = CsvNext(reader);
    if (token == CsvEnd) break;
    if (token == CsvBreak) {
      // A comment line also ends the row it interrupts, leaving one row untouched.
      ++row;
      column = 0;
      continue;
    }
    if (row < capacity[kind]) {
      switch (kind) {
        case 0:
          StoreBlockColumn(BlockTable[row], column, reader.field);
          break;
        case 1:
          StoreRowColumn(EnemyPlacement[row], column, reader.field, EnemyColumns);
          break;
        default:
          StoreRowColumn(ItemPlacement[row], column, reader.field, ItemColumns);
          break;
      }
    }
    if (++column < columns[kind]) continue;
    if (kind == 0 && row < MaxBlocks && BlockTable[row].Left != 0.0f) BlockCount = row;
    ++row;
    column = 0;
  }
  if (kind == 0) FinishBlocks();
}

void ClearItemsTaken() {
  for (ItemRow& row : ItemPlacement) row.Taken = 0;
}
