// Stage-wide globals shared by the stage frame, the player, the screens and the drawing.
#pragma once

constexpr int EreaCount = 10;  // five fields, then their five boss arenas

extern int Erea;  // 0..4 the five fields, 5..9 their boss arenas
extern float ScrollX;
extern int ScrollLimitLeft;
extern int ScrollLimitRight;  // 0 in the boss arenas: they never scroll
extern int LightUpX;
extern int StageLit;    // 1 once the player has passed the light-up point of the area
extern int RevealSlot;  // slot of the wipe that follows the light-up; 0 = none
extern int GateX;       // world x of the gate to the boss arena
extern int GateY;
extern int Checkpoint;   // restart point reached in this area: 0, 1 or 2
extern int GateSpawned;  // the gate has been created in this stage
extern int CarryOver;    // 1 = the next stage set-up keeps the power-ups (through the gate)
extern float GravityScale;
extern int Paused;
extern int PauseCursor;  // the pause menu's line; every stage set-up puts it back on the first
extern int LoopIndex;    // during the behaviour pass: the slot of the actor being run
extern int LoopIndex2;
extern int SpawnedSlot;  // slot (or block) used by the latest spawn
extern int BlockCount;   // blocks in use; 8192 before the first stage
extern int PlayerLevel;
extern int HudX;
extern int HudY;

// The stage frame's timers and end conditions.
extern int Lives;           // tries left; 3 when an area is started
extern int PlayerDown;      // the player has been defeated
extern int DeathTimer;      // frames since PlayerDown
extern int ClearKind;       // 0 none, 1 a boss was defeated, 2 the last boss's first form was
extern int ClearTimer;      // frames since ClearKind became non-zero
extern int FinalBanner;     // the banner before the last boss's second form is running
extern int BannerTimer;     // its frame count
extern int KeyFreeze;       // 1 while the world is held after a key has been taken
extern int KeyFreezeTimer;  // frames of that hold still to run
extern int IntroRunning;    // 1 while the intro collector waits for its 20 spheres
extern int EreaFrames[EreaCount];  // stage frames played per area, for the rank
extern int EreaHits[EreaCount];    // times the player was hurt, per area
extern int EreaTries[EreaCount];   // starts of each area from the area select, for the rank

// What the stage drawing shows beside the actors, set by the update side.
extern int CurtainDone;  // 1 once the reveal wipe has gone; the curtain test is then skipped
extern int BannerTyped;  // bytes of the final banner shown so far; kept for the whole run
// The shrinking ring of the install flash, drawn around player 1 while RingCounter is not 0.
extern int RingCounter;
extern int RingBase;    // start half-size
extern float RingStep;  // shrink per frame
