// The game kit over SDL2: a window (or an offscreen surface), drawing, text, sound, input,
// time, random numbers and data files.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/data_file.h"
#include "platform/kit.h"
#include "platform/kit_volume.h"
#include "platform/picture.h"
#include "platform/sound_prepare.h"

namespace {

constexpr int TargetW = 1280;
constexpr int TargetH = 720;
// Offscreen, PresentBackBuffer moves the clock on by this much, so time follows the frames and not
// the machine's speed: 100 frames are 1600 ms.
constexpr int VirtualFrameMs = 16;
constexpr int DefaultFontSize = 16;
// Once this many texts are held, TextTexture drops the one unused for longest before it adds
// another.
constexpr int TextCacheLimit = 512;
constexpr int DebugFontSize = 16;

struct ImageEntry {
  SDL_Texture* texture = nullptr;
  int w = 0;
  int h = 0;
  std::string path;  // as the game asked for it
};

// A picture asked for by the start-up batch, and where its handle and size go.
struct QueuedImage {
  std::string path;
  ImageHandle* image;
  int* w;
  int* h;
};

// A sound has either a chunk or a piece of music; FindSound takes an entry with neither as empty.
// A negative resumeAt means there is no place to go on from.
struct SoundEntry {
  PreparedSound sound;  // decoded samples on a channel of their own, or a streamed piece
  int channel = -1;
  int volume = 255;
  int loops = 0;         // a streamed piece: as last started
  double resumeAt = -1;  // a streamed piece halted when another took the stream: where it was
};

// A closed file stays in the list as a free slot, so the handles of the others do not shift.
struct OpenFile {
  std::vector<unsigned char> bytes;
  size_t position = 0;
  bool open = false;
};

// Holds what changes the rendered pixels, so two texts share a texture only when they would look
// the same. The drawing alpha is left out because DrawText applies it to the finished texture. The
// ordering is what std::map needs.
struct TextKey {
  std::string text;
  int size;
  int weight;
  Color color;
  Color edge;
  bool operator<(const TextKey& o) const {
    return std::tie(text, size, weight, color, edge) <
           std::tie(o.text, o.size, o.weight, o.color, o.edge);
  }
};

// The age points at this text's place in kit.textAges. List iterators stay valid when other nodes
// come and go, so it can be kept here.
struct TextEntry {
  SDL_Texture* texture;
  int w, h;
  std::list<TextKey>::iterator age;
};

// KitShutdown empties what was loaded and clears the SDL handles, but the settings, blend mode,
// font size, random generator and virtual clock carry over into a later start.
struct Kit {
  // Settings made before start-up.
  bool windowed = false;
  bool offscreen = false;
  bool drawingOff = false;  // planners: the game runs as ever, nothing is painted
  std::string title = "";
  int iconId = 0;
  int width = TargetW;
  int height = TargetH;

  bool started = false;
  bool sdlVideo = false;
  bool audioOpen = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* offscreenSurface = nullptr;
  SDL_Texture* backBuffer = nullptr;  // window mode: the 1280x720 target everything draws to
  SDL_GameController* pad = nullptr;

  std::vector<ImageEntry> images;
  std::vector<QueuedImage> queuedImages;
  std::vector<SoundEntry> sounds;
  // SDL_mixer streams one piece at a time: the sound that has the stream, and whether a halt
  // holds it.
  SoundHandle streaming = 0;
  bool streamHalted = false;
  std::vector<OpenFile> files;

  int blendMode = 0;
  int blendValue = 255;
  int tintR = 255, tintG = 255, tintB = 255;
  int keyR = 0, keyG = 255, keyB = 0;

  // A size whose font would not open is kept here as null, so readers must check the pointer.
  std::map<int, TTF_Font*> fonts;
  int fontSize = DefaultFontSize;
  int fontWeight = -1;
  std::map<TextKey, TextEntry> textCache;
  // Newest first, with one key for each entry of textCache; the two must change together.
  std::list<TextKey> textAges;

  std::vector<std::string> debugLines;

