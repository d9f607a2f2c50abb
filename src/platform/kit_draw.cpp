// Drawing on the back buffer: images, shapes, and the blend, tint and colour-key settings.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/blit.h"
#include "platform/kit.h"
#include "platform/kit_state.h"

namespace kitsdl {

// Sets up the renderer for the shapes drawn next. The blend value counts in mode 1 alone; in other
// modes the shape is drawn at 255 and simply overwrites what is there. The tint plays no part. For
// 0xFF8040 the shifts give red 255, green 128, blue 64.
void SetDrawColor(Color color) {
  int alpha = kit.blendMode == 1 ? kit.blendValue : 255;
  SDL_SetRenderDrawBlendMode(kit.renderer, alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(kit.renderer, (color >> 16) & 255, (color >> 8) & 255, color & 255, alpha);
}

// SDL keeps these settings with the texture, so they are set again before each draw; otherwise a
// picture would carry the opacity or tint of its previous one.
void PrepareTexture(SDL_Texture* texture, int transparent, bool opaque) {
  int alpha = kit.blendMode == 1 ? kit.blendValue : 255;
  // An opaque picture has no clear pixels to leave out, so `transparent` alone does not make it
  // blend. An opacity below 255 blends even when `transparent` is 0.
  SDL_SetTextureBlendMode(
      texture, (transparent && !opaque) || alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_SetTextureColorMod(texture, kit.tintR, kit.tintG, kit.tintB);
}

// Draws past the renderer, straight into the offscreen surface. False means nothing was drawn and
// the caller must use a texture: there are no kept pixels, no offscreen surface, or a tint, which
// DrawOpaqueOrClear has no parameter for.
bool DrawKeptPixels(SDL_Surface* pixels, bool opaque, int x, int y, int transparent) {
  if (!pixels || !kit.offscreenSurface || kit.tintR != 255 || kit.tintG != 255 ||
      kit.tintB != 255) {
    return false;
  }
  // The way the renderer would blend it (PrepareTexture), drawn here.
  const int alpha = kit.blendMode == 1 ? kit.blendValue : 255;
  // Opacity is decided first: mode 1 with value 128 is a Mix whatever `transparent` says. At 255,
  // a transparent draw of a picture with clear pixels is a Cover, and the rest are a Copy.
  const DrawWay way = alpha < 255              ? DrawWay::Mix
                      : transparent && !opaque ? DrawWay::Cover
                                               : DrawWay::Copy;
  // What the renderer was given before is on the screen first.
  SDL_RenderFlush(kit.renderer);
  // SDL may hold draw calls back in a batch; without the flush before this, shapes asked for
  // earlier would land on top of the picture.
  DrawOpaqueOrClear(pixels, kit.offscreenSurface, x, y, way, alpha);
  return true;
}

}  // namespace kitsdl

using namespace kitsdl;

namespace {

void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, Color color) {
  int alpha = kit.blendMode == 1 ? kit.blendValue : 255;
  SDL_Color c = ToSdlColor(color, alpha);
  SDL_Vertex v[3] = {{{x1, y1}, c, {0, 0}}, {{x2, y2}, c, {0, 0}}, {{x3, y3}, c, {0, 0}}};
  // Geometry takes its colour from the vertices, but without a texture its blend mode is the
  // renderer's draw blend mode, so that must be set here.
  SDL_SetRenderDrawBlendMode(kit.renderer, alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(kit.renderer, nullptr, v, 3, nullptr, 0);
}

}  // namespace

void BlitImage(int x, int y, ImageHandle image, int transparent) {
  if (kit.drawingOff) return;
  ImageEntry* entry = DrawableImage(image);
  if (!entry) return;
  if (DrawKeptPixels(entry->pixels, entry->opaque, x, y, transparent)) return;
  SDL_Texture* texture = TextureOf(*entry);
  if (!texture) return;
  PrepareTexture(texture, transparent, entry->opaque);
  SDL_Rect to{x, y, entry->w, entry->h};
  SDL_RenderCopy(kit.renderer, texture, nullptr, &to);
}

void BlitImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent) {
  if (kit.drawingOff) return;
  ImageEntry* entry = DrawableImage(image);
  if (!entry) return;
  // Crossed corners ask for a mirrored picture. With x1 = 100 and x2 = 60 the swap gives a 40
  // pixel wide target starting at 60, flipped horizontally.
  int flip = SDL_FLIP_NONE;
  if (x1 > x2) {
    std::swap(x1, x2);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (y1 > y2) {
    std::swap(y1, y2);
    flip |= SDL_FLIP_VERTICAL;
  }
  if (x1 == x2 || y1 == y2) return;
  SDL_Rect to{x1, y1, x2 - x1, y2 - y1};
  // Mirrored at its own size with transparency, as actors facing right are drawn: the mirrored
  // copy made once draws as a plain copy does, where flipping at every draw costs many times
  // that. Stretched or drawn without transparency, it is flipped as it is drawn.
  if (flip == SDL_FLIP_HORIZONTAL && transparent && to.w == entry->w && to.h == entry->h) {
    // Mirroring only moves pixels, so `opaque` holds for the copy too. If neither the mirrored
    // pixels nor a mirrored texture can be had, control falls through to the flip at draw time
    // below.
    if (DrawKeptPixels(MirroredPixels(*entry), entry->opaque, x1, y1, transparent)) return;
    if (SDL_Texture* mirrored = MirroredTexture(*entry)) {
      PrepareTexture(mirrored, transparent, entry->opaque);
      SDL_RenderCopy(kit.renderer, mirrored, nullptr, &to);
      return;
    }
  }
  SDL_Texture* texture = TextureOf(*entry);
  if (!texture) return;
  PrepareTexture(texture, transparent, entry->opaque);
  SDL_RenderCopyEx(kit.renderer, texture, nullptr, &to, 0.0, nullptr,
                   static_cast<SDL_RendererFlip>(flip));
}

void PaintRect(int x1, int y1, int x2, int y2, Color color, int filled) {
  if (kit.drawingOff) return;
  if (!kit.renderer) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  SetDrawColor(color);
  // The second corner lies outside: x from 10 to 20 covers columns 10 to 19, for the outline as
  // well.
  SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
  if (filled) {
    SDL_RenderFillRect(kit.renderer, &rect);
  } else {
    SDL_RenderDrawRect(kit.renderer, &rect);
  }
}

void PaintCircle(int x, int y, int radius, Color color, int filled) {
  if (kit.drawingOff) return;
  if (!kit.renderer || radius < 0) return;
  SetDrawColor(color);
  if (filled) {
    for (int dy = -radius; dy <= radius; ++dy) {
      // Half the width of this row, rounded down: radius 5 at dy = 3 gives 4, a run of 9 pixels.
      // Radius 0 leaves a single pixel. Doubles keep the squares from overflowing an int.
      int half = static_cast<int>(std::sqrt(double(radius) * radius - double(dy) * dy));
      SDL_RenderDrawLine(kit.renderer, x - half, y + dy, x + half, y + dy);
    }
    return;
  }
  // Midpoint circle: one point per octant step.
  std::vector<SDL_Point> points;
  int px = radius, py = 0, err = 1 - radius;
  while (px >= py) {
    SDL_Point octants[8] = {{x + px, y + py}, {x + py, y + px}, {x - py, y + px}, {x - px, y + py},
                            {x - px, y - py}, {x - py, y - px}, {x + py, y - px}, {x + px, y - py}};
    points.insert(points.end(), octants, octants + 8);
    ++py;
    // `err` tells whether the next midpoint is inside the circle: if negative, px stays, else it
    // steps inwards. Radius 5 starts at err = -4 and visits (5,0), (5,1), (5,2) and (4,3), each
    // mirrored into eight points, until py passes px.
    if (err < 0) {
      err += 2 * py + 1;
    } else {
      --px;
      err += 2 * (py - px) + 1;
    }
  }
  SDL_RenderDrawPoints(kit.renderer, points.data(), static_cast<int>(points.size()));
}

void PaintTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color, int filled) {
  if (kit.drawingOff) return;
  if (!kit.renderer) return;
  if (filled) {
    FillTriangle(float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), color);
    return;
  }
  SetDrawColor(color);
  // The first corner is repeated because SDL joins successive points without closing the figure.
  SDL_Point points[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}};
  SDL_RenderDrawLines(kit.renderer, points, 4);
}

