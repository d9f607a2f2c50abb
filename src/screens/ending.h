// The ending and its rank.
#pragma once

void EndingScreen();