  std::mt19937 random{0};
  std::uint32_t seed = 0;
  bool replayKey = false;  // F12 went down since the game last asked
  int scriptedPad = 0;
  std::uint32_t virtualMs = 0;
  bool quit = false;
};

Kit kit;

// Outside the kit's start-up state: the log is read by tests that never start the kit.
KitSoundCall soundLog[KitSoundLogSize];
int soundLogNext = 0;
int soundLogCount = 0;

// Writes round a fixed ring: when it is full, the new call takes the place of the oldest and the
// count stays at the size of the log.
void LogSound(bool start, SoundHandle sound, int playMode, int fromStart) {
  soundLog[soundLogNext] = {start, sound, playMode, fromStart};
  soundLogNext = (soundLogNext + 1) % KitSoundLogSize;
  if (soundLogCount < KitSoundLogSize) ++soundLogCount;
}

int Clamp255(int v) {
  return std::clamp(v, 0, 255);
}

// The blend value counts only in mode 1; in other modes shapes are drawn opaque. A colour is
// 0xRRGGBB, so 0xFF8000 is split into 255, 128 and 0.
void SetDrawColor(Color color) {
  int alpha = kit.blendMode == 1 ? kit.blendValue : 255;
  SDL_SetRenderDrawBlendMode(kit.renderer, alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(kit.renderer, (color >> 16) & 255, (color >> 8) & 255, color & 255, alpha);
}

SDL_Color ToSdlColor(Color color, int alpha) {
  return SDL_Color{Uint8((color >> 16) & 255), Uint8((color >> 8) & 255), Uint8(color & 255),
                   Uint8(alpha)};
}

// Null for a handle out of range or an entry without a texture. Handle 0 falls under the second
// case, since AddImage leaves the first entry blank.
ImageEntry* FindImage(ImageHandle handle) {
  if (handle < 0 || handle >= static_cast<int>(kit.images.size())) return nullptr;
  ImageEntry& entry = kit.images[handle];
  return entry.texture ? &entry : nullptr;
}

// Handle 0 gives null, because the first entry is a blank one. That lets kit.streaming be 0 when
// no piece has the stream.
SoundEntry* FindSound(SoundHandle handle) {
  if (handle < 0 || handle >= static_cast<int>(kit.sounds.size())) return nullptr;
  SoundEntry& entry = kit.sounds[handle];
  return entry.sound.chunk || entry.sound.music ? &entry : nullptr;
}

// Packs the key as 0xRRGGBB. The starting key of 0, 255, 0 gives 0x00FF00.
Uint32 KeyColour() {
  return (Uint32(kit.keyR) << 16) | (Uint32(kit.keyG) << 8) | Uint32(kit.keyB);
}

// Makes a decoded picture into a texture of the renderer, and frees the picture.
SDL_Texture* TextureFromPicture(SDL_Surface* picture, int* w, int* h) {
  // The caller's width and height are left as they were when there is no picture.
  if (!picture) return nullptr;
  SDL_Texture* texture =
      kit.renderer ? SDL_CreateTextureFromSurface(kit.renderer, picture) : nullptr;
  *w = picture->w;
  *h = picture->h;
  // The size has been read by now, and the picture goes whether or not a texture came of it, so
  // callers must not free it again.
  SDL_FreeSurface(picture);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// Decodes an image and turns its colour-key pixels transparent, as loading promises.
SDL_Texture* MakeTexture(const char* path, int* w, int* h) {
  if (!kit.renderer) return nullptr;
  return TextureFromPicture(DecodePicture(path, KeyColour()), w, h);
}

// A new image handle for the texture; -1 when there is none.
ImageHandle AddImage(SDL_Texture* texture, int w, int h, const char* path) {
  if (!texture) return -1;
  // Handle 0 is never given out: the game's tables read 0 as "nothing loaded".
  if (kit.images.empty()) kit.images.push_back({});
  // The handle is the index in the list: the first image lands behind the blank entry and gets 1.
  kit.images.push_back({texture, w, h, path});
  return static_cast<int>(kit.images.size()) - 1;
}

// SDL keeps these settings on the texture, so all three are set again before a draw; otherwise the
// last draw's fade or tint would still hold. With transparent 0 and full alpha the picture's own
// alpha is ignored, but a fade, such as mode 1 with 128, turns blending on regardless.
void PrepareTexture(SDL_Texture* texture, int transparent) {
  int alpha = kit.blendMode == 1 ? kit.blendValue : 255;
  SDL_SetTextureBlendMode(texture,
                          transparent || alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_SetTextureColorMod(texture, kit.tintR, kit.tintG, kit.tintB);
}

TTF_Font* FontOfSize(int size) {
  auto found = kit.fonts.find(size);
  if (found != kit.fonts.end()) return found->second;
  TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(ORVANTA_FONT_PATH, size) : nullptr;
  // A failure is stored too, so a font that cannot be opened is not tried again for each caption.
  kit.fonts[size] = font;
  return font;
}

// The entries hold iterators into textAges, so both are emptied together. KitShutdown calls this
// while the renderer still exists, as the textures belong to it.
void DropTextCache() {
  for (auto& [key, entry] : kit.textCache) SDL_DestroyTexture(entry.texture);
  kit.textCache.clear();
  kit.textAges.clear();
}

// Rendered text is cached so a caption drawn every frame is rasterised once.
const TextEntry* TextTexture(const std::string& text, int size, Color color, Color edge) {
  if (!kit.renderer || text.empty()) return nullptr;
  TextKey key{text, size, kit.fontWeight, color, edge};
  auto found = kit.textCache.find(key);
  if (found != kit.textCache.end()) {
    // Moves the text to the front as the newest. Splicing moves the node itself, so the iterator
    // kept in the entry stays good.
    kit.textAges.splice(kit.textAges.begin(), kit.textAges, found->second.age);
    return &found->second;
  }
  TTF_Font* font = FontOfSize(size);
  if (!font) return nullptr;
  // One font object serves every weight of its size, so the style is set before each rendering;
  // otherwise it would keep that of the last text.
  TTF_SetFontStyle(font, kit.fontWeight >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  SDL_Surface* body = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdlColor(color, 255));
  if (!body) return nullptr;
  SDL_Surface* finished = body;
  // An edge of 0 means no edge at all, so pure black cannot be asked for; 0x000001 is the nearest
  // to it.
  if (edge != 0) {
    // The edge is the text drawn one pixel around in the edge colour, under the body.
    TTF_SetFontOutline(font, 1);
    SDL_Surface* outline = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdlColor(edge, 255));
    TTF_SetFontOutline(font, 0);
    if (outline) {
      // The outlined text is one pixel larger on each side, so the body goes in at 1, 1 to sit in
      // its middle. If the outline could not be rendered, the plain body is used alone.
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
  // Room is made before the new text goes in, so the cache never passes its limit and the new text
  // cannot be the one dropped. The last key in textAges names the victim, so it is looked up
  // before that key is removed.
  if (static_cast<int>(kit.textCache.size()) >= TextCacheLimit) {
    auto oldest = kit.textCache.find(kit.textAges.back());
    SDL_DestroyTexture(oldest->second.texture);
    kit.textCache.erase(oldest);
    kit.textAges.pop_back();
  }
  kit.textAges.push_front(key);
  entry.age = kit.textAges.begin();
  return &kit.textCache.emplace(key, entry).first->second;
}

// The alpha is set on the cached texture at each draw, so a caption that fades through many values
// still takes one place in the cache. The tint is not applied to text.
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
  int y = 0;
  int savedMode = kit.blendMode;
  // The game's blend mode is put aside so that the debug lines are not faded by it, and is put
  // back for the next frame's drawing.
  kit.blendMode = 0;
  for (const std::string& line : kit.debugLines) {
    if (!line.empty()) DrawText(0, y, line, DebugFontSize, 0xFFFFFF, 0x000000);
    // An empty line still takes its height. Lines are 18 pixels apart, so the third starts at 36.
    y += DebugFontSize + 2;
  }
  kit.blendMode = savedMode;
}

// Our own window icon: a sphere with a highlight, the game's currency and shield.
SDL_Surface* MakeIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return nullptr;
  auto* px = static_cast<Uint32*>(icon->pixels);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // 15.5 is the middle of pixels 0 to 31, so the sphere is even on all sides.
      float dx = x - 15.5f, dy = y - 15.5f;
      float d = std::sqrt(dx * dx + dy * dy);
      Uint32 c = 0;
      if (d < 14.5f) {
        // The light is 1 at five pixels up and left of the middle and falls to 0 at 22 pixels from
        // there. At its brightest the colour is 240, 250, 255; without light it is 40, 110, 255.
        float light = std::clamp(
            1.0f - std::sqrt((dx + 5) * (dx + 5) + (dy + 5) * (dy + 5)) / 22.0f, 0.0f, 1.0f);
        int r = static_cast<int>(40 + 200 * light), g = static_cast<int>(110 + 140 * light),
            b = 255;
        // The outermost pixel and a half becomes a dark rim. Beyond 14.5 the pixel stays 0, which
        // is fully clear.
        if (d > 13.0f) r = 20, g = 30, b = 90;
        c = 0xFF000000u | (Uint32(r) << 16) | (Uint32(g) << 8) | Uint32(b);
      }
      px[y * (icon->pitch / 4) + x] = c;
    }
  }
  return icon;
}

// Gives no bits without a controller. The direction pad and the left stick are joined, and
// numbered buttons are added through PadButtonBit.
int PadFromController() {
  if (!kit.pad) return 0;
  int bits = 0;
  auto button = [](SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(kit.pad, b) != 0;
  };
  int lx = SDL_GameControllerGetAxis(kit.pad, SDL_CONTROLLER_AXIS_LEFTX);
  int ly = SDL_GameControllerGetAxis(kit.pad, SDL_CONTROLLER_AXIS_LEFTY);
  // Stick values from -12000 to 12000 count as rest, so a worn stick that settles at 5000 does not
  // move anything.
  constexpr int DeadZone = 12000;
  if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ly > DeadZone) bits |= PadDown;
  if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || lx < -DeadZone) bits |= PadLeft;
  if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || lx > DeadZone) bits |= PadRight;
  if (button(SDL_CONTROLLER_BUTTON_DPAD_UP) || ly < -DeadZone) bits |= PadUp;
  // Face buttons follow the default roles: A decides and installs, B jumps and cancels,
  // X shoots; Start pauses.
  static const struct {
    SDL_GameControllerButton button;
    int number;
  } map[] = {
      {SDL_CONTROLLER_BUTTON_Y, 1},
      {SDL_CONTROLLER_BUTTON_A, 2},
      {SDL_CONTROLLER_BUTTON_B, 3},
      {SDL_CONTROLLER_BUTTON_X, 4},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 5},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 6},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 7},
      {SDL_CONTROLLER_BUTTON_BACK, 8},
      {SDL_CONTROLLER_BUTTON_START, 9},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 10},
  };
  for (const auto& m : map) {
    if (button(m.button)) bits |= PadButtonBit(m.number);
  }
  return bits;
}

