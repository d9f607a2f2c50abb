#include "data/table_files.h"

#include <algorithm>
#include <cstring>

#include "data/anime_tables.h"
#include "data/csv_reader.h"
#include "platform/kit.h"

namespace {

constexpr int TableHeaderLines = 2;
constexpr int AnimeColumns = 19;
constexpr int BlockColumns = 7;
constexpr int SlotColumns = 6;

// The integer columns of a frame row by their column number; other columns are not kept.
template <typename Frame>
struct FrameColumn {
  int column;
  int Frame::*field;
};

constexpr FrameColumn<AnimeFrame> AnimeIntColumns[] = {
    {2, &AnimeFrame::FrameDuration}, {3, &AnimeFrame::FrameOffsetX},
    {4, &AnimeFrame::FrameOffsetY},  {5, &AnimeFrame::FrameWidth},
    {6, &AnimeFrame::FrameHeight},   {7, &AnimeFrame::FrameSpeed},
    {8, &AnimeFrame::FrameSpeedY},   {9, &AnimeFrame::FrameLife},
    {10, &AnimeFrame::FrameHurts},   {11, &AnimeFrame::FrameVulnerable},
    {13, &AnimeFrame::FrameTerrain},
};
constexpr int AnimeGravityColumn = 12;
constexpr int AnimeLifeColumn = 9;
// Life is counted down by blows and drawn as a bar of two pixels a point: a million points is
// more than any fight takes away, and keeps every sum on it within an int.
constexpr int MaxFrameLife = 1'000'000;

constexpr FrameColumn<BlockFrame> BlockIntColumns[] = {
    {2, &BlockFrame::FrameDuration},
    {3, &BlockFrame::FrameOffsetX},
    {4, &BlockFrame::FrameOffsetY},
    {6, &BlockFrame::Solid},
};

template <typename Frame, int N>
void StoreIntColumn(Frame& f, int column, const char* text,
                    const FrameColumn<Frame> (&columns)[N]) {
  for (const FrameColumn<Frame>& c : columns) {
    if (c.column == column) f.*c.field = CsvInt(text);
  }
}

void StoreAnimeColumn(AnimeFrame& f, int column, const char* text) {
  if (column == AnimeGravityColumn) f.FrameGravity = CsvFloat(text);
  StoreIntColumn(f, column, text, AnimeIntColumns);
  if (column == AnimeLifeColumn) f.FrameLife = std::clamp(f.FrameLife, -MaxFrameLife, MaxFrameLife);
}

void StoreBlockColumn(BlockFrame& f, int column, const char* text) {
  StoreIntColumn(f, column, text, BlockIntColumns);
}

// Actor and block animations are read alike: each "/" line steps to the next animation, each
// complete row is the next frame of the current one and counts in its frame 0. Rows past the
// table's frames or animations are read but kept nowhere. Returns how many animations of the
// table the file reached.
template <typename Frame, int Animations, int Frames>
int ReadAnimations(CsvReader& reader, Frame (&table)[Animations][Frames], int columns,
                   void (*store)(Frame&, int, const char*)) {
  int anime = 0;
  int frame = 0;
  int column = 0;
  while (true) {
    CsvToken token = CsvNext(reader);
    if (token == CsvEnd) return anime < Animations ? anime + 1 : Animations;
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
  AnimeTableAnimations[kind][subType] =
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
