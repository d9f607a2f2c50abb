// The ways an actor comes into being and the player's installed blocks.
#pragma once

// Fills a player slot (0..7): slot -1 takes the first free one. Callers also use it for the
// intro collector and the walking-shot overlay, which live in player slots.
void SpawnPlayer(int subType, int kind, float x, float y, int facing, int slot);
// Fills the first free slot from `start` on, with the extras of its kind; e and f are spawn
// parameters some kinds use.
void SpawnActor(int start, int kind, float x, float y, int subType, int anime, int facing, int e,
                int f);
// An effect made as SpawnActor makes it, without the extras of its kind, with Life 1.
void EmitEffect(int subType, float x, float y, int anime, int facing);
// Places a 32x32 block of type 14 in the first empty block record.
void InstallBlock(float x, float y);