int PadFromKeyboard() {
  // This is SDL's own table, brought up to date as its events are pumped, so a loop that never
  // pumps would see the keys frozen.
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  if (!keys) return 0;
  int bits = 0;
  if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_KP_2]) bits |= PadDown;
  if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_KP_4]) bits |= PadLeft;
  if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_KP_6]) bits |= PadRight;
  if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_KP_8]) bits |= PadUp;
  static const SDL_Scancode buttons[10] = {
      SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_A,      SDL_SCANCODE_S,
      SDL_SCANCODE_D, SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_SPACE};
  // The place in the table plus one is the button number: Z is 1, and Escape is 9, the same number
  // as Start on a controller.
  for (int i = 0; i < 10; ++i) {
    if (keys[buttons[i]]) bits |= PadButtonBit(i + 1);
  }
  return bits;
}

// Does nothing while a controller is open, so plugging in a second one does not take over from the
// first.
void OpenFirstController() {
  if (kit.pad) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      kit.pad = SDL_GameControllerOpen(i);
      if (kit.pad) return;
    }
  }
}

// The three corners have the same colour, which fills the triangle evenly. With no texture given,
// SDL blends by the renderer's draw mode, so that mode is set first.
void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, Color color) {
  int alpha = kit.blendMode == 1 ? kit.blendValue : 255;
  SDL_Color c = ToSdlColor(color, alpha);
  SDL_Vertex v[3] = {{{x1, y1}, c, {0, 0}}, {{x2, y2}, c, {0, 0}}, {{x3, y3}, c, {0, 0}}};
  SDL_SetRenderDrawBlendMode(kit.renderer, alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(kit.renderer, nullptr, v, 3, nullptr, 0);
}

}  // namespace

void SetArchiveExtension(const char* ext) {
  DataFileSetArchiveExtension(ext);
}
void SetArchiveKey(const char* key) {
  DataFileSetArchiveKey(key);
}

// Before start-up only the wish is stored, for KitStartup to read; with a window open it takes
// effect at once. Only 1 means windowed, any other value full screen.
int ChangeWindowMode(int windowed) {
  kit.windowed = windowed == 1;
  if (kit.window) {
    SDL_SetWindowFullscreen(kit.window, kit.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The size is set after full screen is left, so that it applies to the ordinary window.
    if (kit.windowed) SDL_SetWindowSize(kit.window, TargetW, TargetH);
  }
  return 0;
}

void SetKitLogEnabled(int) {}
void SetRunInBackground(int) {}
// Works before and after start-up: the title is stored for the window to come and given to one
// that is already open. Null becomes an empty title.
void SetWindowTitle(const char* title) {
  kit.title = title ? title : "";
  if (kit.window) SDL_SetWindowTitle(kit.window, kit.title.c_str());
}
void SetWindowIconId(int id) {
  kit.iconId = id;
}
void SetScreenMode(int width, int height, int, int) {
  kit.width = width;
  kit.height = height;
}

void KitSetOffscreen(bool offscreen) {
  kit.offscreen = offscreen;
}
void KitSetDrawing(bool on) {
  kit.drawingOff = !on;
}

bool KitIsOffscreen() {
  return kit.offscreen;
}
bool KitIsWindowed() {
  return kit.windowed;
}
const char* KitWindowTitle() {
  return kit.title.c_str();
}

// A second call while running returns 0 and changes nothing. The title, icon, window mode and
// offscreen choice must be set beforehand, since they are read here. A missing screen or renderer
// is a failure, but missing sound is not.
int KitStartup() {
  if (kit.started) return 0;
  Uint32 systems = kit.offscreen ? 0 : SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
  // The hint has to come before the audio system is opened further down, since SDL picks its
  // driver then. With the dummy driver sound runs as usual but nothing is heard.
  if (kit.offscreen) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_Init(systems) != 0) return -1;
  kit.sdlVideo = !kit.offscreen;
  if (kit.offscreen) {
    kit.offscreenSurface =
        SDL_CreateRGBSurfaceWithFormat(0, TargetW, TargetH, 32, SDL_PIXELFORMAT_ARGB8888);
    kit.renderer =
        kit.offscreenSurface ? SDL_CreateSoftwareRenderer(kit.offscreenSurface) : nullptr;
    if (!kit.renderer) return -1;
  } else {
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (!kit.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    kit.window = SDL_CreateWindow(kit.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  TargetW, TargetH, flags);
    if (!kit.window) return -1;
    if (kit.iconId != 0) {
      if (SDL_Surface* icon = MakeIcon()) {
        SDL_SetWindowIcon(kit.window, icon);
        SDL_FreeSurface(icon);
      }
    }
    kit.renderer =
        SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Without an accelerated renderer the game still runs, drawn in software.
    if (!kit.renderer) kit.renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_SOFTWARE);
    if (!kit.renderer) return -1;
    // SDL scales this size to the real window and keeps its shape, with bars at the sides where
    // the window's shape differs.
    SDL_RenderSetLogicalSize(kit.renderer, TargetW, TargetH);
    kit.backBuffer = SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, TargetW, TargetH);
    OpenFirstController();
  }
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  // The mix is converted to the device's rate as a whole, not sound by sound, so the music's
  // loop points stay sample-exact on any device.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
      Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) {
    // When the device does not open, this stays false and start-up goes on; LoadSoundFile then
    // returns -1 for each sound.
    kit.audioOpen = true;
    Mix_AllocateChannels(16);
  }
  kit.started = true;
  return 0;
}

