#include "data/save_data.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kit.h"
#include "state/pad_hold.h"

SaveRecord SaveData;

namespace {

constexpr int PathBytes = PATH_MAX;
// Links followed to find the real save file before giving up on a loop.
constexpr int MaxLinkHops = 40;

char SavePath[PathBytes] = "SaveData.dat";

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

// Reads the save when it is a plain file. Opening does not wait: a pipe in its place would
// otherwise hold up the start for ever.
bool ReadSaveFile(unsigned char bytes[84], size_t& got) {
  const int fd = open(SavePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  got = 0;
  while (regular && got < 84) {
    const ssize_t n = read(fd, bytes + got, 84 - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) regular = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return regular;
}

bool CopyPath(char (&out)[PathBytes], const char* prefix, size_t prefixLength, const char* rest) {
  const size_t restLength = std::strlen(rest);
  if (prefixLength + restLength >= PathBytes) return false;
  std::memmove(out, prefix, prefixLength);
  std::memcpy(out + prefixLength, rest, restLength + 1);
  return true;
}

// Follows the save file's links to the file they end at, so that a save kept elsewhere through
// a link is written there and the link stays. A missing file is its own end.
bool ResolveSavePath(char (&path)[PathBytes]) {
  if (!CopyPath(path, "", 0, SavePath)) return false;
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char link[PathBytes];
    const ssize_t n = readlink(path, link, sizeof link - 1);
    if (n < 0 || n >= static_cast<ssize_t>(sizeof link - 1)) return false;
    link[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    const size_t keep = link[0] == '/' || !slash ? 0 : static_cast<size_t>(slash - path) + 1;
    if (!CopyPath(path, path, keep, link)) return false;
  }
  return false;
}

// A save whose permissions say read-only is left alone, even for a user who could override them;
// anything but a plain file (a folder, a pipe, a device) is never replaced.
bool MayReplace(const char* path, mode_t& mode, bool& exists) {
  struct stat info;
  exists = stat(path, &info) == 0;
  if (!exists) return errno == ENOENT;
  mode = info.st_mode & 07777;
  if (!S_ISREG(info.st_mode)) return false;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return access(path, W_OK) == 0;
}

// Removes the temporary saves that processes no longer running left beside the save when they
// were stopped part-way, "<name>.<pid>.tmp".
void ClearStaleTemps(const char* path) {
  const char* slash = std::strrchr(path, '/');
  char folder[PathBytes];
  if (!slash) {
    CopyPath(folder, ".", 1, "");
  } else if (!CopyPath(folder, path, static_cast<size_t>(slash - path) + 1, "")) {
    return;
  }
  const char* name = slash ? slash + 1 : path;
  const size_t nameLength = std::strlen(name);
  DIR* dir = opendir(folder);
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const char* e = entry->d_name;
    if (std::strncmp(e, name, nameLength) != 0 || e[nameLength] != '.') continue;
    const char* digits = e + nameLength + 1;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *digits < '0' || *digits > '9' || std::strcmp(end, ".tmp") != 0 ||
        errno != 0 || pid <= 0 || pid > INT_MAX || pid == getpid()) {
      continue;
    }
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      unlinkat(dirfd(dir), e, 0);
    }
  }
  closedir(dir);
}

bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Writes the record beside the save and puts it in the save's place in one step, so a crash or a
// full disk never leaves a half-written save.
bool WriteSave() {
  char path[PathBytes];
  if (!ResolveSavePath(path)) return false;
  mode_t mode = 0;
  bool exists = false;
  if (!MayReplace(path, mode, exists)) return false;
  ClearStaleTemps(path);
  char temp[PathBytes];
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%d.tmp", static_cast<int>(getpid()));
  if (!CopyPath(temp, path, std::strlen(path), suffix)) return false;
  // One of this process's own, from a save that failed before it could clear up.
  struct stat info;
  if (lstat(temp, &info) == 0 && !S_ISDIR(info.st_mode)) unlink(temp);
  const int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  for (int role = 0; role < RoleCount; ++role) SaveData.Bindings[role] = RoleBinding[role];
  unsigned char bytes[84];
  EncodeRecord(SaveData, bytes);
  bool written = !exists || fchmod(fd, mode) == 0;
  written = written && WriteAll(fd, bytes, sizeof bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temp, path) != 0) {
    unlink(temp);
    return false;
  }
  return true;
}

}  // namespace

void SetSaveFilePath(const char* path) {
  if (!path || !CopyPath(SavePath, "", 0, path)) CopyPath(SavePath, "", 0, SaveFileName);
}

const char* SaveFilePath() {
  return SavePath;
}

int SavedVolume(std::int32_t stored) {
  return stored < 0 ? 0 : stored > 100 ? 100 : stored;
}
int SavedPlayerLife(std::int32_t stored) {
  return stored < 0 ? 0 : stored > 2 ? 2 : stored;
}

void LoadSaveData() {
  unsigned char bytes[84];
  size_t got = 0;
  if (ReadSaveFile(bytes, got)) {
    DecodeRecord(bytes, got, SaveData);
    for (int role = 0; role < RoleCount; ++role) RoleBinding[role] = SaveData.Bindings[role];
    // A short or damaged file can leave a menu role without a button; only menus reached through
    // decide write the save, so the player could never get back to mend it. Every other setting
    // is kept as read.
    if (!RoleBindingPlayable()) {
      SetDefaultRoleBinding();
      for (int role = 0; role < RoleCount; ++role) SaveData.Bindings[role] = RoleBinding[role];
      std::fprintf(stderr,
                   "Orvanta: %s leaves decide, cancel, shot or pause without a button of its "
                   "own; the default buttons are used\n",
                   SavePath);
    }
    return;
  }
  // Missing, or not a file that can be read as one: the defaults, as on a first start.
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
  if (!WriteSave()) DebugPrintf("ファイルオープンエラー\n");
}
