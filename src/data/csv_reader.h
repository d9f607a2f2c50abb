// The character-by-character reader shared by every table file of the game: header lines
// skipped, a comma or a line feed ends a field, "/" starts a line that is thrown away, and
// fields are at most 64 characters. The loaders count the columns themselves, so a row may
// run across line ends.
#pragma once

constexpr int CsvFieldChars = 64;

enum CsvToken {
  CsvField,  // `field` holds the next field's text
  CsvBreak,  // a "/" line was skipped
  CsvEnd,    // end of the file; the file is closed and a field being read is dropped
};

struct CsvReader {
  int file;
  int length;
  char field[CsvFieldChars + 1];
};

// Opens the file through the kit and skips `headerLines` lines. False when it cannot be opened.
bool CsvOpen(CsvReader& reader, const char* path, int headerLines);
CsvToken CsvNext(CsvReader& reader);

// Conversions of a field: base-10 integer with the limits of a 32-bit long (leading blanks
// skipped, stops at the first non-digit, empty = 0), and a decimal number as atof reads it.
int CsvInt(const char* field);
float CsvFloat(const char* field);