// The order matters: things go before what they were made from. Sounds are freed before the mixer
// closes, textures before their renderer, fonts before TTF_Quit, and the offscreen surface after
// the renderer that draws on it. The pointers are then cleared so that KitStartup can begin
// afresh.
void KitShutdown() {
  if (!kit.started) return;
  StopSoundPreparation();
  // The stream is stopped before the loop below frees the piece it may be playing.
  if (kit.audioOpen) Mix_HaltMusic();
  for (SoundEntry& s : kit.sounds) FreePreparedSound(s.sound);
  kit.sounds.clear();
  kit.streaming = 0;
  kit.streamHalted = false;
  if (kit.audioOpen) Mix_CloseAudio();
  kit.audioOpen = false;
  FreeAllImages();
  kit.queuedImages.clear();
  DropTextCache();
  for (auto& [size, font] : kit.fonts) {
    if (font) TTF_CloseFont(font);
  }
  kit.fonts.clear();
  if (kit.backBuffer) SDL_DestroyTexture(kit.backBuffer);
  if (kit.renderer) SDL_DestroyRenderer(kit.renderer);
  if (kit.offscreenSurface) SDL_FreeSurface(kit.offscreenSurface);
  if (kit.pad) SDL_GameControllerClose(kit.pad);
  if (kit.window) SDL_DestroyWindow(kit.window);
  kit.backBuffer = nullptr;
  kit.renderer = nullptr;
  kit.offscreenSurface = nullptr;
  kit.pad = nullptr;
  kit.window = nullptr;
  kit.files.clear();
  kit.debugLines.clear();
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  kit.started = false;
  // Without this a new start would be told to quit by its first pump.
  kit.quit = false;
}

// Returns 1 when the game should end, which includes a kit that was not started, so a loop around
// it cannot run on without one. A quit is remembered until shutdown, so later calls keep returning
// 1. Offscreen no events are read.
int PumpWindowMessages() {
  if (!kit.started) return 1;
  if (!kit.offscreen) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) kit.quit = true;
      // Repeats are passed over, so a held F12 asks for one replay.
      if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F12 &&
          event.key.repeat == 0) {
        kit.replayKey = true;
      }
      if (event.type == SDL_CONTROLLERDEVICEADDED) OpenFirstController();
      // The check leaves the open controller alone when it was another one that was unplugged.
      if (event.type == SDL_CONTROLLERDEVICEREMOVED && kit.pad &&
          !SDL_GameControllerGetAttached(kit.pad)) {
        SDL_GameControllerClose(kit.pad);
        // Cleared before the search, because OpenFirstController returns at once while a
        // controller is set.
        kit.pad = nullptr;
        OpenFirstController();
      }
    }
  }
  return kit.quit ? 1 : 0;
}

// Nothing is switched here: -2 is the one target accepted, and drawing already goes to the back
// buffer.
int SelectDrawTarget(int target) {
  if (!kit.started || target != -2) return -1;
  return 0;
}

