// Picture files made into pixels, on any thread: every image the kit loads is decoded here,
// whether one at a time or by the start-up batch on worker threads.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The picture at `path` (read through the archive layer) as ARGB pixels, with every pixel of
// colour `key` (0xRRGGBB) made transparent, and blend mode none when no pixel is left to see
// through. Null when the file is missing or not a picture.
SDL_Surface* DecodePicture(const char* path, std::uint32_t key);
// TGA has no magic number: a file is taken for one only when its name says so.
bool TgaByName(const char* path);
// The same from the file's bytes, already read; `path` only tells whether it is a TGA.
SDL_Surface* DecodePictureBytes(const std::vector<unsigned char>& bytes, const char* path,
                                std::uint32_t key);

// Clears the alpha of every pixel of an ARGB8888 surface whose colour is `key`, in one sweep;
// returns whether every pixel is opaque afterwards.
bool ClearColorKey(SDL_Surface* argb, std::uint32_t key);

// The decoded bytes the start-up batch may hold ahead of the pictures handed over: four of the
// largest pictures there may be, and far more than our content ever holds at once.
constexpr std::size_t PictureAheadBytes = std::size_t(64) << 20;

// Decodes the pictures at `paths` on every core and hands each (null when missing or broken) to
// `take` on the calling thread, in the order of `paths`. `take` owns what it is given. Workers
// run only a little ahead of `take`: at most 32 pictures, and, besides the next one to hand over,
// no more than `aheadBytes` of decoded pixels, each picture counted by its header before it is
// decoded. Returns the most decoded bytes held ahead at any time.
std::size_t DecodePicturesInOrder(const std::vector<std::string>& paths, std::uint32_t key,
                                  const std::function<void(std::size_t, SDL_Surface*)>& take,
                                  std::size_t aheadBytes = PictureAheadBytes);
