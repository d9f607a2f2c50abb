// The clock of every share of the frame a benchmark reports: the CPU time of the calling thread.
// The machine may be shared, and a frame's work (the software renderer's drawing included) runs
// on the thread that calls it, so wall time would count whatever else runs meanwhile.
#pragma once

#include <ctime>

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time of the whole process, every thread: what a start-up costs, background work
// included.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
