#include "data/table_files.h"

#include <cstring>

#include "data/anime_tables.h"
#include "data/csv_reader.h"
#include "platform/kit.h"

namespace {

constexpr int TableHeaderLines = 2;
constexpr int AnimeColumns = 19;
constexpr int BlockColumns = 7;
constexpr int SlotColumns = 6;

void StoreAnimeColumn(AnimeFrame& f, int column, const char* text) {
  switch (column) {
    case 2:
      f.FrameDuration = CsvInt(text);
      break;
    case 3:
      f.FrameOffsetX = CsvInt(text);
      break;
    case 4:
      f.FrameOffsetY = CsvInt(text);
      break;
    case 5:
      f.FrameWidth = CsvInt(text);
      break;
    case 6:
      f.FrameHeight = CsvInt(text);
      break;
    case 7:
      f.FrameSpeed = CsvInt(text);
      break;
    case 8:
      f.FrameSpeedY = CsvInt(text);
      break;
    case 9:
      f.FrameLife = CsvInt(text);
      break;
    case 10:
      f.FrameHurts = CsvInt(text);
      break;
    case 11:
      f.FrameVulnerable = CsvInt(text);
      break;
    case 12:
      f.FrameGravity = CsvFloat(text);
      break;
    case 13:
      f.FrameTerrain = CsvInt(text);
      break;
    default:
      break;
  }
}

void StoreBlockColumn(BlockFrame& f, int column, const char* text) {
  switch (column) {
    case 2:
      f.FrameDuration = CsvInt(text);
      break;
    case 3:
      f.FrameOffsetX = CsvInt(text);
      break;
    case 4:
      f.FrameOffsetY = CsvInt(text);
      break;
    case 6:
      f.Solid = CsvInt(text);
      break;
    default:
      break;
  }
}

// Actor and block animations are read alike: each "/" line steps to the next animation, each
// complete row is the next frame of the current one and counts in its frame 0. Rows past the
// table's frames or animations are read but kept nowhere.
template <typename Frame, int Animations, int Frames>
void ReadAnimations(CsvReader& reader, Frame (&table)[Animations][Frames], int columns,
                    void (*store)(Frame&, int, const char*)) {
  int anime = 0;
  int frame = 0;
  int column = 0;
  while (true) {
    CsvToken token = CsvNext(reader);
    if (token == CsvEnd) return;
    if (token == CsvBreak) {
      ++anime;
      frame = 0;
      continue;
    }
    bool inside = anime < Animations && frame < Frames;
    if (inside) store(table[anime][frame], column, reader.field);
    if (++column < columns) continue;
    column = 0;
    if (inside) {
      ++table[anime][0].FrameCount;
      ++frame;
    }
  }
}

bool SlotInRange(int group, int slot, int level) {
  return group >= 0 && group < SlotGroups && slot >= 0 && slot < SlotsPerGroup && level >= 0 &&
         level < SlotLevels;
}

}  // namespace

void LoadAnimeTable(int kind, int subType, const char* path) {
  if (kind < 0 || kind >= AnimeKinds || subType < 0 || subType >= AnimeSubTypes) return;
  CsvReader reader;
  if (!CsvOpen(reader, path, TableHeaderLines)) return;
  ReadAnimations(reader, AnimeTable[kind][subType], AnimeColumns, StoreAnimeColumn);
}

void LoadBlockAnimeTable() {
  CsvReader reader;
  if (!CsvOpen(reader, "img/Block/BlockAnime.csv", TableHeaderLines)) {
    DebugPrintf("read error\n");
    return;
  }
  ReadAnimations(reader, BlockAnimeTable, BlockColumns, StoreBlockColumn);
}

void LoadSlotTable() {
  CsvReader reader;
  if (!CsvOpen(reader, "img/slotsetting/Slot/Slot.csv", TableHeaderLines)) {
    DebugPrintf("read error\n");
    return;
  }
  int group = 0;
  int slot = 0;
  int level = 0;
  int cellWidth = 0;
  int column = 0;
  while (true) {
    CsvToken token = CsvNext(reader);
    if (token == CsvEnd) return;
    if (token == CsvBreak) continue;  // comments; the indices come from each row
    bool inside = SlotInRange(group, slot, level);
    switch (column) {
      case 0:
        group = CsvInt(reader.field);
        break;
      case 1:
        slot = CsvInt(reader.field);
        break;
      case 2:
        level = CsvInt(reader.field);
        break;
      case 3:
        cellWidth = CsvInt(reader.field);
        if (inside) SlotTable[group][slot][level].CellWidth = cellWidth;
        break;
      case 4:
        if (inside) {
          char* name = SlotTable[group][slot][level].Name;
          std::strncpy(name, reader.field, SlotNameBytes - 1);
          name[SlotNameBytes - 1] = '\0';
        }
        break;
      default:
        break;
    }
    if (++column < SlotColumns) continue;
    column = 0;
    // A level without a row of its own costs what the level before it cost.
    if (inside) {
      int next = (group * SlotsPerGroup + slot) * SlotLevels + level + 1;
      if (next < SlotGroups * SlotsPerGroup * SlotLevels) {
        SlotTable[next / (SlotsPerGroup * SlotLevels)][next / SlotLevels % SlotsPerGroup]
                 [next % SlotLevels]
                     .CellWidth = cellWidth;
      }
    }
  }
}
