// What each pass of the frame loop costs on the CPU of the thread that runs it, split into the
// work that moves the game on and the drawing. Off unless a tool turns it on: the loop then
// pays one test at each switch between the two.
#pragma once

enum class FramePhase : int { Update = 0, Draw = 1 };

struct FrameCost {
  int scene = 0;          // the scene whose work the frame ran
  double updateMs = 0.0;  // input, game rules, loading, counters, messages
  double drawMs = 0.0;    // clearing, drawing, the frame-rate text and the present
};

void FrameCostEnable(bool on);
bool FrameCostEnabled();
// The frame loop: a frame begins in the update phase and ends after its messages.
void FrameCostBegin(int scene);
void FrameCostEnd();
// From here on the thread's time goes to `phase`.
void FrameCostPhase(FramePhase phase);
// The cost of the frame that ended last.
const FrameCost& LastFrameCost();
