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
// How many animations the table of a kind and sub-type holds as read, 0 for a table not read
// (tests that write a table by hand set it): the loaders look no further into the table, most
// of which no data fills.
extern int AnimeTableAnimations[AnimeKinds][AnimeSubTypes];
extern BlockFrame BlockAnimeTable[BlockTypes][BlockFrames];
extern SlotEntry SlotTable[SlotGroups][SlotsPerGroup][SlotLevels];
