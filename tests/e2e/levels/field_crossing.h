// Takes the girl through a field of the real game to its gate, following the way the route model
// finds through the terrain a stretch at a time, shooting and installing power-ups on the way.
//
// The enemies are live. Wherever enemies or their shots are near, it makes a choice of how to
// meet them (go on, wait and shoot, step back, jump, go on a little and back off) and carries the
// line on in a forked copy of the game. A choice is kept only while she comes through unhurt: if
// she is hit before the next choice, the copy gives up and the next way is tried from the same
// frame. When every way hurts her, the choice before is taken again in another way; only when
// that fails too is a hit accepted, and never one that costs her last point of life. When a hit
// throws her off the route it plans again from where she lands.
#pragma once

namespace field {

// How a copy that carries a line of play on ends.
constexpr int Through = 0;   // through the gate, and whatever came after it went well
constexpr int Failed = 1;    // no way on at all (no route, out of frames, stuck)
constexpr int Hurt = 3;      // she was hit: the choice before it should be another
constexpr int Cornered = 4;  // every way from a choice hurt her: the choice before it should be

// From the start of field `area` (the stage just set up, her intro still to come) to its gate,
// within frame `limit` of the planned play; once she first stands in the field, she waits there
// `startDelay` frames. It returns only in the copy that went through; every
// other copy ends with its outcome, and each process waits for its copies and ends with them.
void CrossField(int area, int limit, int startDelay = 0);

}  // namespace field
