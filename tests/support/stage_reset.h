// A clean stage for the world, player, contact, effect and drawing tests: empty pool and blocks,
// zeroed tables, no images loaded, field 0 dark and unscrolled, the gate already spawned, a fixed
// random seed, and marked sound handles with an empty sound log (support/sound_log.h).
#pragma once

struct Actor;
struct AnimeFrame;

void ResetStageForTest();

// Frame 0 of an animation, which becomes one frame long: its box, speeds, life and gravity.
AnimeFrame& FirstFrame(int kind, int subType, int anime, int width, int height, int speed = 0,
                       int speedY = 0, int life = 0, float gravity = 0.0f);

// A live actor (Life 1) straight into a slot, box (x, y, w, h) with its centre; the slot's other
// fields stay as they were.
Actor& PutActor(int slot, int kind, int subType, float x, float y, float w, float h);
// Live actors of a kind and sub-type (and animation, unless -1) past the player slots.
int CountLive(int kind, int subType, int anime = -1);
