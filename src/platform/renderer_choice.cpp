/*
 * Decides whether SDL's software renderer should replace the picked one: the player's choice and
 * missing names settle it first, then the driver's name is searched.
 */
#include "platform/renderer_choice.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The names OpenGL drivers that rasterise on the processor give themselves, in lower case.
constexpr const char* SoftwareRasterisers[] = {
    "llvmpipe",    "softpipe", "swrast",      "software rasterizer",
    "swiftshader", "lavapipe", "gdi generic", "basic render"};

bool Empty(const char* text) {
  return !text || !*text;
}

}  // namespace

bool IsSoftwareRasteriser(const char* drawsWith) {
  if (Empty(drawsWith)) return false;
  std::string name = drawsWith;
  // The unsigned cast keeps bytes above 127 from reaching tolower as negative values, which is
  // undefined.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* software : SoftwareRasterisers) {
    // A part is enough: "llvmpipe (256 bits)" matches "llvmpipe".
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

bool UseSoftwareRenderer(const RendererFacts& facts) {
  if (!Empty(facts.asked) || Empty(facts.picked)) return false;
  // Already the software renderer, so nothing to switch.
  if (std::strcmp(facts.picked, "software") == 0) return false;
  return IsSoftwareRasteriser(facts.drawsWith);
}
