// Orvanta: the program entry. The command line is not read; everything comes from the data
// folder that is the working directory.
#include "core/game.h"
#include "core/replay_record.h"
#include "core/state_dump.h"

int main() {
  // A replay carries the state summary the runner would print, to check the replay against.
  ReplaySummaryWriter = StateJson;
  return RunGame();
}
