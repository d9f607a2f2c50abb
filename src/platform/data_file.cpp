#include "platform/data_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/archive.h"

namespace {

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// File times come from a coarse clock: a folder changed again within the same tick keeps its
// time. So a listing read soon after a change is not kept for later lookups; the margin is two
// seconds on file systems that keep whole seconds only.
bool Settled(const struct timespec& changed, const struct timespec& now) {
  long long margin = changed.tv_nsec == 0 ? 2'000'000'000LL : 50'000'000LL;
  long long age = (now.tv_sec - changed.tv_sec) * 1'000'000'000LL + (now.tv_nsec - changed.tv_nsec);
  return age > margin;
}

enum class EntryKind { File, Folder };

// The entries of one folder as read from disk, kept while the folder stays unchanged: a data
// folder is walked once at start-up instead of once for every file opened.
struct FolderListing {
  struct timespec changed {};
  bool settled = false;
  // Upper-case name -> the spellings on disk, in the order the folder lists them.
  std::unordered_map<std::string, std::vector<std::pair<std::string, EntryKind>>> names;
};

struct FolderId {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderId&) const = default;
};
struct FolderIdHash {
  std::size_t operator()(const FolderId& id) const {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.inode) * 31u + id.device);
  }
};

std::mutex ListingsLock;
// By the folder itself, however a path names it. A listing is never changed once made, only
// replaced, so a lookup on one thread may go on reading it while another reads the folder again.
std::unordered_map<FolderId, std::shared_ptr<const FolderListing>, FolderIdHash> Listings;

