#include "platform/data_file.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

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

}  // namespace

void DataFileSetArchiveExtension(const char*) {}
void DataFileSetArchiveKey(const char*) {}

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
  if (!path) return false;
  std::string found = ResolveLoosePath(path);
  if (found.empty()) return false;
  FILE* file = std::fopen(found.c_str(), "rb");
  if (!file) return false;
  unsigned char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.insert(out.end(), buffer, buffer + got);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}