int ClearBackBuffer() {
  if (!kit.renderer) return -1;
  if (kit.drawingOff) return 0;
  // Offscreen there is no back buffer texture, and the renderer draws straight onto the surface.
  if (kit.backBuffer) SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  SDL_SetRenderDrawBlendMode(kit.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
  return SDL_RenderClear(kit.renderer) == 0 ? 0 : -1;
}

void PresentBackBuffer() {
  if (!kit.renderer) return;
  if (kit.drawingOff) {
    // The clock moves on even when nothing is painted, so an unpainted offscreen run keeps the
    // same time as a painted one.
    if (kit.offscreen) kit.virtualMs += VirtualFrameMs;
    return;
  }
  // Drawn last, so the lines lie over the game's picture, and before the copy below, so they reach
  // the window with it.
  DrawDebugText();
  if (kit.backBuffer) {
    // The whole window is cleared first, since the scaled picture may leave bars that would
    // otherwise keep old contents.
    SDL_SetRenderTarget(kit.renderer, nullptr);
    SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
    SDL_RenderClear(kit.renderer);
    SDL_SetTextureBlendMode(kit.backBuffer, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(kit.renderer, kit.backBuffer, nullptr, nullptr);
    SDL_RenderPresent(kit.renderer);
    // Drawing goes back to the texture at once, so whatever is drawn before the next clear does
    // not land on the window.
    SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  } else {
    SDL_RenderPresent(kit.renderer);
  }
  if (kit.offscreen) kit.virtualMs += VirtualFrameMs;
}

#ifdef __GLIBC__
// The textures of the pack take tens of megabytes of fresh memory, and every 4 KB page of it
// first touched costs a fault, more than decoding the picture. Room made in the heap ahead of
// them, marked for 2 MB pages, takes them in a few dozen faults; it is handed back to the heap
// at once and the textures are carved from it.
static void AskForLargePages() {
  constexpr std::size_t Bytes = 30u << 20;
  constexpr std::uintptr_t Large = 2u << 20;
  char* room = static_cast<char*>(std::malloc(Bytes));
  if (!room) return;
  // Both ends are rounded inwards to 2 MB steps, so only memory of this block is marked. A block
  // from 5 MB to 35 MB is marked from 6 MB to 34 MB.
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(room) + Large - 1) & ~(Large - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(room) + Bytes) & ~(Large - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(room);
}
#endif

// A null path gives no texture, and AddImage then returns -1 before it touches the path.
ImageHandle LoadImageFile(const char* path, int) {
  int w = 0, h = 0;
  SDL_Texture* texture = path ? MakeTexture(path, &w, &h) : nullptr;
  return AddImage(texture, w, h, path);
}

// The handle and size are written later, by LoadQueuedImages, so the places pointed to must still
// exist then. The path is copied and need not last. The sizes may be null, but a request without a
// place for its handle is dropped.
void QueueImageFile(const char* path, ImageHandle* image, int* w, int* h) {
  if (!image) return;
  kit.queuedImages.push_back({path ? path : "", image, w, h});
}

void LoadQueuedImages() {
  std::vector<QueuedImage> queue;
  // The list is emptied before the work starts, so the batch is loaded once and anything queued
  // afterwards waits for the next call.
  queue.swap(kit.queuedImages);
  if (!kit.renderer) {
    for (const QueuedImage& q : queue) *q.image = -1;
    return;
  }
  std::vector<std::string> paths;
  paths.reserve(queue.size());
  for (const QueuedImage& q : queue) paths.push_back(q.path);
#ifdef __GLIBC__
  // Hundreds of pictures pass through large buffers on several threads. Freed buffers stay in
  // the heap for the next picture instead of each taking fresh pages from the system, which
  // cost more than the decoding; what is left over goes back once the batch is done.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  AskForLargePages();
#endif
  // The paths were copied in queue order, so the index of a picture is also that of its request.
  DecodePicturesInOrder(paths, KeyColour(), [&](std::size_t i, SDL_Surface* picture) {
    const QueuedImage& q = queue[i];
    int w = 0, h = 0;
    SDL_Texture* texture = TextureFromPicture(picture, &w, &h);
    *q.image = AddImage(texture, w, h, q.path.c_str());
    // A picture that could not be loaded leaves the caller's width and height as they were; only
    // its handle is set, to -1.
    if (*q.image == -1) return;
    if (q.w) *q.w = w;
    if (q.h) *q.h = h;
  });
#ifdef __GLIBC__
  // Both go back to 128 KiB, glibc's starting value, so that after the batch large buffers are
  // again mapped on their own and returned to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
  malloc_trim(0);
#endif
}

int QueryImageSize(ImageHandle image, int* w, int* h) {
  ImageEntry* entry = FindImage(image);
  if (!entry) return -1;
  if (w) *w = entry->w;
  if (h) *h = entry->h;
  return 0;
}

// Every handle given out before is void after this. Numbering starts again at 1, so an old handle
// may later name a new image.
void FreeAllImages() {
  for (ImageEntry& entry : kit.images) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  kit.images.clear();
}

// The pointer leads into the image's entry, so copy the text before loading or freeing images. An
// unknown handle gives an empty string, not null.
const char* KitImagePath(ImageHandle image) {
  ImageEntry* entry = FindImage(image);
  return entry ? entry->path.c_str() : "";
}

// Fills argb with width times height values, row after row from the top, and returns false when
// the image or the renderer is missing or a step fails. The renderer must support target textures.
bool KitImagePixels(ImageHandle image, std::vector<std::uint32_t>& argb) {
  ImageEntry* entry = FindImage(image);
  if (!entry || !kit.renderer) return false;
  // Copied as it is, alpha included, onto a target of its own size and read back.
  SDL_Texture* target = SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, entry->w, entry->h);
  if (!target) return false;
  SDL_Texture* before = SDL_GetRenderTarget(kit.renderer);
  SDL_SetRenderTarget(kit.renderer, target);
  SDL_SetRenderDrawBlendMode(kit.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 0);
  SDL_RenderClear(kit.renderer);
  // Blending off and neutral alpha and colour make the copy exact. These settings stay on the
  // texture, which does no harm because PrepareTexture sets them again before a draw.
  SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(entry->texture, 255);
  SDL_SetTextureColorMod(entry->texture, 255, 255, 255);
  SDL_RenderCopy(kit.renderer, entry->texture, nullptr, nullptr);
  argb.assign(static_cast<std::size_t>(entry->w) * entry->h, 0);
  bool ok = SDL_RenderReadPixels(kit.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                                 entry->w * 4) == 0;
  // The earlier target is put back before this one is destroyed, so later drawing goes where it
  // went before.
  SDL_SetRenderTarget(kit.renderer, before);
  SDL_DestroyTexture(target);
  return ok;
}

// Copies the samples as decoded for the mixer. A streamed piece has no chunk, so for it the answer
// is false and bytes is left alone.
bool KitSoundSamples(SoundHandle sound, std::vector<std::uint8_t>& bytes) {
  SoundEntry* entry = FindSound(sound);
  if (!entry || !entry->sound.chunk) return false;
  const Mix_Chunk* chunk = entry->sound.chunk;
  bytes.assign(chunk->abuf, chunk->abuf + chunk->alen);
  return true;
}

// Counts only entries with a texture, so the blank one at handle 0 is not included.
int KitLiveImageCount() {
  return static_cast<int>(std::count_if(kit.images.begin(), kit.images.end(),
                                        [](const ImageEntry& e) { return e.texture != nullptr; }));
}

// The picture is decoded for this one draw and thrown away, so it takes no handle and a changed
// file shows at once. The cost is a full decoding at each call.
void ShowImageFile(int x, int y, const char* path) {
  int w = 0, h = 0;
  SDL_Texture* texture = path ? MakeTexture(path, &w, &h) : nullptr;
  if (!texture) return;
  PrepareTexture(texture, 1);
  SDL_Rect to{x, y, w, h};
  SDL_RenderCopy(kit.renderer, texture, nullptr, &to);
  SDL_DestroyTexture(texture);
}

void BlitImage(int x, int y, ImageHandle image, int transparent) {
  if (kit.drawingOff) return;
  ImageEntry* entry = FindImage(image);
  if (!entry) return;
  PrepareTexture(entry->texture, transparent);
  SDL_Rect to{x, y, entry->w, entry->h};
  SDL_RenderCopy(kit.renderer, entry->texture, nullptr, &to);
}

// Corners given in reverse order mirror the picture: x1 300 and x2 100 fill columns 100 to 299
// with left and right exchanged. The far edge is not covered, and equal corners draw nothing.
void BlitImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent) {
  if (kit.drawingOff) return;
  ImageEntry* entry = FindImage(image);
  if (!entry) return;
  int flip = SDL_FLIP_NONE;
  if (x1 > x2) {
    std::swap(x1, x2);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (y1 > y2) {
    std::swap(y1, y2);
    flip |= SDL_FLIP_VERTICAL;
  }
  if (x1 == x2 || y1 == y2) return;
  PrepareTexture(entry->texture, transparent);
  SDL_Rect to{x1, y1, x2 - x1, y2 - y1};
  SDL_RenderCopyEx(kit.renderer, entry->texture, nullptr, &to, 0.0, nullptr,
                   static_cast<SDL_RendererFlip>(flip));
}

void PaintRect(int x1, int y1, int x2, int y2, Color color, int filled) {
  if (kit.drawingOff) return;
  if (!kit.renderer) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The right and bottom edges lie outside the shape, filled or not: from 10 to 20 covers pixels
  // 10 to 19, and equal edges cover none.
  if (x1 == x2 || y1 == y2) return;
  SetDrawColor(color);
  SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
  if (filled) {
    SDL_RenderFillRect(kit.renderer, &rect);
  } else {
    SDL_RenderDrawRect(kit.renderer, &rect);
  }
}

void PaintCircle(int x, int y, int radius, Color color, int filled) {
  if (kit.drawingOff) return;
  if (!kit.renderer || radius < 0) return;
  SetDrawColor(color);
  if (filled) {
    for (int dy = -radius; dy <= radius; ++dy) {
      // Half the width of this row, by Pythagoras: with radius 5 and dy 3 it is 4, so the row is 9
      // pixels long. Working in doubles keeps a large radius from overflowing when squared.
      int half = static_cast<int>(std::sqrt(double(radius) * radius - double(dy) * dy));
      SDL_RenderDrawLine(kit.renderer, x - half, y + dy, x + half, y + dy);
    }
    return;
  }
  // Midpoint circle: one point per octant step.
  std::vector<SDL_Point> points;
  // Walks one eighth of the circle and mirrors each point into the other seven. The sign of err
  // tells whether the next point may keep its px or must step inwards. Radius 3 visits 3,0 then
  // 3,1 then 2,2 and stops once py has passed px.
  int px = radius, py = 0, err = 1 - radius;
  while (px >= py) {
    SDL_Point octants[8] = {{x + px, y + py}, {x + py, y + px}, {x - py, y + px}, {x - px, y + py},
                            {x - px, y - py}, {x - py, y - px}, {x + py, y - px}, {x + px, y - py}};
    points.insert(points.end(), octants, octants + 8);
    ++py;
    if (err < 0) {
      err += 2 * py + 1;
    } else {
      --px;
      err += 2 * (py - px) + 1;
    }
  }
  SDL_RenderDrawPoints(kit.renderer, points.data(), static_cast<int>(points.size()));
}

void PaintTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color, int filled) {
  if (kit.drawingOff) return;
  if (!kit.renderer) return;
  if (filled) {
    FillTriangle(float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), color);
    return;
  }
  SetDrawColor(color);
  // The first corner is given again at the end, since SDL joins the points in turn and would leave
  // the third side open.
  SDL_Point points[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}};
  SDL_RenderDrawLines(kit.renderer, points, 4);
}

