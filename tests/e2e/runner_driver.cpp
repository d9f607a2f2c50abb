/*
 * Turns a Run into one shell command for the headless runner, executes it and loads the JSON it
 * writes. The JSON stays raw text: lookups are substring searches that depend on the runner's
 * exact spacing and field order. Play has to come before ShotState, which merely reads files the
 * runner wrote under names both derive from the same Run.
 */
#include "e2e/runner_driver.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace e2e {

namespace {

// Compares whole names between the plus signs: in "left+x", "x" matches but "le" does not.
bool Pressed(const std::string& keys, const std::string& key) {
  std::istringstream names(keys);
  std::string name;
  while (std::getline(names, name, '+')) {
    if (name == key) return true;
  }
  return false;
}

}  // namespace

// The pack of the build the tests belong to.
std::string DataDir() {
  return std::string(ORVANTA_BINARY_DIR) + "/game";
}

bool HaveContentPack() {
  return fs::exists(fs::path(DataDir()) / "img");
}

// A file that cannot be opened gives an empty string, which Play reports as failure and ReadScript
// turns into a script of no frames.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

int Script::FirstKey() const {
  for (int f = 1; f <= Length(); ++f) {
    if (frames[f - 1] != "-") return f;
  }
  return 0;
}

int Script::FirstPress(const std::string& key, int from) const {
  // Frames count from 1 but the vector from 0, so frames[f - 2] is the frame before f. With x held
  // on frames 3 to 5, the result is 3 from 0, and 0 from 3, since holding on is no new press.
  for (int f = from + 1; f <= Length(); ++f) {
    bool before = f >= 2 && Pressed(frames[f - 2], key);
    if (Pressed(frames[f - 1], key) && !before) return f;
  }
  return 0;
}

Script ReadScript(const std::string& path) {
  Script s;
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    // Without a '#', find gives npos and the whole line is kept; a pure comment line leaves no
    // fields and adds no frames.
    std::istringstream fields(line.substr(0, line.find('#')));
    int count = 0;
    std::string keys;
    if (fields >> count >> keys) s.frames.insert(s.frames.end(), count, keys);
  }
  return s;
}

double State::Value(const std::string& key, size_t from) const {
  size_t at = json.find("\"" + key + "\": ", from);
  // NaN equals nothing, so an equality check on a missing key fails instead of matching 0.
  if (at == std::string::npos) return std::nan("");
  // The 4 covers two quotes, colon and space: for "lives" the number starts 9 characters in.
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

std::string State::Actor(int slot) const {
  // The comma keeps slot 1 from matching slot 10.
  size_t at = json.find("{\"slot\": " + std::to_string(slot) + ",");
  if (at == std::string::npos) return {};
  // Cuts at the first closing brace, so an entry must hold no nested object.
  return json.substr(at, json.find('}', at) - at + 1);
}

int State::Count(int kind, int subType) const {
  std::string needle =
      "\"Kind\": " + std::to_string(kind) + ", \"SubType\": " + std::to_string(subType) + ",";
  int n = 0;
  for (size_t at = json.find(needle); at != std::string::npos; at = json.find(needle, at + 1)) ++n;
  return n;
}

double Field(const std::string& entry, const std::string& key) {
  return State{entry}.Value(key);
}

std::string ShotPath(const Run& run, int frame) {
  return (fs::path(run.outDir) / (run.name + "-" + std::to_string(frame) + ".png")).string();
}

namespace {

std::string ShotStatePath(const Run& run, int frame) {
  return (fs::path(run.outDir) / (run.name + "-" + std::to_string(frame) + ".json")).string();
}

}  // namespace

State ShotState(const Run& run, int frame) {
  return State{ReadFile(ShotStatePath(run, frame))};
}

bool Play(const Run& run, State* state) {
  fs::create_directories(run.outDir);
  fs::path summary = fs::path(run.outDir) / (run.name + ".json");
  // Old results go first, or a run that wrote nothing could pass on an earlier run's files.
  fs::remove(summary);
  std::string command = std::string("'") + ORVANTA_RUNNER + "' --data '" + DataDir() +
                        "' --save default --erea " + std::to_string(run.area) + " --checkpoint " +
                        std::to_string(run.checkpoint) + " --seed 0 --frames " +
                        std::to_string(run.frames) + " --input '" + run.script + "' --state '" +
                        summary.string() + "'";
  for (int f : run.shots) {
    fs::remove(ShotPath(run, f));
    fs::remove(ShotStatePath(run, f));
    command += " --shot " + std::to_string(f) + ":'" + ShotPath(run, f) + "'";
    command += " --state-at " + std::to_string(f) + ":'" + ShotStatePath(run, f) + "'";
  }
  for (int f : run.states) {
    fs::remove(ShotStatePath(run, f));
    command += " --state-at " + std::to_string(f) + ":'" + ShotStatePath(run, f) + "'";
  }
  command += " > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  state->json = ReadFile(summary.string());
  return !state->json.empty();
}

}  // namespace e2e
