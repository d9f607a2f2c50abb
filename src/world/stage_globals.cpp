#include "world/stage_globals.h"

int Erea;
float ScrollX;
int ScrollLimitLeft;
int ScrollLimitRight;
int LightUpX;
int StageLit;
int RevealSlot;
int Checkpoint;
int GateSpawned;
int CarryOver;
float GravityScale;
int Paused;
int DeathTimer;
int IntroRunning;
int LoopIndex;
int LoopIndex2;
int SpawnedSlot;
int BlockCount = 8192;
int PlayerLevel;
int HudX;
int HudY;
int Lives;
int FinalBanner;
int BannerTimer;
