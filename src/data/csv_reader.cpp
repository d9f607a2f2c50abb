#include "data/csv_reader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/kit.h"

namespace {

// The tables were written by a reader that kept each byte in a signed char, so a byte of 255
// ends the file just as the end itself does.
bool IsEnd(int c) {
  return static_cast<signed char>(c) == -1;
}

// Reads up to and including the next line feed; false when the file ends first.
bool SkipLine(CsvReader& reader) {
  while (true) {
    int c = ReadDataChar(reader.file);
    if (IsEnd(c)) return false;
    if (c == '\n') return true;
  }
}

CsvToken Finish(CsvReader& reader) {
  if (reader.file) CloseDataFile(reader.file);
  reader.file = 0;
  reader.length = 0;
  reader.field[0] = '\0';
  return CsvEnd;
}

}  // namespace

bool CsvOpen(CsvReader& reader, const char* path, int headerLines) {
  reader.length = 0;
  reader.field[0] = '\0';
  reader.file = OpenDataFile(path);
  if (!reader.file) return false;
  for (int i = 0; i < headerLines; ++i) {
    if (!SkipLine(reader)) {
      Finish(reader);
      return true;  // opened, but there is nothing after the header
    }
  }
  return true;
}

CsvToken CsvNext(CsvReader& reader) {
  if (!reader.file) return CsvEnd;
  reader.length = 0;
  while (true) {
    int c = ReadDataChar(reader.file);
    if (IsEnd(c)) return Finish(reader);
    if (c == '/') {
      reader.length = 0;
      reader.field[0] = '\0';
      if (!SkipLine(reader)) return Finish(reader);
      return CsvBreak;
    }
    if (c == ',' || c == '\n') {
      reader.field[reader.length] = '\0';
      return CsvField;
    }
    reader.field[reader.length++] = static_cast<char>(c);
    if (reader.length == CsvFieldChars) {
      reader.field[reader.length] = '\0';
      return CsvField;
    }
  }
}

int CsvInt(const char* field) {
  long value = std::strtol(field, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float CsvFloat(const char* field) {
  double value = std::atof(field);
  // Out of float range becomes infinity, as the conversion does in hardware.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return value > 0 ? HUGE_VALF : -HUGE_VALF;
  return static_cast<float>(value);
}
