/*
 * Gives the stage-wide globals their storage; static initialization zeroes them before main except
 * BlockCount, whose 8192 stands until a block layout has been read.
 */
#include "world/stage_globals.h"

int Erea;
float ScrollX;
int ScrollLimitLeft;
int ScrollLimitRight;
int LightUpX;
int StageLit;
int RevealSlot;
int GateX;
int GateY;
int Checkpoint;
int GateSpawned;
int CarryOver;
float GravityScale;
int Paused;
int PauseCursor;
int LoopIndex;
int LoopIndex2;
int SpawnedSlot;
int BlockCount = 8192;
int PlayerLevel;
int HudX;
int HudY;

int Lives;
int PlayerDown;
int DeathTimer;
int ClearKind;
int ClearTimer;
int FinalBanner;
int BannerTimer;
int KeyFreeze;
int KeyFreezeTimer;
int IntroRunning;
int EreaFrames[EreaCount];