bool KindOf(const std::string& dir, const dirent* entry, EntryKind* kind) {
  if (entry->d_type == DT_REG || entry->d_type == DT_DIR) {
    *kind = entry->d_type == DT_DIR ? EntryKind::Folder : EntryKind::File;
    return true;
  }
  // Links and file systems that do not say: ask the entry itself.
  struct stat info;
  if (stat((dir + entry->d_name).c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return false;
  *kind = S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
  return true;
}

struct RememberedArchive;

// What a lookup batch open on this thread has seen, taken as at one moment: the working folder,
// each folder's listing, and what stands for each folder (an archive, or none).
struct LookupBatch {
  std::string cwd;
  std::unordered_map<std::string, std::shared_ptr<const FolderListing>> listings;
  std::unordered_map<std::string, std::shared_ptr<RememberedArchive>> archives;
};
thread_local LookupBatch* Batch = nullptr;

std::shared_ptr<const FolderListing> ReadListing(const std::string& dir);

// The listing of folder `dir` ("" for the working directory, else ending in "/"), read again
// only when the folder has changed since (within a lookup batch, not looked at again); null
// when it cannot be read.
std::shared_ptr<const FolderListing> ListingOf(const std::string& dir) {
  if (!Batch) return ReadListing(dir);
  auto known = Batch->listings.find(dir);
  if (known != Batch->listings.end()) return known->second;
  auto listing = ReadListing(dir);
  Batch->listings.emplace(dir, listing);
  return listing;
}

std::shared_ptr<const FolderListing> ReadListing(const std::string& dir) {
  const char* name = dir.empty() ? "." : dir.c_str();
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct stat info;
  if (stat(name, &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  {
    std::lock_guard<std::mutex> hold(ListingsLock);
    auto known = Listings.find(FolderId{info.st_dev, info.st_ino});
    if (known != Listings.end() && known->second->settled &&
        SameTime(known->second->changed, info.st_mtim)) {
      return known->second;
    }
  }
  DIR* handle = opendir(name);
  if (!handle) return nullptr;
  auto listing = std::make_shared<FolderListing>();
  listing->changed = info.st_mtim;
  listing->settled = Settled(info.st_mtim, now);
  while (dirent* entry = readdir(handle)) {
    EntryKind kind;
    if (KindOf(dir, entry, &kind)) {
      listing->names[UpperAscii(entry->d_name)].emplace_back(entry->d_name, kind);
    }
  }
  closedir(handle);
  std::lock_guard<std::mutex> hold(ListingsLock);
  Listings[FolderId{info.st_dev, info.st_ino}] = listing;
  return listing;
}

// The entry named `name` without regard to ASCII letter case, of the kind asked for: the
// spelling asked for wins over another that differs only in letter case. Empty when none.
std::string FindEntry(const FolderListing& listing, const std::string& name, EntryKind kind) {
  auto found = listing.names.find(UpperAscii(name));
  if (found == listing.names.end()) return {};
  const std::string* first = nullptr;
  for (const auto& [spelling, entryKind] : found->second) {
    if (entryKind != kind) continue;
    if (spelling == name) return spelling;
    if (!first) first = &spelling;
  }
  return first ? *first : std::string();
}

// The kit starts with the game's own settings, so tools that never call the setters read the
// same archives as the game.
std::string ArchiveExtension = ArchiveGameExtension;
ArchiveKey CurrentKey = ArchiveKeyFromText(ArchiveGameKey);

// The archive found last and the folder it stands for (absolute, upper case): a later path in
// the same folder goes straight to it. Shared, so a read on one thread keeps it alive while
// another replaces it.
struct RememberedArchive {
  std::string prefix;
  std::string file;
  struct stat identity;
  Archive archive;
};
std::mutex RememberedLock;
std::shared_ptr<RememberedArchive> Remembered;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         SameTime(a.st_mtim, b.st_mtim);
}

bool ReadFromArchive(const Archive& archive, const std::string& inner, std::size_t want,
                     std::vector<unsigned char>& out) {
  ArchiveEntry entry;
  return ArchiveFind(archive, inner, &entry) && ArchiveReadStart(archive, entry, want, out);
}

// The remembered archive, when it stands for a folder of `upper` and its file is unchanged.
std::shared_ptr<RememberedArchive> RememberedFor(const std::string& upper) {
  std::shared_ptr<RememberedArchive> remembered;
  {
    std::lock_guard<std::mutex> hold(RememberedLock);
    remembered = Remembered;
  }
  if (!remembered) return nullptr;
  const std::string& prefix = remembered->prefix;
  if (upper.size() <= prefix.size() || upper.compare(0, prefix.size(), prefix) != 0 ||
      upper[prefix.size()] != '/') {
    return nullptr;
  }
  struct stat now;
  if (stat(remembered->file.c_str(), &now) == 0 && SameFile(now, remembered->identity)) {
    return remembered;
  }
  // Rewritten or removed since: look again.
  std::lock_guard<std::mutex> hold(RememberedLock);
  if (Remembered == remembered) Remembered.reset();
  return nullptr;
}

// Walks the absolute path folder by folder from the shortest; at each folder looks beside it
// for "<folder>.<extension>" in any letter case. The first that opens as an archive is used
// and remembered. Null when no archive stands for the path.
std::shared_ptr<RememberedArchive> LookUpArchive(const std::string& absolute) {
  std::string onDisk = "/";  // the folders walked so far, spelled as they are on disk
  std::size_t start = 1;
  while (true) {
    std::size_t end = absolute.find('/', start);
    if (end == std::string::npos) return nullptr;  // the last part is the file itself
    std::string part = absolute.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      onDisk += "../";
      continue;
    }
    auto listing = ListingOf(onDisk);
    if (!listing) return nullptr;
    std::string archiveName = FindEntry(*listing, part + "." + ArchiveExtension, EntryKind::File);
    if (!archiveName.empty()) {
      auto remembered = std::make_shared<RememberedArchive>();
      remembered->file = onDisk + archiveName;
      if (stat(remembered->file.c_str(), &remembered->identity) == 0 &&
          ArchiveOpenFile(remembered->file, CurrentKey, remembered->archive)) {
        remembered->prefix = UpperAscii(absolute.substr(0, end));
        std::lock_guard<std::mutex> hold(RememberedLock);
        Remembered = remembered;
        return remembered;
      }
    }
    // Deeper archives live inside this folder; without it there are none.
    std::string folderName = FindEntry(*listing, part, EntryKind::Folder);
    if (folderName.empty()) return nullptr;
    onDisk += folderName + "/";
  }
}

// The archive that stands for the absolute path, remembered or looked up; null when none does.
std::shared_ptr<RememberedArchive> ArchiveFor(const std::string& absolute) {
  if (auto remembered = RememberedFor(UpperAscii(absolute))) return remembered;
  if (!Batch) return LookUpArchive(absolute);
  const std::string folder = absolute.substr(0, absolute.rfind('/') + 1);
  auto known = Batch->archives.find(folder);
  if (known != Batch->archives.end()) return known->second;
  auto archive = LookUpArchive(absolute);
  Batch->archives.emplace(folder, archive);
  return archive;
}

// The path inside the archive that stands for `absolute`.
std::string InnerPath(const RememberedArchive& archive, const std::string& absolute) {
  return absolute.substr(archive.prefix.size() + 1);
}

std::string AbsolutePath(const char* path) {
  std::string text = path;
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  if (!text.empty() && text[0] == '/') return text;
  std::string absolute;
  if (Batch && !Batch->cwd.empty()) {
    absolute = Batch->cwd;
  } else {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return {};
    absolute = cwd;
    if (Batch) Batch->cwd = absolute;
  }
  if (absolute.back() != '/') absolute += '/';
  return absolute + text;
}

}  // namespace

DataFileLookupBatch::DataFileLookupBatch() {
  if (Batch) return;
  Batch = new LookupBatch();
  owner_ = true;
}

DataFileLookupBatch::~DataFileLookupBatch() {
  if (!owner_) return;
  delete Batch;
  Batch = nullptr;
}

void DataFileSetArchiveExtension(const char* ext) {
  ArchiveExtension = ext ? ext : "";
  std::lock_guard<std::mutex> hold(RememberedLock);
  Remembered.reset();
}

void DataFileSetArchiveKey(const char* key) {
  CurrentKey = ArchiveKeyFromText(key);
  std::lock_guard<std::mutex> hold(RememberedLock);
  Remembered.reset();
}

std::string ResolveLoosePath(const std::string& path) {
  if (path.empty()) return {};
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
  // The data names some folders in two spellings; walk the path part by part.
  std::string built;
  size_t start = 0;
  if (path[0] == '/') {
    built = "/";
    start = 1;
  }
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    bool last = end == path.size();
    if (part == "..") {
      built += last ? ".." : "../";
    } else if (!part.empty() && part != ".") {
      auto listing = ListingOf(built);
      std::string entry =
          listing ? FindEntry(*listing, part, last ? EntryKind::File : EntryKind::Folder) : "";
      if (entry.empty()) return {};
      built += last ? entry : entry + "/";
    }
    start = end + 1;
  }
  return stat(built.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? built : std::string();
}

bool StampDataFile(const char* path, DataFileStamp& stamp) {
  stamp = DataFileStamp{};
  if (!path || !*path) return false;
  std::string absolute = AbsolutePath(path);
  if (absolute.empty()) return false;
  if (auto archive = ArchiveFor(absolute)) {
    ArchiveEntry entry;
    if (!ArchiveFind(archive->archive, InnerPath(*archive, absolute), &entry)) return false;
    stamp.file = archive->file;
    stamp.inner = UpperAscii(InnerPath(*archive, absolute));
  } else {
    stamp.file = ResolveLoosePath(path);
    if (stamp.file.empty()) return false;
  }
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct stat info;
  if (stat(stamp.file.c_str(), &info) != 0) return false;
  auto ns = [](const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modifiedNs = ns(info.st_mtim);
  stamp.changedNs = ns(info.st_ctim);
  // The change time, which no one can set back, says when the file was last written.
  stamp.settled = Settled(info.st_ctim, now);
  return true;
}

namespace {

// Opens the loose file for reading: the path as spelled first, its letter case looked into only
// when that is not a file. -1 when there is none.
int OpenLooseFile(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd);
    fd = -1;
  }
  if (fd >= 0) return fd;
  const std::string found = ResolveLoosePath(path);
  return found.empty() ? -1 : open(found.c_str(), O_RDONLY | O_CLOEXEC);
}

// The first `want` bytes of the file, or all of it when it is shorter.
bool ReadUpTo(const char* path, std::size_t want, std::vector<unsigned char>& out) {
  out.clear();
  if (!path || !*path) return false;
  std::string absolute = AbsolutePath(path);
  if (absolute.empty()) return false;
  // Once an archive stands for the folder, the loose file is not tried.
  if (auto archive = ArchiveFor(absolute)) {
    return ReadFromArchive(archive->archive, InnerPath(*archive, absolute), want, out);
  }
  const int fd = OpenLooseFile(path);
  if (fd < 0) return false;
  // Sized up front, so a large sound is read in one go; the loop still takes a file that
  // grows or shrinks meanwhile.
  struct stat info;
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    out.resize(std::min(want, static_cast<std::size_t>(info.st_size)));
  }
  std::size_t have = 0;
  bool ok = true;
  while (have < want) {
    if (have == out.size()) {
      // Full: the end is looked for in one byte before the buffer grows, so a file still of its
      // size is not copied into a larger buffer only to find nothing more.
      unsigned char next = 0;
      const ssize_t got = read(fd, &next, 1);
      if (got <= 0) {
        ok = got == 0;
        break;
      }
      out.resize(std::min(want, out.size() + 65536));
      out[have++] = next;
      continue;
    }
    const ssize_t got = read(fd, out.data() + have, out.size() - have);
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    have += static_cast<std::size_t>(got);
  }
  close(fd);
  out.resize(have);
  return ok;
}

}  // namespace

bool ReadDataFile(const char* path, std::vector<unsigned char>& out) {
  return ReadUpTo(path, ~std::size_t{0}, out);
}

bool ReadDataFileStart(const char* path, std::size_t want, std::vector<unsigned char>& out) {
  return ReadUpTo(path, want, out);
}
