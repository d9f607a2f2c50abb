// The actors of the content pack: every player, enemy, boss, effect, item and system-effect
// picture with its animation table, and the standalone pictures drawn in the same style.
#pragma once

#include <string>

// Compiles every .spr file under `contentDir`/actors into `outDir`/img. On failure returns
// false and sets `error`.
bool BuildActorArt(const std::string& contentDir, const std::string& outDir, std::string* error);
