// The stage layouts of the content pack: blocks, enemy rows and item rows of every area.
#pragma once

#include <string>

// Writes img/block/BlockPosition%02d.csv, img/chara/enemy/EnemyPosition%02d.csv and
// img/item/ItemPosition%02d.csv for the areas described in `contentDir`/levels. On failure
// returns false and sets `error`.
bool BuildLevels(const std::string& contentDir, const std::string& outDir, std::string* error);
