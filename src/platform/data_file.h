// Where the bytes of a data file come from: an archive standing for one of the path's folders,
// or the loose file. Every data-file open of the kit (tables, images, sounds) goes through here.
#pragma once

#include <string>
#include <vector>

void DataFileSetArchiveExtension(const char* ext);
void DataFileSetArchiveKey(const char* key);

// Reads the whole file; false when it cannot be found or read.
bool ReadDataFile(const char* path, std::vector<unsigned char>& out);

// Finds a loose file, ignoring the letter case of every path part on case-sensitive file
// systems. Returns the path as it exists on disk, or an empty string.
std::string ResolveLoosePath(const std::string& path);
