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

// Where a backtracking fight stands between two choices: with the frames played so far it is all
// a fresh process needs to fight on as this one would.
struct Standing {
  int guardLife = -1;
  bool hitAccepted = false;
  bool accepting = false;
  int linesLeft = 0;
  int firstFormBeaten = 0;
};

// Called in the copy that carries a chosen plan on, once it is `LongChain` copies deep
// (planned::CopiesDeep), with where the fight stands; it may start afresh in this copy's place
// (and not return). Null: the chain just grows.
extern void (*OnLongChain)(const Standing& standing);
constexpr int LongChain = 240;

// Fights on, with backtracking, from where a fight stood (OnLongChain) in a process that has
// played the same frames; as FightBoss.
bool FightOn(int area, int limit, const Standing& standing);

}  // namespace boss
