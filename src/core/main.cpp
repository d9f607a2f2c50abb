// Orvanta: the program entry. The command line is not read; everything comes from the data
// folder that is the working directory.
#include "core/game.h"

int main() {
  return RunGame();
}
