// Picture files made into pixels, on any thread: every image the kit loads is decoded here,
// whether one at a time or by the start-up batch on worker threads.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The picture at `path` (read through the archive layer) as ARGB pixels, with every pixel of
// colour `key` (0xRRGGBB) made transparent. Null when the file is missing or not a picture.
SDL_Surface* DecodePicture(const char* path, std::uint32_t key);

// Clears the alpha of every pixel of an ARGB8888 surface whose colour is `key`, in one sweep.
void ClearColorKey(SDL_Surface* argb, std::uint32_t key);

// Decodes the pictures at `paths` on every core and hands each (null when missing or broken) to
// `take` on the calling thread, in the order of `paths`. `take` owns what it is given. Workers
// run only a little ahead of `take`, so few decoded pictures wait at any time.
void DecodePicturesInOrder(const std::vector<std::string>& paths, std::uint32_t key,
                           const std::function<void(std::size_t, SDL_Surface*)>& take);
