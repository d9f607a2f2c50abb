// Sound files made ready to play, on a background thread when asked early: the game loads its
// sounds at the end of the logo, and the work is done while the logo plays.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <vector>

// A sound file ready to play: the decoded samples of a short sound, or, for a long piece, the
// file itself, which SDL_mixer's music stream decodes as it plays. Both empty when the file is
// missing or broken.
struct PreparedSound {
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  // The bytes `music` reads from; kept on the heap, so they stay put while the sound moves.
  std::unique_ptr<std::vector<unsigned char>> bytes;
};

// Pieces longer than this play as a stream rather than sitting decoded in memory.
constexpr double SoundStreamSeconds = 20.0;

// Reads and decodes one file. Any thread, once the mixer is open.
PreparedSound PrepareSound(const char* path);
// The same for a file's bytes already read.
PreparedSound PrepareSoundBytes(std::unique_ptr<std::vector<unsigned char>> bytes);
void FreePreparedSound(PreparedSound& sound);

// Asks for `path` to be prepared by the background thread, in the order asked, once preparing
// has begun.
void QueueSoundPreparation(const char* path);
// Preparing begins (the kit begins it once the first frame is shown: the start waits for no
// sound); until then what is asked waits.
void BeginSoundPreparation();
// The sound for `path`: the background thread's work when it was asked for (waiting for it if
// need be), otherwise prepared here and now.
PreparedSound TakePreparedSound(const char* path);
// Stops the background thread and frees whatever was prepared and not taken; preparing begins
// again only when asked to.
void StopSoundPreparation();
