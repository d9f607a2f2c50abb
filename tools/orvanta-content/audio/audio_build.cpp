#include "audio/audio_build.h"

// Filled in by the music and sound work; until then the build writes no sound files.
bool BuildAudio(const std::string&, const std::string&, std::string*) { return true; }
