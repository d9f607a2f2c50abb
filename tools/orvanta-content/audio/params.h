// `key=value` parameter lists of the instrument and sound-effect sources. Every key must be
// read by its user, so a misspelt parameter is reported instead of silently ignored.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ParamList {
  std::map<std::string, std::string> values;
  std::map<std::string, bool> read;
  std::string error;  // the first bad value met

  bool Has(const std::string& key) const { return values.count(key) != 0; }
  // Plain number; `fallback` when absent.
  double Number(const std::string& key, double fallback);
  // "a>b" (a sweep from a to b) or "a" (both ends a).
  void Range(const std::string& key, double fallback, double* from, double* to);
  // "a,b,c": fills out[0], out[1], ... (growing it); entries not given keep their values.
  void Numbers(const std::string& key, std::vector<double>* out);
  // The raw text of a value; `fallback` when absent.
  std::string Text(const std::string& key, const std::string& fallback);
  // False with a message naming the first key nobody read, or the first bad value.
  bool Finish(std::string* message) const;
};

// Splits a line into words at blanks; a '#' starts a comment.
std::vector<std::string> SplitWords(const std::string& line);

// Reads words[from..] as key=value pairs. False with a message on a word without '='.
bool ParseParams(const std::vector<std::string>& words, size_t from, ParamList* params,
                 std::string* message);
