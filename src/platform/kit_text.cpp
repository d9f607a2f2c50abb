// Text in the game's one font, with its cache of rendered captions, and the on-screen debug text.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/kit_state.h"

namespace kitsdl {

// Renders strings into textures and copies them to the screen, keeping each rendered caption for
// reuse. Drawing goes through DrawText to TextTexture, which searches kit.textCache and on a miss
// renders with a font from FontOfSize. kit.textCache and kit.textAges hold the same keys, latest
// used at the front, and must change together. Size, weight and blending are read from kit at the
// time of the call, so they are set first.
TTF_Font* FontOfSize(int size) {
  auto found = kit.fonts.find(size);
  if (found != kit.fonts.end()) return found->second;
  TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(ORVANTA_FONT_PATH, size) : nullptr;
  // A null is stored too, so a size that failed to open is not tried again.
  kit.fonts[size] = font;
  return font;
}

void DropTextCache() {
  for (auto& [key, entry] : kit.textCache) SDL_DestroyTexture(entry.texture);
  kit.textCache.clear();
  kit.textAges.clear();
}

// Rendered text is cached so a caption drawn every frame is rasterised once.
const TextEntry* TextTexture(const std::string& text, int size, Color color, Color edge) {
  if (!kit.renderer || text.empty()) return nullptr;
  // Alpha is left out of the key because DrawText sets it on each draw.
  TextKey key{text, size, kit.fontWeight, color, edge};
  auto found = kit.textCache.find(key);
  if (found != kit.textCache.end()) {
    // Splicing moves the node without invalidating the iterator the entry holds.
    kit.textAges.splice(kit.textAges.begin(), kit.textAges, found->second.age);
    return &found->second;
  }
  TTF_Font* font = FontOfSize(size);
  if (!font) return nullptr;
  // Fonts are shared by size alone, so the style is set again before each use.
  TTF_SetFontStyle(font, kit.fontWeight >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  SDL_Surface* body = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdlColor(color, 255));
  if (!body) return nullptr;
  SDL_Surface* finished = body;
  // An edge of 0 means none, so pure black cannot be asked for as an edge.
  if (edge != 0) {
    // The edge is the text drawn one pixel around in the edge colour, under the body.
    TTF_SetFontOutline(font, 1);
    SDL_Surface* outline = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdlColor(edge, 255));
    // Left at 1, the outline would carry over to later renders and measurements with this shared
    // font.
    TTF_SetFontOutline(font, 0);
    if (outline) {
      SDL_Rect at{1, 1, body->w, body->h};
      SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(body, nullptr, outline, &at);
      SDL_FreeSurface(body);
      finished = outline;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(kit.renderer, finished);
  TextEntry entry{texture, finished->w, finished->h, {}};
  SDL_FreeSurface(finished);
  if (!texture) return nullptr;
  // Making room first keeps the cache at 512 entries or fewer; the back of the list names the
  // caption unused for longest.
  if (static_cast<int>(kit.textCache.size()) >= TextCacheLimit) {
    auto oldest = kit.textCache.find(kit.textAges.back());
    SDL_DestroyTexture(oldest->second.texture);
    kit.textCache.erase(oldest);
    kit.textAges.pop_back();
  }
  kit.textAges.push_front(key);
  entry.age = kit.textAges.begin();
  // Map nodes stay put, so the pointer holds until this entry is evicted or the cache dropped.
  return &kit.textCache.emplace(key, entry).first->second;
}

void DrawText(int x, int y, const std::string& text, int size, Color color, Color edge) {
  if (kit.drawingOff) return;
  const TextEntry* entry = TextTexture(text, size, color, edge);
  if (!entry) return;
  int alpha = kit.blendMode == 1 ? kit.blendValue : 255;
  SDL_SetTextureAlphaMod(entry->texture, alpha);
  SDL_Rect to{x, y, entry->w, entry->h};
  SDL_RenderCopy(kit.renderer, entry->texture, nullptr, &to);
}

void DrawDebugText() {
  // The game keeps its frame rate in the top-left corner, a line at its own text size; the
  // messages start below that line, so that a failed save is not written over.
  TTF_Font* font = FontOfSize(kit.fontSize);
  int y = font ? TTF_FontLineSkip(font) : kit.fontSize;
  int savedMode = kit.blendMode;
  // Mode 0 makes DrawText use alpha 255, whatever fade the game has set.
  kit.blendMode = 0;
  for (const std::string& line : kit.debugLines) {
    if (!line.empty()) DrawText(0, y, line, DebugFontSize, 0xFFFFFF, 0x000000);
    // Empty lines still take their 18 pixels.
    y += DebugFontSize + 2;
  }
  kit.blendMode = savedMode;
}

}  // namespace kitsdl

using namespace kitsdl;

void PrintText(int x, int y, const char* text, Color color, Color edgeColor) {
  if (!text) return;
  DrawText(x, y, text, kit.fontSize, color, edgeColor);
}

void PrintFormatted(int x, int y, Color color, const char* format, ...) {
  if (!format) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  DrawText(x, y, buffer, kit.fontSize, color, 0);
}

// Fills the cache ahead of a draw, which finds the caption only with the same text, size, weight
// and colours.
void PrepareText(const char* text, Color color, Color edgeColor) {
  if (!text || kit.drawingOff) return;
  TextTexture(text, kit.fontSize, color, edgeColor);
}

int MeasureText(const char* text, int length) {
  if (!text || length <= 0) return 0;
  TTF_Font* font = FontOfSize(kit.fontSize);
  if (!font) return 0;
  // The length counts bytes, and one past the terminator stops at the text's end.
  std::string part(text, strnlen(text, static_cast<size_t>(length)));
  int w = 0, h = 0;
  TTF_SetFontStyle(font, kit.fontWeight >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  return TTF_SizeUTF8(font, part.c_str(), &w, &h) == 0 ? w : 0;
}

int CurrentFontSize() {
  return kit.fontSize;
}
void SetFontSizePx(int size) {
  // For example, 0 gives 16 and 1000 gives 400.
  kit.fontSize = size < 1 ? DefaultFontSize : std::min(size, 400);
}
void SetFontWeight(int weight) {
  kit.fontWeight = weight;
}

void DebugPrintf(const char* format, ...) {
  if (!format) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Text is added to the last line until a line feed starts a new one.
  if (kit.debugLines.empty()) kit.debugLines.emplace_back();
  // After "x", printing "a\nb" leaves "xa" and "b", and the next call adds to "b".
  for (const char* c = buffer; *c; ++c) {
    if (*c == '\n') {
      kit.debugLines.emplace_back();
    } else {
      kit.debugLines.back() += *c;
    }
  }
  constexpr size_t MaxLines = 40;
  // With 43 lines the first 3 go.
  if (kit.debugLines.size() > MaxLines) {
    kit.debugLines.erase(kit.debugLines.begin(),
                         kit.debugLines.begin() + (kit.debugLines.size() - MaxLines));
  }
}

void DebugClear() {
  kit.debugLines.clear();
}
