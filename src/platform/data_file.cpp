#include "platform/data_file.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/archive.h"

namespace {

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDir(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Finds the entry of `dir` whose name matches `part` without regard to ASCII letter case.
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& part) {
  DIR* handle = opendir(dir.empty() ? "." : dir.c_str());
  if (!handle) return {};
  std::string found;
  while (dirent* entry = readdir(handle)) {
    if (strcasecmp(entry->d_name, part.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(handle);
  return found;
}

// The kit starts with the game's own settings, so tools that never call the setters read the
// same archives as the game.
std::string ArchiveExtension = ArchiveGameExtension;
ArchiveKey CurrentKey = ArchiveKeyFromText(ArchiveGameKey);

// The archive found last and the folder it stands for (absolute, upper case): a later path in
// the same folder goes straight to it.
struct RememberedArchive {
  std::string prefix;
  std::string file;
  struct stat identity;
  Archive archive;
};
std::unique_ptr<RememberedArchive> Remembered;

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool ReadFromArchive(const Archive& archive, const std::string& inner,
                     std::vector<unsigned char>& out) {
  ArchiveEntry entry;
  return ArchiveFind(archive, inner, &entry) && ArchiveRead(archive, entry, out);
}

// The remembered archive, when it stands for a folder of `upper` and its file is unchanged.
const Archive* RememberedFor(const std::string& upper) {
  if (!Remembered) return nullptr;
  const std::string& prefix = Remembered->prefix;
  if (upper.size() <= prefix.size() || upper.compare(0, prefix.size(), prefix) != 0 ||
      upper[prefix.size()] != '/') {
    return nullptr;
  }
  struct stat now;
  if (stat(Remembered->file.c_str(), &now) == 0 && SameFile(now, Remembered->identity)) {
    return &Remembered->archive;
  }
  // Rewritten or removed since: look again.
  Remembered.reset();
  return nullptr;
}

// Walks the absolute path folder by folder from the shortest; at each folder looks beside it
// for "<folder>.<extension>" in any letter case. The first that opens as an archive is used
// and remembered. Sets `found` when an archive stands for the path, and returns whether the
// file was then read from it.
bool LookUpArchive(const std::string& absolute, std::vector<unsigned char>& out, bool* found) {
  *found = false;
  std::string onDisk = "/";  // the folders walked so far, spelled as they are on disk
  std::size_t start = 1;
  while (true) {
    std::size_t end = absolute.find('/', start);
    if (end == std::string::npos) return false;  // the last part is the file itself
    std::string part = absolute.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      onDisk += "../";
      continue;
    }
    std::string archiveName = part + "." + ArchiveExtension;
    std::string folderName;
    std::string archiveFile;
    if (DIR* dir = opendir(onDisk.c_str())) {
      while (dirent* entry = readdir(dir)) {
        if (archiveFile.empty() && strcasecmp(entry->d_name, archiveName.c_str()) == 0) {
          archiveFile = onDisk + entry->d_name;
        }
        // The spelling asked for wins over another that differs only in letter case.
        if ((folderName.empty() || folderName != part) &&
            strcasecmp(entry->d_name, part.c_str()) == 0) {
          folderName = entry->d_name;
        }
      }
      closedir(dir);
    }
    if (!archiveFile.empty()) {
      Archive archive;
      struct stat identity;
      if (stat(archiveFile.c_str(), &identity) == 0 &&
          ArchiveOpenFile(archiveFile, CurrentKey, archive)) {
        *found = true;
        auto remembered = std::make_unique<RememberedArchive>();
        remembered->prefix = UpperAscii(absolute.substr(0, end));
        remembered->file = archiveFile;
        remembered->identity = identity;
        remembered->archive = std::move(archive);
        Remembered = std::move(remembered);
        return ReadFromArchive(Remembered->archive, absolute.substr(start), out);
      }
    }
    // Deeper archives live inside this folder; without it there are none.
    if (folderName.empty()) return false;
    onDisk += folderName + "/";
  }
}

std::string AbsolutePath(const char* path) {
  std::string text = path;
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  if (!text.empty() && text[0] == '/') return text;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return {};
  std::string absolute = cwd;
  if (absolute.back() != '/') absolute += '/';
  return absolute + text;
}

}  // namespace

void DataFileSetArchiveExtension(const char* ext) {
  ArchiveExtension = ext ? ext : "";
  Remembered.reset();
}

void DataFileSetArchiveKey(const char* key) {
  CurrentKey = ArchiveKeyFromText(key);
  Remembered.reset();
}

std::string ResolveLoosePath(const std::string& path) {
  if (path.empty()) return {};
  if (IsFile(path)) return path;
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
    if (!part.empty() && part != ".") {
      std::string base = built.empty() ? std::string() : built;
      std::string direct = base + part;
      std::string next;
      if (part == ".." || (last ? IsFile(direct) : IsDir(direct))) {
        next = direct;
      } else {
        std::string entry = FindEntryIgnoringCase(base, part);
        if (entry.empty()) return {};
        next = base + entry;
      }
      built = last ? next : next + "/";
    }
    start = end + 1;
  }
  return IsFile(built) ? built : std::string();
}

bool ReadDataFile(const char* path, std::vector<unsigned char>& out) {
  out.clear();
  if (!path || !*path) return false;
  std::string absolute = AbsolutePath(path);
  if (absolute.empty()) return false;
  if (const Archive* archive = RememberedFor(UpperAscii(absolute))) {
    std::size_t skip = Remembered->prefix.size() + 1;
    return ReadFromArchive(*archive, absolute.substr(skip), out);
  }
  bool archiveFound = false;
  bool read = LookUpArchive(absolute, out, &archiveFound);
  // Once an archive stands for the folder, the loose file is not tried.
  if (archiveFound) return read;
  out.clear();
  std::string found = ResolveLoosePath(path);
  if (found.empty()) return false;
  FILE* file = std::fopen(found.c_str(), "rb");
  if (!file) return false;
  // Sized up front, so a large sound is read in one go; the loop still takes a file that
  // grows or shrinks meanwhile.
  struct stat info;
  if (fstat(fileno(file), &info) == 0 && info.st_size > 0) {
    out.resize(static_cast<std::size_t>(info.st_size));
  }
  std::size_t have = 0;
  while (true) {
    if (have == out.size()) out.resize(out.size() + 65536);
    std::size_t got = std::fread(out.data() + have, 1, out.size() - have, file);
    have += got;
    if (got == 0) break;
  }
  out.resize(have);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}