void PaintLine(int x1, int y1, int x2, int y2, Color color, int thickness) {
  if (kit.drawingOff) return;
  if (!kit.renderer) return;
  if (thickness <= 1) {
    SetDrawColor(color);
    SDL_RenderDrawLine(kit.renderer, x1, y1, x2, y2);
    return;
  }
  // A thick line is a quad around the segment, drawn as two triangles.
  float dx = float(x2 - x1), dy = float(y2 - y1);
  float length = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction, and dividing by its length below would fail, so it
  // becomes a dot as wide as the line.
  if (length == 0.0f) {
    PaintCircle(x1, y1, thickness / 2, color, 1);
    return;
  }
  // This is half the thickness at right angles to the line. From 0,0 to 10,0 with thickness 4 it
  // is 0,2, so the quad reaches from y -2 to y 2. The two triangles share the diagonal from one
  // start corner to the opposite end corner.
  float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
  FillTriangle(x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, color);
  FillTriangle(x1 + nx, y1 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny, color);
}

// The value is stored in any mode but used as alpha only in mode 1. It is held to 0 to 255, so 300
// counts as 255.
void SetBlendMode(int mode, int value) {
  kit.blendMode = mode;
  kit.blendValue = Clamp255(value);
}

void SetTint(int r, int g, int b) {
  kit.tintR = Clamp255(r);
  kit.tintG = Clamp255(g);
  kit.tintB = Clamp255(b);
}

// Each part is held to 0 to 255 first, so one that is too large cannot spill into its neighbour:
// 300, 128, 0 gives 0xFF8000.
Color PackColor(int r, int g, int b) {
  return (Color(Clamp255(r)) << 16) | (Color(Clamp255(g)) << 8) | Color(Clamp255(b));
}

// The key is applied while a picture is decoded, so images already loaded keep the transparency
// they got from the earlier one. Queued images use the key in force when LoadQueuedImages runs.
void SetColorKey(int r, int g, int b) {
  kit.keyR = Clamp255(r);
  kit.keyG = Clamp255(g);
  kit.keyB = Clamp255(b);
}

void PrintText(int x, int y, const char* text, Color color, Color edgeColor) {
  if (!text) return;
  DrawText(x, y, text, kit.fontSize, color, edgeColor);
}

void PrintFormatted(int x, int y, Color color, const char* format, ...) {
  if (!format) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1023 bytes and still ends in a zero.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  DrawText(x, y, buffer, kit.fontSize, color, 0);
}

