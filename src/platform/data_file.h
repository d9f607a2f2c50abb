// Where the bytes of a data file come from: an archive standing for one of the path's folders,
// or the loose file. Every data-file open of the kit (tables, images, sounds) goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void DataFileSetArchiveExtension(const char* ext);
void DataFileSetArchiveKey(const char* key);

// While one lives on a thread, the files read there are taken as one moment's reading of the
// data: the working folder, each folder's listing and whether an archive stands for a folder
// are looked at for the first file that needs them only, instead of walking every folder of the
// path again for each. Nested ones share the outermost.
class DataFileLookupBatch {
 public:
  DataFileLookupBatch();
  ~DataFileLookupBatch();
  DataFileLookupBatch(const DataFileLookupBatch&) = delete;
  DataFileLookupBatch& operator=(const DataFileLookupBatch&) = delete;

 private:
  bool owner_ = false;
};

// Reads the whole file; false when it cannot be found or read.
bool ReadDataFile(const char* path, std::vector<unsigned char>& out);
// Reads the file's first `want` bytes (all of it when shorter), no more than they need.
bool ReadDataFileStart(const char* path, std::size_t want, std::vector<unsigned char>& out);

// Where a data file's bytes come from, as the file system tells it without reading them: the
// archive that stands for the path (and the path inside it) or the loose file, with the file's
// identity, size and times. Two equal stamps taken apart mean the same bytes, provided the first
// was settled: its file last changed long enough before that a later change gives other times.
struct DataFileStamp {
  std::string file;   // the archive or the loose file, as spelled on disk
  std::string inner;  // inside an archive; empty for a loose file
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool settled = false;
  bool operator==(const DataFileStamp&) const = default;
};

// False when the file cannot be found.
bool StampDataFile(const char* path, DataFileStamp& stamp);

// Finds a loose file, ignoring the letter case of every path part on case-sensitive file
// systems. Returns the path as it exists on disk, or an empty string.
std::string ResolveLoosePath(const std::string& path);
