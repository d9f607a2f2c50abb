// The JSON summary the headless runner writes after its last frame.
#pragma once

#include <string>

std::string StateJson(int frame);
