#include "data/save_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "state/pad_hold.h"

SaveRecord SaveData;

namespace {

// The record is stored little-endian whatever the machine.
void EncodeRecord(const SaveRecord& record, unsigned char out[84]) {
  const std::int32_t* fields = &record.WindowMode;
  for (int i = 0; i < 21; ++i) {
    std::uint32_t v = static_cast<std::uint32_t>(fields[i]);
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<unsigned char>(v >> (8 * b));
  }
}

void DecodeRecord(const unsigned char* bytes, size_t count, SaveRecord& record) {
  unsigned char full[84];
  EncodeRecord(record, full);
  std::memcpy(full, bytes, count < 84 ? count : 84);
  std::int32_t* fields = &record.WindowMode;
  for (int i = 0; i < 21; ++i) {
    std::uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= std::uint32_t(full[i * 4 + b]) << (8 * b);
    fields[i] = static_cast<std::int32_t>(v);
  }
}

// A file whose permissions say read-only is left alone, even for a user who could override them.
bool MayWrite(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0) return true;
  if (!S_ISREG(info.st_mode)) return false;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return access(path, W_OK) == 0;
}

}  // namespace

int SavedVolume(std::int32_t stored) {
  return stored < 0 ? 0 : stored > 100 ? 100 : stored;
}
int SavedPlayerLife(std::int32_t stored) {
  return stored < 0 ? 0 : stored > 2 ? 2 : stored;
}

void LoadSaveData() {
  FILE* file = std::fopen(SaveFileName, "rb");
  if (file) {
    unsigned char bytes[84];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    DecodeRecord(bytes, got, SaveData);
    for (int role = 0; role < RoleCount; ++role) RoleBinding[role] = SaveData.Bindings[role];
    return;
  }
  SaveData.BgmVolume = 30;
  SaveData.SeVolume = 30;
  SaveData.WindowMode = 1;
  SetDefaultRoleBinding();
  for (int role = 0; role < RoleCount; ++role) SaveData.Bindings[role] = role + 1;
  SaveData.LastRank = 0;
  SaveData.PlayerLife = 0;
  SaveGame();
}

void SaveGame() {
  // The new record goes to a temporary file beside the old one and replaces it in one step,
  // so a crash or a full disk never leaves a half-written save.
  char temp[64];
  std::snprintf(temp, sizeof temp, "%s.%d.tmp", SaveFileName, static_cast<int>(getpid()));
  FILE* file = MayWrite(SaveFileName) ? std::fopen(temp, "wb") : nullptr;
  if (!file) {
    DebugPrintf("ファイルオープンエラー\n");
    return;
  }
  for (int role = 0; role < RoleCount; ++role) SaveData.Bindings[role] = RoleBinding[role];
  unsigned char bytes[84];
  EncodeRecord(SaveData, bytes);
  bool written = std::fwrite(bytes, sizeof bytes, 1, file) == 1;
  written = std::fflush(file) == 0 && written;
  written = fsync(fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temp, SaveFileName) != 0) {
    std::remove(temp);
    DebugPrintf("ファイルオープンエラー\n");
  }
}
