// The state summary: the JSON the runner writes at the frames it is asked for, and the last line
// of a replay, which the replay is checked against when it is played again.
#pragma once

#include <string>

std::string StateJson(int frame);
