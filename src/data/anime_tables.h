// The three tables loaded from CSV text at start-up: actor animations, terrain block
// animations and the power-up slots of the gauge.
#pragma once

#include "platform/kit.h"

constexpr int AnimeKinds = 7;
constexpr int AnimeSubTypes = 64;
constexpr int AnimeCount = 64;
constexpr int AnimeFrames = 16;

struct AnimeFrame {
  ImageHandle FrameImage;
  int FrameDuration;
  int FrameOffsetX;
  int FrameOffsetY;
  int FrameCount;  // frame 0 only
  int FrameImageW;
  int FrameImageH;
  int FrameWidth;
  int FrameHeight;
  int FrameLife;
  int FrameSpeed;
  int FrameSpeedY;
  int FrameHurts;
  int FrameVulnerable;
  int FrameTerrain;
  float FrameGravity;
};

constexpr int BlockTypes = 128;
constexpr int BlockFrames = 16;

struct BlockFrame {
  int FrameDuration;
  int FrameOffsetX;
  int FrameOffsetY;
  int Solid;
  int FrameCount;  // frame 0 only
  int FrameImageW;
  int FrameImageH;
};

constexpr int SlotGroups = 6;
constexpr int SlotsPerGroup = 16;
constexpr int SlotLevels = 16;
constexpr int SlotNameBytes = 72;

struct SlotEntry {
  char Name[SlotNameBytes];
  int Equipped;
  ImageHandle HighlightImage;
  ImageHandle Image;
  int HighlightW;
  int HighlightH;
  int CellWidth;
  int Usable;
};

extern AnimeFrame AnimeTable[AnimeKinds][AnimeSubTypes][AnimeCount][AnimeFrames];
// Which kind and sub-type has had its table read (or written by hand, in tests).
extern bool AnimeTableLoaded[AnimeKinds][AnimeSubTypes];
extern BlockFrame BlockAnimeTable[BlockTypes][BlockFrames];
extern SlotEntry SlotTable[SlotGroups][SlotsPerGroup][SlotLevels];