void PaintLine(int x1, int y1, int x2, int y2, Color color, int thickness) {
  if (kit.drawingOff) return;
  if (!kit.renderer) return;
  if (thickness <= 1) {
    SetDrawColor(color);
    SDL_RenderDrawLine(kit.renderer, x1, y1, x2, y2);
    return;
  }
  // A thick line is a quad around the segment, drawn as two triangles.
  float dx = float(x2 - x1), dy = float(y2 - y1);
  float length = std::sqrt(dx * dx + dy * dy);
  // A segment without length has no direction, and the division below would be by zero. A disc
  // stands in for it: thickness 5 gives radius 2, so 5 pixels across.
  if (length == 0.0f) {
    PaintCircle(x1, y1, thickness / 2, color, 1);
    return;
  }
  // The offset at right angles to the segment, half the thickness long. From (0,0) to (10,0) at
  // thickness 4 it is (0,2), so the quad reaches from y = -2 to y = 2, with its ends flat at the
  // two points.
  float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
  FillTriangle(x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, color);
  FillTriangle(x1 + nx, y1 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny, color);
}

// Stays in force for later draws until set again.
void SetBlendMode(int mode, int value) {
  kit.blendMode = mode;
  kit.blendValue = Clamp255(value);
}

void SetTint(int r, int g, int b) {
  kit.tintR = Clamp255(r);
  kit.tintG = Clamp255(g);
  kit.tintB = Clamp255(b);
}

// Clamping keeps a channel from spilling into its neighbour: (300, 128, 0) gives 0xFF8000. The top
// byte stays 0, as opacity comes from the blend mode.
Color PackColor(int r, int g, int b) {
  return (Color(Clamp255(r)) << 16) | (Color(Clamp255(g)) << 8) | Color(Clamp255(b));
}

// Only stored here; it takes effect as pictures are loaded, so it has to be set before them.
void SetColorKey(int r, int g, int b) {
  kit.keyR = Clamp255(r);
  kit.keyG = Clamp255(g);
  kit.keyB = Clamp255(b);
}
