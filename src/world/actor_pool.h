// Everything that moves in a stage is an Actor in one fixed pool; the terrain is a table of
// Blocks. A slot is in use while its Kind is not 0.
#pragma once

constexpr int ActorSlots = 512;
constexpr int PlayerSlots = 8;  // slots 0..7; slot 0 is player 1
constexpr int EdgeHistory = 16;
constexpr int CenterTrail = 128;
constexpr int MaxBlocks = 8192;

enum ActorKind : int {
  KindFree = 0,
  KindPlayer = 1,
  KindEnemy = 2,
  KindBoss = 3,
  KindEffect = 4,
  KindItem = 5,
  KindSystemEffect = 6,
};

struct Actor {
  float Left[EdgeHistory];  // entry 0 now, entry k the value k frames ago
  float Top[EdgeHistory];
  float Right[EdgeHistory];
  float Bottom[EdgeHistory];
  float CenterX[CenterTrail];
  float CenterY[CenterTrail];
  int Kind;
  int SubType;
  int Anime;
  int FrameTick;
  int FrameNo;
  int Facing;  // 0 faces left (image as stored), 1 faces right
  int Bounced;
  int Action;
  int PrevAction;
  int Timer;
  float VelX;  // a non-player moves by minus VelX
  float VelY;
  int Speed;
  int SpeedY;
  int ShotCount;
  int ShotPower;
  int Life;
  int JumpCount;
  int PlacementRow;
  int OwnerSlot;
  int Param;
  int LinkSlot;
  int SphereCount;
  int BlinkTimer;
  int Invincible;
  float Gravity;
  int OnSlipBlock;
  int CarryX;
  int Drift;
  int MaxJumps;
  int ShotType;
  int Freeze;
  int Param2;
  int SiblingCount;
};

struct Block {
  float Left;
  float Top;
  float Right;
  float Bottom;
  float MoveSpeed;
  int Cells;  // 0 = does not scroll with the world
  int CellsY;
  int Type;
  int Visible;
  int FrameTick;
  int FrameNo;
  int Angle;
  int Solid;
  int Installed;
};

extern Actor ActorPool[ActorSlots];
extern Block BlockTable[MaxBlocks];
