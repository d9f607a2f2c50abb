/*
 * Turns the bytes of a CSV file into rows of text fields, then into animation and block entries.
 * ReadTableRows does the splitting and numbers each row by group and index; the two Parse
 * functions run it in table mode, pick columns by position and drop what lies beyond the game's
 * limits.
 */
#include "common/table_reader.h"

#include <cstdlib>

std::vector<TableRow> ReadTableRows(const std::vector<unsigned char>& bytes, int headerLines,
                                    int columns, bool slashEndsRow) {
  std::vector<TableRow> rows;
  size_t pos = 0;
  // The loop also steps past the last line feed it counts, so `pos` ends on the first byte after
  // the headings.
  for (int skipped = 0; skipped < headerLines && pos < bytes.size(); ++pos)
    if (bytes[pos] == '\n') ++skipped;
  TableRow current;
  int group = 0;
  int index = 0;
  std::string field;
  auto endField = [&] {
    current.fields.push_back(field);
    field.clear();
    // A row is finished by its column count, not by the line end. With 3 columns, "1,2\n3,4\n"
    // gives the row 1, 2, 3 and leaves 4 waiting.
    if (int(current.fields.size()) == columns) {
      current.group = group;
      current.index = index++;
      rows.push_back(current);
      current.fields.clear();
    }
  };
  while (pos < bytes.size()) {
    signed char c = static_cast<signed char>(bytes[pos++]);
    if (c == -1) break;  // a 255 byte reads as the end, like the game's signed read
    if (c == '/') {
      while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
      ++pos;
      field.clear();
      if (slashEndsRow) {
        // In layout mode a "/" line uses up a row number: after 16 such lines the first real row
        // has index 16.
        current.fields.clear();
        ++index;
      } else {
        ++group;
        index = 0;
      }
      continue;
    }
    if (c == ',' || c == '\n') {
      endField();
      continue;
    }
    field.push_back(c);
    // A field closes as soon as it holds 64 characters, so a comma right after the 64th adds an
    // empty field.
    if (field.size() == 64) endField();
  }
  return rows;
}

// Text that does not start with a number, an empty column included, gives 0.
int FieldInt(const std::string& field) {
  return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}

float FieldFloat(const std::string& field) {
  return static_cast<float>(std::atof(field.c_str()));
}

std::vector<std::vector<AnimeRow>> ParseAnimeTable(const std::vector<unsigned char>& bytes) {
  std::vector<std::vector<AnimeRow>> anims;
  for (const TableRow& row : ReadTableRows(bytes, 2, 19, false)) {
    if (row.group >= 64 || row.index >= 16) continue;
    // Groups without rows before this one are created empty, so the position in `anims` stays
    // equal to the group number.
    if (int(anims.size()) <= row.group) anims.resize(row.group + 1);
    const std::vector<std::string>& f = row.fields;
    AnimeRow a;
    a.duration = FieldInt(f[2]);
    a.offsetX = FieldInt(f[3]);
    a.offsetY = FieldInt(f[4]);
    a.width = FieldInt(f[5]);
    a.height = FieldInt(f[6]);
    a.speed = FieldInt(f[7]);
    a.speedY = FieldInt(f[8]);
    a.life = FieldInt(f[9]);
    a.hurts = FieldInt(f[10]);
    a.vulnerable = FieldInt(f[11]);
    a.gravity = FieldFloat(f[12]);
    a.terrain = FieldInt(f[13]);
    anims[row.group].push_back(a);
  }
  return anims;
}

std::vector<std::vector<BlockRow>> ParseBlockTable(const std::vector<unsigned char>& bytes) {
  std::vector<std::vector<BlockRow>> types;
  for (const TableRow& row : ReadTableRows(bytes, 2, 7, false)) {
    // Both limits are checked before the resize, so a long file cannot grow the result past the
    // game's 128 types.
    if (row.group >= 128 || row.index >= 16) continue;
    if (int(types.size()) <= row.group) types.resize(row.group + 1);
    const std::vector<std::string>& f = row.fields;
    types[row.group].push_back(
        BlockRow{FieldInt(f[2]), FieldInt(f[3]), FieldInt(f[4]), FieldInt(f[6])});
  }
  return types;
}
