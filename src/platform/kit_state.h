// The kit's own state, shared by its files: what the window, drawing, text, images, sound, input,
// clock and data files keep between calls. Only the kit's files include this.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/data_file.h"
#include "platform/kit.h"
#include "platform/picture.h"
#include "platform/sound_prepare.h"

namespace kitsdl {

constexpr int TargetW = 1280;
constexpr int TargetH = 720;
constexpr int VirtualFrameMs = 16;
constexpr int DefaultFontSize = 16;
constexpr int TextCacheLimit = 512;
constexpr int DebugFontSize = 16;

// A picture decoded only when it is about to be drawn (QueueImageFileLater): its file's bytes
// and colour key, the decoding under way on a thread of its own, and when it was last drawn or
// asked for (TickMs).
struct LaterPicture {
  std::vector<unsigned char> bytes;
  Uint32 key = 0;
  std::future<SDL_Surface*> decoding;
  bool broken = false;  // decoded once and found not to be a picture
  int usedAt = 0;
};

// A picture decoded ahead of its load: the file's bytes as read and the key it was decoded with.
struct AheadPicture {
  std::vector<unsigned char> bytes;
  Uint32 key = 0;
  std::future<SDL_Surface*> decoding;
};

struct ImageEntry {
  SDL_Texture* texture = nullptr;  // null for a later picture not decoded now
  int w = 0;
  int h = 0;
  std::string path;  // as the game asked for it
  std::unique_ptr<LaterPicture> later;
  bool opaque = false;              // no pixel to see through: drawn without blending
  SDL_Texture* mirrored = nullptr;  // made the first time it is drawn mirrored
  // Offscreen, a small picture whose every pixel is opaque or clear keeps its pixels, drawn
  // straight onto the screen (blit.h); the mirrored copy is made the first time it is needed.
  SDL_Surface* pixels = nullptr;
  SDL_Surface* mirroredPixels = nullptr;
  // A picture of the start-up batch, its handle and size given from its header: its decoding
  // waits at `batchPlace` of the batch until it is drawn or the frames' spare time takes it.
  std::shared_ptr<PictureBatch> batch;
  std::size_t batchPlace = 0;
  // Such a picture whose body did not decode: it keeps its size and draws nothing.
  bool broken = false;
};

// A picture shown straight from its file, kept decoded with the stamp its file had.
struct ShownPicture {
  DataFileStamp stamp;
  Uint32 key = 0;                  // the colour key it was made transparent with
  SDL_Texture* texture = nullptr;  // null: the file is not a picture
  int w = 0;
  int h = 0;
  bool opaque = false;
};

// A picture asked for by the start-up batch, and where its handle and size go.
struct QueuedImage {
  std::string path;
  ImageHandle* image;
  int* w;
  int* h;
  bool later;  // kept as its file's bytes until it is about to be drawn
};

struct SoundEntry {
  PreparedSound sound;  // decoded samples on a channel of their own, or a streamed piece
  int channel = -1;
  int volume = 255;
  int loops = 0;         // a streamed piece: as last started
  double resumeAt = -1;  // a streamed piece halted when another took the stream: where it was
};

struct OpenFile {
  std::vector<unsigned char> bytes;
  size_t position = 0;
  bool open = false;
};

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

struct TextEntry {
  SDL_Texture* texture;
  int w, h;
  std::list<TextKey>::iterator age;
};

struct Kit {
  // Settings made before start-up.
  bool windowed = false;
  bool offscreen = false;
  bool drawingOff = false;  // planners: the game runs as ever, nothing is painted
  std::string title = "";
  int iconId = 0;
  bool runInBackground = true;  // false: while the window is inactive no frame advances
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
  bool active = true;            // the window has the input focus
  std::uint32_t inactiveMs = 0;  // time spent waiting for the focus, kept out of TickMs

  std::vector<ImageEntry> images;
  std::vector<QueuedImage> queuedImages;
  // The start-up batches still decoding, and the handles waiting in them in queue order; the
  // workers start once the first frame has been shown.
  std::vector<std::shared_ptr<PictureBatch>> batches;
  std::vector<ImageHandle> waitingImages;
  std::size_t waitingTaken = 0;  // the handles before this one have been made ready
  bool batchesStarted = false;
  std::map<std::string, ShownPicture> shownPictures;  // by the path the game shows
  // By the path the game is about to load.
  std::map<std::string, std::unique_ptr<AheadPicture>> aheadPictures;
  std::vector<SoundEntry> sounds;
  // SDL_mixer streams one piece at a time: the sound that has the stream, and whether a halt
  // holds it.
  SoundHandle streaming = 0;
  bool streamHalted = false;
  // What was playing when the window went inactive, paused until it is active again.
  std::vector<int> heldChannels;
  bool heldMusic = false;
  std::vector<OpenFile> files;

