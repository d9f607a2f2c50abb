// Actor pictures and their animation-table rows, compiled from a small text language.
//
// A source file (.spr) describes one actor sub-type (or one standalone picture):
//
//   sprite enemy 5 hopper          kind (player enemy boss effect item systemeffect) and sub-type
//   picture img/DamageEffect.bmp   or: one picture written to that path
//   inherit _heroine.inc           read another file here (later colours override earlier ones)
//   color H 2fae6a [flat]          palette character; "flat" = no automatic edge shading
//   outline 100c18 | none          silhouette outline colour (default 100c18)
//   shade on|off                   automatic edge light and shadow (default on)
//   set key=value ...              table and canvas defaults for what follows
//   part NAME / rows / end         a reusable pixel map ('.' or ' ' = transparent)
//   anim N                         starts animation N; its frames follow
//   frame key=value ...            starts a frame; drawing commands follow
//
// Drawing commands, in canvas pixels (the canvas is blown up by `scale` when written):
//   draw PART X Y [flip]   map X Y / rows / end   rect C X Y W H   oval C CX CY RX RY
//   ring C CX CY RX RY T   line C X0 Y0 X1 Y1     poly C X,Y X,Y ...   dot C X Y
//   mirror   flip   shift DX DY   swap A B   base ANIM FRAME
// A colour C of '.' erases.
//
// Keys: dur, box=W,H (screen pixels), off=X,Y (else from anchor), anchor=bottom|center|top,
// speed, speedy, life, hurts, vuln, grav (written as given), terrain, canvas=W,H, scale.
#pragma once

#include <string>
#include <vector>

#include "common/image.h"

namespace sprite {

struct FrameRow {
  int duration = 8;
  int offsetX = 0;
  int offsetY = 0;
  int width = 0;
  int height = 0;
  int speed = 0;
  int speedY = 0;
  int life = 1;
  int hurts = 0;
  int vulnerable = 0;
  std::string gravity = "0";
  int terrain = 0;
};

struct Frame {
  FrameRow row;
  Image image;
};

struct Anim {
  int number = 0;
  std::string title;
  std::vector<Frame> frames;
};

struct Sprite {
  std::string kind;  // empty for a standalone picture
  int subType = -1;
  std::string name;
  std::string picturePath;  // standalone pictures only
  std::vector<Anim> anims;  // in increasing animation number
};

// Parses and draws one source file. On failure returns false and sets `error` to
// "file:line: why".
bool LoadSprite(const std::string& path, Sprite* out, std::string* error);

}  // namespace sprite
