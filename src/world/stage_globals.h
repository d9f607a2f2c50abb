// Stage-wide globals shared by the stage frame, the player, the screens and the drawing.
#pragma once

extern int Erea;  // 0..4 the five fields, 5..9 their boss arenas
extern float ScrollX;
extern int ScrollLimitLeft;
extern int ScrollLimitRight;
extern int LightUpX;
extern int StageLit;
extern int RevealSlot;  // slot of the reveal effect made at light-up; 0 = none
extern int Checkpoint;
extern int GateSpawned;
extern int CarryOver;
extern float GravityScale;
extern int Paused;
extern int DeathTimer;
extern int IntroRunning;
extern int LoopIndex;
extern int LoopIndex2;
extern int SpawnedSlot;
extern int BlockCount;  // blocks in use; 8192 before the first stage
extern int PlayerLevel;
extern int HudX;
extern int HudY;
extern int Lives;        // tries left
extern int FinalBanner;  // 1 while the banner before the last boss's second form runs
extern int BannerTimer;
