#include "memory_kit.h"

#include "platform/kit.h"

namespace {

const std::uint8_t* File = nullptr;
std::size_t FileSize = 0;
std::size_t Position = 0;
int OpenCount = 0;

}  // namespace

void MemoryKitSetFile(const std::uint8_t* data, std::size_t size) {
  File = data;
  FileSize = size;
  OpenCount = 0;
}

int MemoryKitOpenFiles() {
  return OpenCount;
}

int OpenDataFile(const char*) {
  Position = 0;
  ++OpenCount;
  return 1;
}

int ReadDataChar(int file) {
  if (file != 1 || Position >= FileSize) return -1;
  return File[Position++];
}

void CloseDataFile(int file) {
  if (file == 1) --OpenCount;
}

void DebugPrintf(const char*, ...) {}
