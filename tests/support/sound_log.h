// What the game played, read from the kit's sound log. The sound tables hold marked handles in
// the stage tests (sound effect n is SeMark + n, music slot n is BgmMark + n), so a logged call
// tells which table entry it came from without any sound file.
#pragma once

#include <string>

constexpr int SeMark = 1000;
constexpr int BgmMark = 2000;

// Fills SeSounds and BgmSounds with the marked handles and empties the log.
void MarkSoundHandles();

// The calls logged since the last MarkSoundHandles or KitSoundLogClear, space-separated:
// "+se5" a sound effect started once from the top, "-bgm0" music slot 0 halted,
// "+bgm13:loop" started looping, "+bgm0:loop:resume" looping without restarting;
// "+?42" a handle from neither table.
std::string SoundsHeard();
