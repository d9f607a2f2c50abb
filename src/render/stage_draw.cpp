#include "render/stage_draw.h"

#include <cmath>
#include <cstring>

#include "actors/enemies.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "render/hud.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "state/upcalls.h"
#include "world/actor_pool.h"

namespace {

constexpr int DarkBlockType = 55;       // every block wears this look until the stage lights up
constexpr int NearBlockType = 73;       // a block that wakes while player 1 stands close ...
constexpr int NearBlockAwakeType = 74;  // ... and then animates as this type
constexpr int NearBlockReach = 96;
constexpr int RevealWipeSubType = 50;
constexpr int InstallFlashSubType = 53;
constexpr int LastBossSecondForm = 6;
constexpr int BannerTextBytes = 256;

// Pixels so far off any screen that an image there is never seen, yet every sum on them still
// fits an int.
constexpr double DrawReach = 1 << 24;

// The screen pixel of an image's corner: the position cut to whole pixels, less the frame's
// offset. False beyond DrawReach (an actor flung far away, a block placed far off by a damaged
// table or layout), and the image is then not drawn.
bool ImageCorner(float position, int offset, int& corner) {
  const double pixel = std::trunc(static_cast<double>(position)) - offset;
  if (!(pixel > -DrawReach && pixel < DrawReach)) return false;
  corner = static_cast<int>(pixel);
  return true;
}

// Shows the actor's current image and, where it has moved, up to `images` - 1 fading copies of
// its earlier positions; an invincible actor flickers by losing half its opacity every other
// frame.
void DrawActorImages(const Actor& a, int images) {
  for (int n = images; n >= 1; --n) {
    if (n > 1 && a.Left[n - 1] == a.Left[n] && a.Top[n - 1] == a.Top[n]) continue;
    SetBlendMode(1, 295 - 40 * n - 128 * ((a.BlinkTimer % 2) * a.Invincible));
    DrawActorFrame(a.Kind, a.Anime, a.Left[n - 1], a.Top[n - 1], a.SubType);
    SetBlendMode(1, 255);
  }
}

void DrawCurtain() {
  if (StageLit != 1 || CurtainDone != 0) return;
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const Actor& a = ActorPool[s];
    if (a.Kind == KindEffect && a.SubType == RevealWipeSubType) {
      // Only the part on the screen is painted: a damaged speed can fling the wipe far off.
      const float edge = a.Left[0];
      const int right = !(edge > 0.0f) ? 0 : edge < ScreenW ? static_cast<int>(edge) : ScreenW;
      PaintRect(0, 0, right, 720, ColorBlack, 1);
      return;
    }
  }
  CurtainDone = 1;
}

void DrawTriangles() {
  for (int s = PlayerSlots; s < ActorSlots; ++s) {
    const CornerPoint* p = TriangleCorners[s];
    if (p[0].X == 0) continue;
    SetBlendMode(1, 128);
    PaintTriangle(p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, ColorBlue, 1);
    SetBlendMode(1, 255);
  }
}

void DrawBlocks() {
  const int count = BlockCount < MaxBlocks ? BlockCount : MaxBlocks;
  for (int b = 0; b < count; ++b) {
    LoopIndex = b;
    Block& block = BlockTable[b];
    if (block.Visible == 0) continue;
    int type = block.Type;
    if (StageLit == 0) {
      type = DarkBlockType;
    } else if (RevealSlot > 0 && RevealSlot < ActorSlots &&
               block.Left < ActorPool[RevealSlot].Left[0]) {
      // The reveal wipe has not passed this block yet.
      type = DarkBlockType;
    }
    DrawBlock(type, block.Left, block.Top);
    if (Paused == 0) {
      block.FrameTick += 1;
      block.Angle += 1;
    }
  }
}

void DrawActors() {
  for (int s = 0; s < ActorSlots; ++s) {
    LoopIndex = s;
    const Actor& a = ActorPool[s];
    if (a.Kind == KindFree || a.Kind == KindSystemEffect) continue;
    const int images = (a.Kind == KindBoss && a.SubType == LastBossSecondForm) ? 5 : 1;
    // A player without spheres has no shield left: she pulses red.
    const bool warn = a.Kind == KindPlayer && a.SphereCount == 0;
    if (warn) {
      const int c = (FrameCounter % 64) * 4;
      SetTint(255, c, c);
    }
    DrawActorImages(a, images);
    if (warn) SetTint(255, 255, 255);

    if (a.Kind == KindEffect && a.SubType == InstallFlashSubType && RingCounter != 0) {
      const float r = static_cast<float>(RingBase) - static_cast<float>(RingCounter) * RingStep;
      const float cx = ActorPool[0].CenterX[0];
      const float cy = ActorPool[0].CenterY[0] + 4.0f;
      BlitImageStretched(static_cast<int>(cx - r), static_cast<int>(cy - r),
                         static_cast<int>(cx + r), static_cast<int>(cy + r), TitleSelectIconImage,
                         1);
    }
  }
}

