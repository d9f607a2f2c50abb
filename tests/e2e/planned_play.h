// What the planners share: the frames they play in the real game, the pads pressed on them as
// the input script will hold them, and the forked copies in which they try a way of playing on.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "e2e/forked_copy.h"
#include "platform/kit.h"

namespace planned {

constexpr int Jump = PadButtonBit(3);     // "Jump & Cancel" with the default binding (C)
constexpr int Shot = PadButtonBit(4);     // "Shot" (A)
constexpr int Install = PadButtonBit(2);  // "Install & Decide" (X)

extern int Frame;              // frames played so far
extern int LastPad;            // the pad held on the last frame
extern std::vector<int> Pads;  // the pads of every recorded frame, frame 1 first

// Plays one frame of the real game with `pad` held; recorded in `Pads` unless it is only a
// look ahead.
void PlayFrame(int pad, bool record = true);

// Room that every copy forked after this call shares with this process (the copies run one at a
// time): made once per `T`, in memory of this process alone if the system gives no shared room.
void* SharedRoom(std::size_t bytes);
template <typename T>
T* Shared() {
  static T* room = static_cast<T*>(SharedRoom(sizeof(T)));
  return room;
}

// Nothing held for `frames` frames, each played by `step`.
inline void WaitWith(void (*step)(int pad), int frames) {
  for (int i = 0; i < frames; ++i) step(0);
}

// A press in one frame, let go in the next, each played by `step`.
inline void TapWith(void (*step)(int pad), int pad) {
  step(pad);
  step(0);
}

// Reads a planned input script back: the pad of every frame and its "# mark NAME FRAME" lines.
bool ReadScript(const std::string& path, std::vector<int>& pads,
                std::vector<std::pair<std::string, int>>& marks);

// A data folder of its own in /tmp: the pictures and sounds of `data` linked in, and no save
// file, so a plan starts with the default settings and what it saves stays out of the pack.
// Empty when it cannot be made.
std::string PrivateDataFolder(const std::string& data);

}  // namespace planned
