// Pictures drawn straight onto a screen surface. Offscreen, the kit's screen is a surface of its
// own, and most of what the game draws are small pictures whose every pixel is either opaque or
// fully transparent (the colour key), drawn whole or at one opacity. Those draws come out here
// exactly as the renderer's general blitter makes them, at a fraction of its cost.
#pragma once

#include <SDL.h>

// Whether every pixel of the ARGB8888 picture is opaque or fully transparent.
bool EveryPixelOpaqueOrClear(const SDL_Surface* argb);

enum class DrawWay {
  Copy,   // without blending: every pixel as it is, its alpha too
  Cover,  // blended at full opacity: opaque pixels replace the screen's, clear ones leave it
  Mix,    // blended at an opacity below full: opaque pixels are mixed into the screen's
};

// Draws `picture` (ARGB8888, every pixel opaque or clear) onto `screen` (ARGB8888) with its
// top-left corner at (x, y), clipped to the screen. `alpha` (0..255) is the opacity of a Mix.
void DrawOpaqueOrClear(const SDL_Surface* picture, SDL_Surface* screen, int x, int y, DrawWay way,
                       int alpha);
