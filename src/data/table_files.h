// Loaders of the actor, block and slot tables from their CSV files.
#pragma once

// Fills AnimeTable[kind][subType] from one file; a missing file is skipped silently.
void LoadAnimeTable(int kind, int subType, const char* path);
// "img/Block/BlockAnime.csv" into BlockAnimeTable.
void LoadBlockAnimeTable();
// "img/slotsetting/Slot/Slot.csv" into SlotTable.
void LoadSlotTable();
