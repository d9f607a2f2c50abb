// The stage layouts of the content pack: blocks, enemy rows and item rows of every area.
#pragma once

#include <string>
#include <vector>

#include "level_source.h"

// Compiles every level source in `contentDir`/levels (the *.level files, with legend.txt and
// the block types of `contentDir`/screens/blocks.txt), one layout per area, sorted by area.
bool CompileLevels(const std::string& contentDir, std::vector<levels::Layout>* out,
                   std::string* error);

// Writes img/block/BlockPosition%02d.csv, img/chara/enemy/EnemyPosition%02d.csv and
// img/item/ItemPosition%02d.csv for the areas described in `contentDir`/levels. On failure
// returns false and sets `error`.
bool BuildLevels(const std::string& contentDir, const std::string& outDir, std::string* error);
