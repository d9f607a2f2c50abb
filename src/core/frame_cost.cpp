#include "core/frame_cost.h"

#include <ctime>

namespace {

bool Enabled = false;
FramePhase Current = FramePhase::Update;
double PhaseStart = 0.0;  // ms on the thread's CPU clock
FrameCost Running;
FrameCost Last;

// The thread's own CPU time: the machine may be shared, and the frame's work all runs here.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void Close(double now) {
  (Current == FramePhase::Draw ? Running.drawMs : Running.updateMs) += now - PhaseStart;
  PhaseStart = now;
}

}  // namespace

void FrameCostEnable(bool on) {
  Enabled = on;
}

bool FrameCostEnabled() {
  return Enabled;
}

void FrameCostBegin(int scene) {
  if (!Enabled) return;
  Running = FrameCost{scene, 0.0, 0.0};
  Current = FramePhase::Update;
  PhaseStart = ThreadCpuMs();
}

void FrameCostEnd() {
  if (!Enabled) return;
  Close(ThreadCpuMs());
  Last = Running;
}

void FrameCostPhase(FramePhase phase) {
  if (!Enabled || phase == Current) return;
  Close(ThreadCpuMs());
  Current = phase;
}

const FrameCost& LastFrameCost() {
  return Last;
}