void DrawFinalBanner() {
  if (FinalBanner != 1) return;
  TypeText(static_cast<int>(static_cast<float>(ScreenW) * 0.5f), 300, "...DESTROY THEM ALL ",
           BannerTyped);
  PaintCircle(1049, 336, static_cast<int>(30.0 - (BannerTimer % 20) * 1.5), ColorWhite, 1);
}

void DrawSystemEffects() {
  for (int s = 0; s < ActorSlots; ++s) {
    LoopIndex = s;
    const Actor& a = ActorPool[s];
    if (a.Kind != KindSystemEffect) continue;
    DrawActorImages(a, (a.SubType == 0 && a.Anime == 2) ? 10 : 1);
  }
}

}  // namespace

void DrawStage() {
  DrawCurtain();
  DrawTriangles();
  DrawBlocks();
  for (Actor& a : ActorPool) {
    if (a.Kind != KindFree && Paused == 0 && a.Freeze == 0) a.FrameTick += 1;
  }
  DrawActors();
  DrawFinalBanner();
  DrawHud();
  DrawSystemEffects();
  if (Paused == 1 && PauseOverlayCall != nullptr) PauseOverlayCall();
  DrawBossLifeBar();
}

void DrawBlock(int type, float x, float y) {
  if (LoopIndex < 0 || LoopIndex >= MaxBlocks) return;
  Block& block = BlockTable[LoopIndex];
  if (type == NearBlockType) {
    const float cx = ActorPool[0].CenterX[0];
    if (block.Left > cx - NearBlockReach && block.Right < cx + NearBlockReach) {
      type = NearBlockAwakeType;
    } else {
      block.FrameTick = 0;
      block.FrameNo = 0;
    }
  }
  if (type < 0 || type >= BlockTypes) return;
  if (block.FrameNo < 0 || block.FrameNo >= BlockFrames) return;
  const BlockFrame* frames = BlockAnimeTable[type];
  if (block.FrameTick == frames[block.FrameNo].FrameDuration) {
    block.FrameNo += 1;
    block.FrameTick = 0;
  }
  // A block can arrive here with a frame number from another type's animation (the dark look
  // before light-up, the reveal wipe): start such a block over instead of leaving its type's
  // frames behind for good.
  if (block.FrameNo >= frames[0].FrameCount || block.FrameNo >= BlockFrames) block.FrameNo = 0;
  // A type without frames has no images loaded.
  if (frames[0].FrameCount <= 0) return;
  if (!(frames[0].FrameImageW + block.Left > -32.0f && block.Left < ScreenW + 32.0f)) return;
  const BlockFrame& e = frames[block.FrameNo];
  // A damaged layout can put a block's top anywhere a float reaches.
  int left = 0, top = 0;
  if (!ImageCorner(x, e.FrameOffsetX, left) || !ImageCorner(y, e.FrameOffsetY, top)) return;
  BlitImage(left, top, BlockImages[type][block.FrameNo], 1);
}

void DrawActorFrame(int kind, int anime, float x, float y, int subType) {
  if (LoopIndex < 0 || LoopIndex >= ActorSlots) return;
  if (kind < 0 || kind >= AnimeKinds || subType < 0 || subType >= AnimeSubTypes || anime < 0 ||
      anime >= AnimeCount) {
    return;
  }
  Actor& a = ActorPool[LoopIndex];
  if (a.FrameNo < 0 || a.FrameNo >= AnimeFrames) return;
  const AnimeFrame* frames = AnimeTable[kind][subType][anime];
  if (a.FrameTick == frames[a.FrameNo].FrameDuration) {
    a.FrameNo += 1;
    a.FrameTick = 0;
  }
  // An actor that changed animation without starting it over may stand past the new one's end.
  if (a.FrameNo >= frames[0].FrameCount || a.FrameNo >= AnimeFrames) a.FrameNo = 0;
  // Only exactly 0 hides an actor; an animation without frames has no images loaded; a facing
  // other than left or right has no way to be drawn.
  if (a.Life == 0 || frames[0].FrameCount <= 0) return;
  if (a.Facing != 0 && a.Facing != 1) return;
  const AnimeFrame& e = frames[a.FrameNo];
  int left = 0, top = 0;
  if (!ImageCorner(x, e.FrameOffsetX, left) || !ImageCorner(y, e.FrameOffsetY, top)) return;
  if (a.Facing == 1) {
    // Giving the right edge first mirrors the image left to right.
    BlitImageStretched(left + e.FrameImageW, top, left, top + e.FrameImageH, e.FrameImage, 1);
  } else {
    BlitImage(left, top, e.FrameImage, 1);
  }
}

void TypeText(int centreX, int y, const char* text, int& shown) {
  char buffer[BannerTextBytes] = {};
  const int length = static_cast<int>(strnlen(text, BannerTextBytes - 1));
  int copy = shown < 0 ? 0 : (shown > length ? length : shown);
  std::memcpy(buffer, text, static_cast<size_t>(copy));
  if (shown < length) shown += 1;
  const int w = MeasureText(buffer, static_cast<int>(std::strlen(buffer)));
  PrintText(static_cast<int>(centreX - w * 0.5), y, buffer, ColorWhite, 0);
}
