/*
 * Loads the input as a sprite source and aborts when a frame of an accepted sprite is not a whole
 * image. The very first frame is also written to the memory folder as a bitmap.
 */
#include <cstdlib>
#include <string>

#include "actors/sprite_source.h"
#include "content_fuzz.h"
#include "fuzz_entries.h"

int FuzzSpriteSource(const std::uint8_t* data, std::size_t size) {
  sprite::Sprite sprite;
  std::string error;
  if (!sprite::LoadSprite(AsFile("actor.spr", data, size), &sprite, &error)) return 0;
  for (const sprite::Anim& anim : sprite.anims) {
    for (const sprite::Frame& frame : anim.frames) {
      if (!WholeImage(frame.image)) std::abort();
    }
  }
  if (!sprite.anims.empty() && !sprite.anims.front().frames.empty()) {
    WriteImage((MemoryFolder() / "frame.bmp").string(), sprite.anims.front().frames.front().image);
  }
  return 0;
}