  int blendMode = 0;
  int blendValue = 255;
  int tintR = 255, tintG = 255, tintB = 255;
  int keyR = 0, keyG = 255, keyB = 0;

  std::map<int, TTF_Font*> fonts;
  int fontSize = DefaultFontSize;
  int fontWeight = -1;
  std::map<TextKey, TextEntry> textCache;
  std::list<TextKey> textAges;

  std::vector<std::string> debugLines;

  std::mt19937 random{0};
  std::uint32_t seed = 0;
  bool replayKey = false;  // F12 went down since the game last asked
  int scriptedPad = 0;     // offscreen: pad 1
  int scriptedKeys = 0;    // offscreen: the keyboard, merged in only when asked for (4097)
  bool keyDown[SDL_NUM_SCANCODES] = {};  // the keyboard as the window's key messages left it
  // The game controller and the keyboard as last sampled: what PollPad reports in a window.
  int padSample = 0;
  int keySample = 0;
  std::uint32_t virtualMs = 0;
  bool quit = false;
};

extern Kit kit;

inline int Clamp255(int v) {
  return std::clamp(v, 0, 255);
}

inline SDL_Color ToSdlColor(Color color, int alpha) {
  return SDL_Color{Uint8((color >> 16) & 255), Uint8((color >> 8) & 255), Uint8(color & 255),
                   Uint8(alpha)};
}

// The colour key as the pictures' pixels hold it.
inline Uint32 KeyColour() {
  return (Uint32(kit.keyR) << 16) | (Uint32(kit.keyG) << 8) | Uint32(kit.keyB);
}

// Drawing (kit_draw.cpp): the draw colour and a texture's blend, alpha and tint for the next copy.
// An opaque picture drawn with transparency blends to its own pixels: it is copied instead.
void SetDrawColor(Color color);
void PrepareTexture(SDL_Texture* texture, int transparent, bool opaque);

// Text (kit_text.cpp).
TTF_Font* FontOfSize(int size);
void DropTextCache();
void DrawText(int x, int y, const std::string& text, int size, Color color, Color edge);
void DrawDebugText();

// Images and sounds by handle; nullptr for an unknown one.
ImageEntry* FindImage(ImageHandle handle);
// An image about to be drawn, with its texture made (a later picture is decoded now, or its
// decoding waited for); nullptr for an unknown handle or a picture that did not decode.
ImageEntry* DrawableImage(ImageHandle handle);
// Images (kit_image.cpp): a decoded picture made ready to draw (false when it could not be; the
// picture is freed), and a later picture's handle from its file's header.
bool MakeReady(ImageEntry& entry, SDL_Surface* picture, bool anySize);
ImageHandle AddLater(const std::string& path);
// The start-up batch (kit_image_batch.cpp): a picture of it made ready, waiting for its worker
// or decoding it here; one whose body turns out broken is left with nothing to draw.
void MakeWaiting(ImageEntry& entry);
// After a frame is shown: the start-up batches' workers start with the first, and each frame
// makes the pictures they have decoded ready in its spare time, in queue order (where there are
// no workers, it decodes them itself for a few milliseconds).
void TakeWaitingPictures();
// The image's texture, made from its kept pixels the first time a draw of the renderer needs it.
SDL_Texture* TextureOf(ImageEntry& entry);
// The image's pixels as loaded (ARGB, row after row).
bool ReadImagePixels(ImageEntry& entry, std::vector<std::uint32_t>& argb);
// The image mirrored left to right, made the first time it is asked for; nullptr on failure.
SDL_Texture* MirroredTexture(ImageEntry& entry);
SDL_Surface* MirroredPixels(ImageEntry& entry);
// Offscreen, draws the kept pixels straight onto the screen when the draw is one blit.h makes
// as the renderer would (no tint); false when the renderer must draw it.
bool DrawKeptPixels(SDL_Surface* pixels, bool opaque, int x, int y, int transparent);
SoundEntry* FindSound(SoundHandle handle);

// Window messages (kit_window.cpp): one message, and every message waiting without waiting for
// more.
void TakeWindowMessage(const SDL_Event& event);
void DrainWindowMessages();

// The clock (kit_clock.cpp): once a game has started the game waits while its window is
// inactive, until it is active again or closed.
void WaitForFocus();

// Memory (kit_memory.cpp): SDL's large buffers are brought into memory whole when allocated.
void BringLargeBuffersInWhole();

// Input (kit_input.cpp).
void OpenFirstController();
void TakeKeyMessage(const SDL_KeyboardEvent& key);
void TakeControllerMessage(const SDL_Event& event);

// Sound (kit_sound.cpp): pauses what is playing while the window is inactive (true), and lets
// just that go on again (false).
void HoldSound(bool hold);

// Told of every StartSound and HaltSound call when set (the test hooks' sound log sets it).
using SoundCallObserver = void (*)(bool start, SoundHandle sound, int playMode, int fromStart);
extern SoundCallObserver soundObserver;

}  // namespace kitsdl