// The length counts bytes, not characters, and may pass the end of the text, as strnlen stops at
// the terminator. The edge's extra pixels are not included.
int MeasureText(const char* text, int length) {
  if (!text || length <= 0) return 0;
  TTF_Font* font = FontOfSize(kit.fontSize);
  if (!font) return 0;
  std::string part(text, strnlen(text, static_cast<size_t>(length)));
  int w = 0, h = 0;
  // Bold text is wider, and the font object is shared between weights, so the style is set before
  // measuring.
  TTF_SetFontStyle(font, kit.fontWeight >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  return TTF_SizeUTF8(font, part.c_str(), &w, &h) == 0 ? w : 0;
}

int CurrentFontSize() {
  return kit.fontSize;
}
void SetFontSizePx(int size) {
  // Sizes below 1 fall back to the default of 16, and those above 400 are held at 400.
  kit.fontSize = size < 1 ? DefaultFontSize : std::min(size, 400);
}
// From 7 upwards text is bold; lower values, including the starting -1, give the normal style.
void SetFontWeight(int weight) {
  kit.fontWeight = weight;
}

SoundHandle LoadSoundFile(const char* path, int, int) {
  if (!kit.audioOpen || !path) return -1;
  PreparedSound sound = TakePreparedSound(path);
  if (!sound.chunk && !sound.music) return -1;
  // Handle 0 is never given out (an empty music slot holds 0); every sound owns a mixer
  // channel, so halting one never cuts another.
  if (kit.sounds.empty()) kit.sounds.push_back({});
  int handle = static_cast<int>(kit.sounds.size());
  // Called with -1, SDL_mixer only reports how many channels there are. With 16 of them, numbered
  // 0 to 15, handle 16 is the first without one, and the count grows to 32.
  if (Mix_AllocateChannels(-1) <= handle) Mix_AllocateChannels(handle + 16);
  SoundEntry& entry = kit.sounds.emplace_back();
  entry.sound = std::move(sound);
  entry.channel = handle;
  // Full volume on the channel matches the 255 a new entry starts with.
  Mix_Volume(handle, KitMixerVolume(255));
  return handle;
}

void KitPrepareSoundFile(const char* path) {
  if (kit.audioOpen) QueueSoundPreparation(path);
}

namespace {

// A streamed piece takes SDL_mixer's one music stream. The piece that had it is cut, unless a
// halt holds it: then it keeps its place, to go on from there when started without a restart.
void TakeStream(SoundHandle handle, SoundEntry& entry) {
  if (kit.streaming != handle) {
    if (SoundEntry* before = FindSound(kit.streaming)) {
      // The place is read before the halt below, which loses it. A piece cut while playing gets -1
      // and will begin again from the top.
      before->resumeAt = kit.streamHalted ? Mix_GetMusicPosition(before->sound.music) : -1;
    }
    Mix_HaltMusic();
    kit.streaming = handle;
  }
  kit.streamHalted = false;
  // The stream has a single volume, so it must be set to that of its new owner.
  Mix_VolumeMusic(KitMixerVolume(entry.volume));
}

void StartStream(SoundHandle handle, SoundEntry& entry, int playMode, int fromStart) {
  // The piece that has the stream is halted when the stream is; any other is halted when it left
  // with a place to return to.
  bool halted = kit.streaming == handle ? kit.streamHalted : entry.resumeAt >= 0;
  if (!fromStart && halted) {
    if (kit.streaming == handle) {
      Mix_ResumeMusic();
      kit.streamHalted = false;
      return;
    }
    double at = entry.resumeAt;
    TakeStream(handle, entry);
    // A fade of 0 ms is used because this call can start at a position. A piece halted at 12.5
    // seconds that lost the stream goes on from there, with the looping it was last started with.
    Mix_FadeInMusicPos(entry.sound.music, entry.loops, 0, at);
    entry.resumeAt = -1;
    return;
  }
  TakeStream(handle, entry);
  // Mode 3 repeats without end, which SDL_mixer writes as -1; other modes play once.
  entry.loops = playMode == 3 ? -1 : 0;
  entry.resumeAt = -1;
  Mix_PlayMusic(entry.sound.music, entry.loops);
}

}  // namespace

// The call is logged before the handle is looked up, so starts of unknown sounds appear in the log
// too. Streamed pieces share one stream, while the others play on their own channel and can
// overlap.
void StartSound(SoundHandle sound, int playMode, int fromStart) {
  LogSound(true, sound, playMode, fromStart);
  SoundEntry* entry = FindSound(sound);
  if (!entry) return;
  if (entry->sound.music) {
    StartStream(sound, *entry, playMode, fromStart);
    return;
  }
  // Only a paused channel can be resumed. In any other case the sound begins from the top, even
  // when fromStart is 0.
  if (!fromStart && Mix_Paused(entry->channel)) {
    Mix_Resume(entry->channel);
    return;
  }
  Mix_HaltChannel(entry->channel);
  Mix_PlayChannel(entry->channel, entry->sound.chunk, playMode == 3 ? -1 : 0);
}

void HaltSound(SoundHandle sound) {
  LogSound(false, sound, 0, 0);
  SoundEntry* entry = FindSound(sound);
  if (!entry) return;
  // Pausing keeps the position, so a later start that is not from the top resumes.
  if (entry->sound.music) {
    // Only the piece that has the stream may pause it; halting another one must not silence what
    // is playing.
    if (kit.streaming == sound && !kit.streamHalted && Mix_PlayingMusic()) {
      Mix_PauseMusic();
      kit.streamHalted = true;
    }
    return;
  }
  if (Mix_Playing(entry->channel)) Mix_Pause(entry->channel);
}

void SetSoundVolume(int volume, SoundHandle sound) {
  SoundEntry* entry = FindSound(sound);
  if (!entry) return;
  // Kept in the entry as well, so a piece without the stream gets this volume when TakeStream next
  // gives the stream to it.
  entry->volume = Clamp255(volume);
  Mix_Volume(entry->channel, KitMixerVolume(entry->volume));
  if (kit.streaming == sound) Mix_VolumeMusic(KitMixerVolume(entry->volume));
}

bool KitSoundIsPlaying(SoundHandle sound) {
  SoundEntry* entry = FindSound(sound);
  if (!entry) return false;
  if (entry->sound.music) {
    return kit.streaming == sound && !kit.streamHalted && Mix_PlayingMusic();
  }
  // SDL_mixer counts a paused channel as playing, so the pause has to be asked about separately.
  return Mix_Playing(entry->channel) && !Mix_Paused(entry->channel);
}

bool KitSoundIsStreamed(SoundHandle sound) {
  SoundEntry* entry = FindSound(sound);
  return entry && entry->sound.music;
}

// In seconds. A piece that lost the stream while halted reports the place kept for it; -1 means
// there is none, or that the sound is not streamed.
double KitSoundPosition(SoundHandle sound) {
  SoundEntry* entry = FindSound(sound);
  if (!entry || !entry->sound.music) return -1.0;
  if (kit.streaming != sound) return entry->resumeAt;
  return Mix_GetMusicPosition(entry->sound.music);
}

int KitSoundLogCount() {
  return soundLogCount;
}

KitSoundCall KitSoundLogEntry(int index) {
  if (index < 0 || index >= soundLogCount) return {};
  // Index 0 is the oldest call. Adding the size keeps the sum from going negative: in a log of 8
  // holding 5 calls with the next place 2, the oldest is at 5.
  int oldest = (soundLogNext - soundLogCount + KitSoundLogSize) % KitSoundLogSize;
  return soundLog[(oldest + index) % KitSoundLogSize];
}

void KitSoundLogClear() {
  soundLogNext = soundLogCount = 0;
}

// Both accepted numbers give the keyboard and the controller together, and any other gives 0.
// Offscreen the scripted bits take the place of both.
int PollPad(int which) {
  if (which != 4097 && which != 1) return 0;
  if (kit.offscreen) return kit.scriptedPad;
  return PadFromKeyboard() | PadFromController();
}

void KitSetScriptedPad(int bits) {
  kit.scriptedPad = bits;
}

int TickMs() {
  // The mask clears the sign bit, so the time is never negative; it starts again from 0 after
  // about 24.8 days.
  if (kit.offscreen) return static_cast<int>(kit.virtualMs & 0x7FFFFFFF);
  return static_cast<int>(SDL_GetTicks() & 0x7FFFFFFF);
}

// Offscreen the wait is only a jump of the virtual clock. In a window, events are still handled
// while waiting, so a quit is noticed, though it does not cut the wait short.
void WaitMs(int ms) {
  if (ms <= 0) return;
  if (kit.offscreen) {
    kit.virtualMs += static_cast<std::uint32_t>(ms);
    return;
  }
  Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
  // SDL's macro compares by difference, so the wait also ends correctly when the tick counter
  // wraps round.
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
    PumpWindowMessages();
    SDL_Delay(1);
  }
}

