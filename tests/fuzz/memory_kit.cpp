/*
 * Answers the data-file calls from buffers the caller owns: opening picks a buffer by path and
 * rewinds the single shared read position, so two files cannot be read side by side.
 */
#include "memory_kit.h"

#include <cstring>

#include "platform/kit.h"

namespace {

struct Served {
  const char* part;
  const std::uint8_t* data;
  std::size_t size;
};

constexpr int MaxServed = 4;
Served Special[MaxServed];
int SpecialCount = 0;
Served Any{"", nullptr, 0};
const Served* Open = nullptr;
std::size_t Position = 0;
int OpenCount = 0;

}  // namespace

void MemoryKitSetFile(const std::uint8_t* data, std::size_t size) {
  Any = {"", data, size};
  SpecialCount = 0;
  OpenCount = 0;
}

void MemoryKitServe(const char* part, const std::uint8_t* data, std::size_t size) {
  if (SpecialCount < MaxServed) Special[SpecialCount++] = {part, data, size};
}

int MemoryKitOpenFiles() {
  return OpenCount;
}

int OpenDataFile(const char* path) {
  Open = &Any;
  for (int i = 0; i < SpecialCount; ++i) {
    // There is no break, so when several parts occur in the path, the one served last wins.
    if (path && std::strstr(path, Special[i].part)) Open = &Special[i];
  }
  Position = 0;
  ++OpenCount;
  return 1;
}

int ReadDataChar(int file) {
  // -1 marks the end and cannot be mistaken for data, as bytes return 0 to 255.
  if (file != 1 || !Open || Position >= Open->size) return -1;
  return Open->data[Position++];
}

void CloseDataFile(int file) {
  if (file == 1) --OpenCount;
}

void DebugPrintf(const char*, ...) {}
