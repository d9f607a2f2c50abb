// The save file "SaveData.dat": settings, button bindings and the last rank, 84 bytes.
#pragma once

#include <cstdint>

struct SaveRecord {
  std::int32_t WindowMode;  // 1 = windowed, anything else = full screen
  std::int32_t BgmVolume;   // 0..100
  std::int32_t SeVolume;    // 0..100
  std::int32_t Bindings[16];
  std::int32_t LastRank;    // rank + 1 of the last finished game; 0 = none yet
  std::int32_t PlayerLife;  // life option 0..2
};
static_assert(sizeof(SaveRecord) == 84, "the save file is 84 bytes");

extern SaveRecord SaveData;

constexpr const char* SaveFileName = "SaveData.dat";

// Where the save is read and written: SaveFileName in the working directory, as the game always
// has it, unless a fuzz target moves it to a folder in memory. Null goes back to the game's.
void SetSaveFilePath(const char* path);
const char* SaveFilePath();

void LoadSaveData();
void SaveGame();

// Values as they may be used: the stored bytes stay as they are, but a value from a damaged
// file must never index past a table or reach the mixer out of range.
int SavedVolume(std::int32_t stored);      // 0..100
int SavedPlayerLife(std::int32_t stored);  // 0..2
