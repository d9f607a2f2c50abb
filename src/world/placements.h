// The layout files of an area: terrain blocks, enemy placements and items.
#pragma once

constexpr int EnemyRows = 1024;
constexpr int ItemRows = 256;
constexpr int KeyCount = 32;

struct EnemyRow {
  int X;  // world x
  int Y;
  int SubType;  // 0 = empty row
  int Spawned;  // 0 waiting, 1 its enemy is out, 2 defeated for good
  int Facing;
  int SphereCount;
  int Group;     // non-zero: every row of the group comes out together
  int Respawns;  // 1 = a defeated enemy lets the row create a new one
};

struct ItemRow {
  int X;  // world x; the item pass stops at the first row whose X is 0
  int Y;
  int SubType;
  int Param;
  int Key;    // index into KeysTaken
  int Taken;  // collected; kept by the row index until a new game
};

extern EnemyRow EnemyPlacement[EnemyRows];
extern ItemRow ItemPlacement[ItemRows];
extern int KeysTaken[KeyCount];  // a key once taken stays taken for the whole run

// Reads one layout file of area Erea: 0 blocks, 1 enemy placements, 2 items.
void LoadStageFile(int kind);
// Lets every item come back: a new game forgets which were collected.
void ClearItemsTaken();