// Unlike WaitMs it handles no window events while it sleeps.
void KitSleepMs(int ms) {
  if (ms <= 0) return;
  if (kit.offscreen) {
    kit.virtualMs += static_cast<std::uint32_t>(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The limit itself can come up: 3 gives 0, 1, 2 or 3. The one is added in unsigned arithmetic, so
// the largest int does not overflow.
int RandomUpTo(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(kit.random() % (static_cast<std::uint32_t>(n) + 1));
}

void KitSeedRandom(std::uint32_t seed) {
  kit.random.seed(seed);
  // Kept apart because the generator moves on with each draw and cannot tell the seed it began
  // from.
  kit.seed = seed;
}

std::uint32_t KitRandomSeed() {
  return kit.seed;
}

void KitRequestReplay() {
  kit.replayKey = true;
}

// Reading the request also clears it, so a second call answers false until the replay is asked for
// again.
bool KitTakeReplayRequest() {
  bool asked = kit.replayKey;
  kit.replayKey = false;
  return asked;
}

// Returns the slot's index plus one, and 0 on failure. Slots of closed files are used again, so a
// handle must not be used after it is closed.
int OpenDataFile(const char* path) {
  OpenFile file;
  if (!path || !ReadDataFile(path, file.bytes)) return 0;
  file.open = true;
  for (size_t i = 0; i < kit.files.size(); ++i) {
    if (!kit.files[i].open) {
      kit.files[i] = std::move(file);
      return static_cast<int>(i) + 1;
    }
  }
  kit.files.push_back(std::move(file));
  return static_cast<int>(kit.files.size());
}

// Returns one byte as 0 to 255 and steps forward. At the end it keeps returning -1.
int ReadDataChar(int handle) {
  if (handle <= 0 || handle > static_cast<int>(kit.files.size())) return -1;
  OpenFile& file = kit.files[handle - 1];
  if (!file.open || file.position >= file.bytes.size()) return -1;
  return file.bytes[file.position++];
}

// The slot remains for OpenDataFile to fill again. Shrinking gives back the memory, which clear
// alone would keep.
void CloseDataFile(int handle) {
  if (handle <= 0 || handle > static_cast<int>(kit.files.size())) return;
  OpenFile& file = kit.files[handle - 1];
  file.open = false;
  file.bytes.clear();
  file.bytes.shrink_to_fit();
  file.position = 0;
}

// Text without a line feed is continued by the next call: "a" and then "b" make one line, ab. A
// line feed at the end leaves a new empty line open.
void DebugPrintf(const char* format, ...) {
  if (!format) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Text is added to the last line until a line feed starts a new one.
  if (kit.debugLines.empty()) kit.debugLines.emplace_back();
  for (const char* c = buffer; *c; ++c) {
    if (*c == '\n') {
      kit.debugLines.emplace_back();
    } else {
      kit.debugLines.back() += *c;
    }
  }
  constexpr size_t MaxLines = 40;
  // The oldest lines go first: 43 lines lose the first three.
  if (kit.debugLines.size() > MaxLines) {
    kit.debugLines.erase(kit.debugLines.begin(),
                         kit.debugLines.begin() + (kit.debugLines.size() - MaxLines));
  }
}

void DebugClear() {
  kit.debugLines.clear();
}

int KitDebugLineCount() {
  return static_cast<int>(kit.debugLines.size());
}
// The pointer holds only until the debug lines next change.
const char* KitDebugLine(int index) {
  if (index < 0 || index >= static_cast<int>(kit.debugLines.size())) return "";
  return kit.debugLines[index].c_str();
}

namespace {

// Gives a new surface that the caller must free, or null. Offscreen it is a copy of the surface
// drawn to; in a window the pixels are read from the back buffer, which stays the draw target
// afterwards.
SDL_Surface* ReadBackBuffer() {
  if (!kit.renderer) return nullptr;
  if (kit.offscreenSurface) {
    return SDL_ConvertSurfaceFormat(kit.offscreenSurface, SDL_PIXELFORMAT_ARGB8888, 0);
  }
  SDL_Surface* copy =
      SDL_CreateRGBSurfaceWithFormat(0, TargetW, TargetH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!copy) return nullptr;
  SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  SDL_RenderReadPixels(kit.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch);
  return copy;
}

}  // namespace

bool KitSaveScreenshot(const char* path) {
  SDL_Surface* shot = ReadBackBuffer();
  if (!shot) return false;
  // The screen is opaque; a screenshot shows what the player sees.
  for (int y = 0; y < shot->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
    for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
  }
  bool ok = IMG_SavePNG(shot, path) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

// The whole screen is copied for a single pixel, so this is costly in a loop. The result is
// 0xRRGGBB without alpha, and 0 outside the screen, which looks the same as black.
std::uint32_t KitReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= TargetW || y >= TargetH) return 0;
  SDL_Surface* shot = ReadBackBuffer();
  if (!shot) return 0;
  // The pitch is in bytes, so the row is found with a byte pointer before x counts in whole
  // pixels.
  Uint32 value = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch)[x];
  SDL_FreeSurface(shot);
  return value & 0xFFFFFF;
}
