// The data-folder check: what the game would fail to load, and table values that would keep a
// behaviour from showing.
#pragma once

#include <string>
#include <vector>

// Reads the folder `dir` the way the game does (archives first, letter case ignored) and
// returns one line per problem, empty when the folder is complete:
//   "missing: PATH (why)"       a file the catalogue would load is not there
//   "table: ..."                a table breaks a rule a behaviour relies on
//   "layout: ..."               a stage layout uses a block type or actor without frames
//   "folder: ..."               two names in one folder differ only in letter case
std::vector<std::string> CheckDataFolder(const std::string& dir);
