// Drives the headless runner for the end-to-end tests: reads an input script, plays it on the
// content pack from a start of an area with orvanta-run, and reads back the state summary.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// The content pack the runs play: the one of the build the tests belong to.
std::string DataDir();
bool HaveContentPack();
std::string ReadFile(const std::string& path);

// An input script: the keys held on every frame, frame 1 first.
struct Script {
  std::vector<std::string> frames;
  int Length() const { return static_cast<int>(frames.size()); }
  // The first frame on which any key is held, or 0.
  int FirstKey() const;
  // The first frame after `from` on which `key` goes down, or 0.
  int FirstPress(const std::string& key, int from = 0) const;
};
Script ReadScript(const std::string& path);

// A state summary of the runner: top-level values and the entries of single actors.
struct State {
  std::string json;
  // The number after "key": from `from` on; NaN when missing.
  double Value(const std::string& key, size_t from = 0) const;
  // The actor entry of a slot, or empty.
  std::string Actor(int slot) const;
  // How many actors of this kind and sub-type are alive.
  int Count(int kind, int subType) const;
};
// The number after "key": in one actor entry.
double Field(const std::string& entry, const std::string& key);

// One run of the runner from a start of an area (restart point `checkpoint`), seed 0.
struct Run {
  int area = 0;
  int checkpoint = 0;
  std::string script;       // input script
  int frames = 0;           // frames to play
  std::string outDir;       // where the state summary and screenshots go
  std::string name;         // their base name
  std::vector<int> shots;   // frames to take screenshots after: <name>-<frame>.png
  std::vector<int> states;  // frames to write only a summary after: <name>-<frame>.json
};
// Plays the run; false if the runner failed. The summary is read after the last frame; a
// summary of every screenshot's frame is written beside it, <name>-<frame>.json.
bool Play(const Run& run, State* state);
std::string ShotPath(const Run& run, int frame);
State ShotState(const Run& run, int frame);

}  // namespace e2e
