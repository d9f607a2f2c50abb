// The game's table reader, for tools that must see a CSV file exactly as the game does.
#pragma once

#include <string>
#include <vector>

struct TableRow {
  int group = 0;  // animation (actor tables) or block type (block table)
  int index = 0;  // frame within the group, or row number of a layout file
  std::vector<std::string> fields;
};

// Splits `bytes` as the game does: `headerLines` whole lines skipped; fields end at a comma or
// a line feed and hold at most 64 characters; columns are counted across line ends and a row
// is complete after `columns` fields; a "/" discards the rest of its line. In table mode a "/"
// line starts the next group; in layout mode (`slashEndsRow`) it ends the current row instead.
// A field still open at the end of the bytes is dropped.
std::vector<TableRow> ReadTableRows(const std::vector<unsigned char>& bytes, int headerLines,
                                    int columns, bool slashEndsRow);

// strtol in base 10 and atof, as the game converts its columns.
int FieldInt(const std::string& field);
float FieldFloat(const std::string& field);

// One frame entry of an animation table as the game fills it from the file.
struct AnimeRow {
  int duration = 0, offsetX = 0, offsetY = 0, width = 0, height = 0, speed = 0, speedY = 0;
  int life = 0, hurts = 0, vulnerable = 0, terrain = 0;
  float gravity = 0;
};
// Animations of one actor table: [animation][frame], at most 64 x 16 as the game keeps them.
std::vector<std::vector<AnimeRow>> ParseAnimeTable(const std::vector<unsigned char>& bytes);

struct BlockRow {
  int duration = 0, offsetX = 0, offsetY = 0, solid = 0;
};
// Block types of the block table: [type][frame], at most 128 x 16.
std::vector<std::vector<BlockRow>> ParseBlockTable(const std::vector<unsigned char>& bytes);
