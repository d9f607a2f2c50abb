// Replays from real play: the game keeps the pad state of every frame since power-on, and on the
// replay key writes them, with the seed and the save file it started from, as a runner input
// script into the data folder. `orvanta-run --input` plays such a file back frame for frame.
#pragma once

#include <string>

// At power-on, before the save file is read: remembers the seed and the save file's bytes.
void ReplayRecordStart();
// Once every frame, as the hold counters are updated: the pad state they read.
void ReplayRecordFrame(int padBits);
// Writes the frames so far as "replay-YYYYMMDD-HHMMSS.txt" in the data folder; the summary
// written beside them (if a writer is registered) is the state after the last frame. Returns
// the file name, or an empty string when it could not be written.
std::string WriteReplay();
// The same under a name of the caller's; false when the file exists or cannot be written.
bool WriteReplayTo(const char* path);

// The state summary the runner prints, registered by the program that links it; the replay
// carries it as comments so a replay can be checked against the game that recorded it.
extern std::string (*ReplaySummaryWriter)(int frame);
