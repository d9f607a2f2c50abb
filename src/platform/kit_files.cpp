// Data files: opened whole through the archive layer and read byte by byte.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/data_file.h"
#include "platform/kit.h"
#include "platform/kit_state.h"

using namespace kitsdl;

void SetArchiveExtension(const char* ext) {
  DataFileSetArchiveExtension(ext);
}
void SetArchiveKey(const char* key) {
  DataFileSetArchiveKey(key);
}

// Handles count from 1, so 0 is left to mean the file could not be read. A closed slot is filled
// before the list grows: with 1 and 3 open and 2 closed, the next file gets 2.
int OpenDataFile(const char* path) {
  OpenFile file;
  if (!path || !ReadDataFile(path, file.bytes)) return 0;
  file.open = true;
  for (size_t i = 0; i < kit.files.size(); ++i) {
    if (!kit.files[i].open) {
      kit.files[i] = std::move(file);
      return static_cast<int>(i) + 1;
    }
  }
  kit.files.push_back(std::move(file));
  return static_cast<int>(kit.files.size());
}

// Bytes are stored unsigned and come back as 0 to 255, which leaves -1 for the end, a closed slot
// or a bad handle.
int ReadDataChar(int handle) {
  if (handle <= 0 || handle > static_cast<int>(kit.files.size())) return -1;
  OpenFile& file = kit.files[handle - 1];
  if (!file.open || file.position >= file.bytes.size()) return -1;
  return file.bytes[file.position++];
}

void CloseDataFile(int handle) {
  if (handle <= 0 || handle > static_cast<int>(kit.files.size())) return;
  OpenFile& file = kit.files[handle - 1];
  file.open = false;
  file.bytes.clear();
  file.bytes.shrink_to_fit();
  file.position = 0;
}
