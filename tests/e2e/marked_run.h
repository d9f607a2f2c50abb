// A run of a planned script whose planner noted the frames at which each step is reached
// ("# mark NAME FRAME"), and the runner options it was planned for ("# orvanta-run OPTIONS
// --input ..."): one runner run in a data folder of the test's own, without a save file, writes
// the state summary and a screenshot at every mark. The screenshots stay in the build folder for
// people to look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "e2e/scripted_run.h"

namespace marked {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

struct State {
  std::string json;

  double Value(const std::string& key) const {
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return std::nan("");
    return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
  }
  // A list or a text as it stands in the summary.
  std::string Raw(const std::string& key) const {
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return {};
    at += key.size() + 4;
    const char close = json[at] == '[' ? ']' : '"';
    return json.substr(at, json.find(close, at + 1) - at + 1);
  }
};

class MarkedRun : public ::testing::Test {
 protected:
  // Plays `script` with its state summaries and screenshots in `out`; the run's data folder,
  // where the game writes its save file, is `out` + "-data".
  void Run(const fs::path& script, const fs::path& out) {
    ASSERT_TRUE(PackIsBuilt());
    std::istringstream lines(ReadFile(script));
    std::string line, options;
    while (std::getline(lines, line)) {
      const std::string runner = "# orvanta-run ";
      if (line.rfind(runner, 0) == 0) {
        options = line.substr(runner.size(), line.find(" --input") - runner.size());
      }
      std::istringstream fields(line);
      std::string hash, word, mark;
      int frame = 0;
      if (fields >> hash >> word >> mark >> frame && hash == "#" && word == "mark") {
        marks_[mark] = frame;
        last_ = std::max(last_, frame);
      }
    }
    ASSERT_FALSE(marks_.empty()) << script;
    fs::create_directories(out);
    data_ = out.string() + "-data";
    fs::remove_all(data_);
    fs::create_directories(data_);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::absolute(PackDir()))) {
      if (entry.path().filename() != "SaveData.dat")
        fs::create_symlink(entry.path(), data_ / entry.path().filename());
    }
    std::string command = std::string("'") + ORVANTA_RUNNER + "' --data '" + data_.string() + "' " +
                          options + " --frames " + std::to_string(last_) + " --input '" +
                          script.string() + "'";
    for (const auto& [mark, frame] : marks_) {
      const std::string base = (out / mark).string();
      fs::remove(base + ".json");
      command += " --state-at " + std::to_string(frame) + ":'" + base + ".json'";
      command += " --shot " + std::to_string(frame) + ":'" + base + ".png'";
    }
    command += " > '" + (out / "runner.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const auto& [mark, frame] : marks_) {
      states_[mark] = State{ReadFile(out / (mark + ".json"))};
      EXPECT_EQ(ReadFile(out / (mark + ".png")).substr(1, 3), "PNG") << mark;
    }
  }
  const State& At(const std::string& mark) {
    EXPECT_TRUE(states_.count(mark)) << "no mark " << mark;
    return states_[mark];
  }

  fs::path data_;
  std::map<std::string, int> marks_;
  std::map<std::string, State> states_;
  int last_ = 0;
};

}  // namespace marked
