// The shots of enemies and bosses and the effects that turn into others (bomb, spinner, burst,
// crawler, rain cloud), with the small helpers every effect family shares.
#pragma once

#include "data/anime_tables.h"
#include "world/actor_pool.h"

// Frame 0 of an effect animation; numbers outside the table read as an empty frame.
const AnimeFrame& EffectFrame(int subType, int anime);
// The angle from one actor's centre toward another's, y downwards.
double AimAngle(const Actor& from, const Actor& to);
// Sets the velocity of a speed s along angle a (a non-player flies by minus VelX).
void FlyAlong(Actor& e, double a, double s);

// The behaviour of an enemy or boss shot in slot LoopIndex; other sub-types do nothing here.
void UpdateShotEffect(Actor& e);
