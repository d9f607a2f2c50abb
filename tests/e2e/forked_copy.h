// The forked copies in which the planners try a way of playing on, one at a time, each copy
// waiting for the one it forked.
#pragma once

namespace planned {

// Carries the play on in a forked copy: returns true in the copy, and false in this process
// once the copy has ended, with the outcome it passed on in `outcome`. A copy that could not be
// made, or that the system ended (out of memory, most often) or that crashed, says nothing about
// the way it tried: the whole chain of copies then ends, and the first process says why on the
// terminal and exits with `BrokenExit`.
bool Carry(int* outcome);

// Ends a copy with `outcome` (0 to 124; `BrokenOutcome` is the chain's own), for the process that
// waits for it.
[[noreturn]] void PassOn(int outcome);

// Copies deep this process is since its program started (0 in the first process and in one
// started afresh): the system's cost of each further copy grows with it.
extern int CopiesDeep;

constexpr int BrokenExit = 2;
constexpr int BrokenOutcome = 125;  // what a copy passes on after a break, up the chain

// For a process a copy started afresh in its place (exec): it ends as that copy would, so a
// break after it is passed on, not taken for the first process's.
void ActAsCopy();

}  // namespace planned
