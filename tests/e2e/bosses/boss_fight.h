// Fights the boss of an arena in the real game a few frames at a time: before each step it tries
// a handful of short plans (stand and shoot, walk either way, jump, jump over) in forked copies of
// the game, plays each a little further with her facing the boss and shooting, and keeps the plan
// whose copy came out best (the boss beaten, she alive, with the most Life and spheres, the boss
// with the least Life).
#pragma once

namespace boss {

// The frame on which the first form of the last boss fell, or 0.
extern int FirstFormBeaten;

// With backtracking the best few plans of each choice are carried on in turn in forked copies,
// and one is kept only while she comes through it unhurt (as the field crossing meets its
// enemies): FightBoss then returns only in the copy that played on, and a copy whose line went
// wrong ends with 3 (hurt), 4 (cornered) or 6 (doomed: the hit that cannot be avoided nearby
// would take her last point of Life). Without it, the best plan is simply played.
extern bool Backtrack;
constexpr int Doomed = 6;

// Plays the pads of a fight already planned (a prefix of an earlier plan), as the fight does.
void Replay(int pad);

// Fights in arena `area` until the area-clear scene, a lost try, or frame `limit` of the planned
// play; true when the area was cleared.
bool FightBoss(int area, int limit);

}  // namespace boss
