/*
 * Formats the given frame number and the game's current global state as one line of JSON.
 */
#include "state_dump.h"

#include <cstdio>

#include "core/game.h"
#include "world/stage_globals.h"

std::string StateJson(int frame) {
  char text[512];
  // snprintf cuts off output beyond the buffer, so added fields must still fit.
  std::snprintf(text, sizeof text,
                "{\"frame\": %d, \"scene\": %d, \"erea\": %d, \"scrollX\": %.1f, \"stageLit\": %d, "
                "\"checkpoint\": %d, \"playerLevel\": %d, \"frameCounter\": %d, \"actors\": []}\n",
                frame, Scene, Erea, static_cast<double>(ScrollX), StageLit, Checkpoint, PlayerLevel,
                FrameCounter);
  return text;
}
