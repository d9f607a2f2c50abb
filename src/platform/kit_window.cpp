// The kit's window (or offscreen surface) and its life: settings made before start-up, start-up
// and shut-down of SDL, the window's messages, and the back buffer every frame is drawn into.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/renderer_choice.h"
#include "platform/sound_prepare.h"

namespace kitsdl {

// The one shared state that every function here reads and writes. Settings may be stored in it
// before KitStartup; afterwards the code tests started, window, renderer and backBuffer to tell
// what exists, so KitShutdown sets these back.
Kit kit;

}  // namespace kitsdl

using namespace kitsdl;

namespace {

// Our own window icon: a sphere with a highlight, the game's currency and shield.
SDL_Surface* MakeIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return nullptr;
  auto* px = static_cast<Uint32*>(icon->pixels);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // 15.5 is the middle of pixels 0 to 31, so the circle comes out symmetric.
      float dx = x - 15.5f, dy = y - 15.5f;
      float d = std::sqrt(dx * dx + dy * dy);
      // A pixel outside the circle stays 0, which is fully transparent.
      Uint32 c = 0;
      if (d < 14.5f) {
        // Brightness falls with distance from a point 5 pixels left of and above the centre,
        // reaching 0 at 22 pixels. Pixel (10, 10) is about 0.7 away, so light is about 0.97 and
        // the colour is r 233, g 245, b 255.
        float light = std::clamp(
            1.0f - std::sqrt((dx + 5) * (dx + 5) + (dy + 5) * (dy + 5)) / 22.0f, 0.0f, 1.0f);
        int r = static_cast<int>(40 + 200 * light), g = static_cast<int>(110 + 140 * light),
            b = 255;
        // The outermost ring, from 13 to 14.5 pixels out, is overwritten with dark blue as an
        // outline.
        if (d > 13.0f) r = 20, g = 30, b = 90;
        c = 0xFF000000u | (Uint32(r) << 16) | (Uint32(g) << 8) | Uint32(b);
      }
      // The pitch is in bytes, so it is divided by 4 to step in whole pixels.
      px[y * (icon->pitch / 4) + x] = c;
    }
  }
  return icon;
}

// What draws for a renderer over OpenGL, as its driver names it; empty for any other renderer.
std::string OpenGlRendererName(const std::string& renderer) {
  // The test matches a prefix, so "opengl" and "opengles2" both pass. Without a current context
  // glGetString has nothing to answer for.
  if (renderer.rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return "";
  auto getString = reinterpret_cast<decltype(&glGetString)>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// SDL's accelerated renderer, unless it rasterises in software anyway: then SDL's own software
// renderer, which draws faster. ORVANTA_RENDERER names a renderer as SDL_RENDER_DRIVER does, and
// either keeps the game from choosing. The terminal is told which one draws.
SDL_Renderer* MakeWindowRenderer() {
  const char* named = std::getenv("ORVANTA_RENDERER");
  // The hint must be set before SDL_CreateRenderer reads it, and UseSoftwareRenderer is given the
  // same hint below.
  if (named && *named) SDL_SetHint(SDL_HINT_RENDER_DRIVER, named);
  // Target textures are asked for because the back buffer is a texture that gets drawn into.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return nullptr;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const std::string picked = info.name ? info.name : "";
  const std::string drawsWith = OpenGlRendererName(picked);
  if (UseSoftwareRenderer(
          {SDL_GetHint(SDL_HINT_RENDER_DRIVER), picked.c_str(), drawsWith.c_str()})) {
    // A window can have only one renderer, so the first goes before the second is made. Its names
    // were copied into strings and can still be printed.
    SDL_DestroyRenderer(renderer);
    renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return nullptr;
    std::fprintf(stderr,
                 "Orvanta: drawing with SDL's software renderer: its %s renderer draws on %s, "
                 "in software and slower (ORVANTA_RENDERER=%s uses it all the same)\n",
                 picked.c_str(), drawsWith.c_str(), picked.c_str());
  } else if (drawsWith.empty()) {
    std::fprintf(stderr, "Orvanta: drawing with SDL's %s renderer\n", picked.c_str());
  } else {
    std::fprintf(stderr, "Orvanta: drawing with SDL's %s renderer on %s\n", picked.c_str(),
                 drawsWith.c_str());
  }
  return renderer;
}

}  // namespace

// Only 1 means windowed; any other value means full screen. Without a window the choice is just
// stored, and KitStartup applies it.
int ChangeWindowMode(int windowed) {
  kit.windowed = windowed == 1;
  if (kit.window) {
    SDL_SetWindowFullscreen(kit.window, kit.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (kit.windowed) SDL_SetWindowSize(kit.window, TargetW, TargetH);
  }
  return 0;
}

void SetKitLogEnabled(int) {}
void SetRunInBackground(int enabled) {
  kit.runInBackground = enabled != 0;
}
void SetWindowTitle(const char* title) {
  kit.title = title ? title : "";
  if (kit.window) SDL_SetWindowTitle(kit.window, kit.title.c_str());
}
// The value is only compared with 0, when KitStartup makes the window; a later call leaves an open
// window's icon as it is.
void SetWindowIconId(int id) {
  kit.iconId = id;
}
void SetScreenMode(int width, int height, int, int) {
  kit.width = width;
  kit.height = height;
}

// Call this before KitStartup, which picks the surface or the window by it.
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
// The pointer is into kit.title, so it holds only until SetWindowTitle changes the title.
const char* KitWindowTitle() {
  return kit.title.c_str();
}

// Returns 0 on success or when already started, and -1 when SDL, the window or the renderer can't
// be made. Missing sound is not a failure.
int KitStartup() {
  if (kit.started) return 0;
  BringLargeBuffersInWhole();
  Uint32 systems = kit.offscreen ? 0 : SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
  // The dummy driver lets the mixer open without a sound device. The hint has to come before the
  // audio subsystem starts further down.
  if (kit.offscreen) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_Init(systems) != 0) return -1;
  kit.sdlVideo = !kit.offscreen;
  if (kit.offscreen) {
    kit.offscreenSurface =
        SDL_CreateRGBSurfaceWithFormat(0, TargetW, TargetH, 32, SDL_PIXELFORMAT_ARGB8888);
    // This renderer draws straight into the surface, so backBuffer stays null offscreen;
    // ClearBackBuffer and PresentBackBuffer test for that.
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
    kit.renderer = MakeWindowRenderer();
    if (!kit.renderer) return -1;
    // SDL scales this logical size to the real window, keeping its proportions, so drawing code
    // can use the same coordinates at any window size.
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
    kit.audioOpen = true;
    Mix_AllocateChannels(16);
  } else if (!kit.offscreen) {
    std::fprintf(stderr,
                 "Orvanta: no sound device could be opened; the game plays without sound\n");
  }
  kit.started = true;
  return 0;
}

void KitShutdown() {
  if (!kit.started) return;
  StopSoundPreparation();
  // Music stops before the sounds are freed below, so the mixer isn't playing from them.
  if (kit.audioOpen) Mix_HaltMusic();
  for (SoundEntry& s : kit.sounds) FreePreparedSound(s.sound);
  kit.sounds.clear();
  kit.streaming = 0;
  kit.streamHalted = false;
  if (kit.audioOpen) Mix_CloseAudio();
  kit.audioOpen = false;
  // Images go while the renderer still exists, since a texture can't outlive its renderer.
  FreeAllImages();
  kit.queuedImages.clear();
  DropTextCache();
  for (auto& [size, font] : kit.fonts) {
    if (font) TTF_CloseFont(font);
  }
  kit.fonts.clear();
  if (kit.backBuffer) SDL_DestroyTexture(kit.backBuffer);
  // The renderer is destroyed before the surface or window it draws on.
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
  // Otherwise the first PumpWindowMessages after a new start would report the old quit.
  kit.quit = false;
  // SDL's clock starts again from 0 with the next start-up, and no key is held in a new window.
  kit.active = true;
  kit.inactiveMs = 0;
  kit.heldChannels.clear();
  kit.heldMusic = false;
  std::fill(std::begin(kit.keyDown), std::end(kit.keyDown), false);
  kit.padSample = 0;
  kit.keySample = 0;
}

namespace kitsdl {

void TakeWindowMessage(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      kit.quit = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TakeKeyMessage(event.key);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) kit.active = false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) kit.active = true;
      break;
    default:
      TakeControllerMessage(event);
      break;
  }
}

void DrainWindowMessages() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) TakeWindowMessage(event);
}

}  // namespace kitsdl

// Returns 1 when the game should end, which includes a kit that isn't started. Once SDL_QUIT has
// come, the answer stays 1 until KitShutdown.
int PumpWindowMessages() {
  if (!kit.started) return 1;
  if (!kit.offscreen) {
    DrainWindowMessages();
    // The queue is drained first, so a focus change that has just arrived already counts here.
    if (!kit.active && !kit.runInBackground) WaitForFocus();
  }
  return kit.quit ? 1 : 0;
}

// Only -2 on a started kit is accepted, and nothing is switched: the call just reports whether the
// target is valid.
int SelectDrawTarget(int target) {
  if (!kit.started || target != -2) return -1;
  return 0;
}

int ClearBackBuffer() {
  if (!kit.renderer) return -1;
  if (kit.drawingOff) return 0;
  if (kit.backBuffer) SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  SDL_SetRenderDrawBlendMode(kit.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
  return SDL_RenderClear(kit.renderer) == 0 ? 0 : -1;
}

void PresentBackBuffer() {
  if (!kit.renderer) return;
  if (kit.drawingOff) {
    // The virtual clock moves on even when nothing is drawn, so offscreen time advances by the
    // same step each frame.
    if (kit.offscreen) kit.virtualMs += VirtualFrameMs;
    return;
  }
  // The text must be drawn before the target changes below, so that it lands in the frame being
  // shown.
  DrawDebugText();
  if (kit.backBuffer) {
    // A null target is the window itself. It is cleared to black first, so any border around the
    // scaled picture holds no old pixels.
    SDL_SetRenderTarget(kit.renderer, nullptr);
    SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
    SDL_RenderClear(kit.renderer);
    // Without blending the frame replaces what is there, whatever alpha drawing left in the back
    // buffer.
    SDL_SetTextureBlendMode(kit.backBuffer, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(kit.renderer, kit.backBuffer, nullptr, nullptr);
    SDL_RenderPresent(kit.renderer);
    // Drawing that follows goes into the back buffer again, even if ClearBackBuffer isn't called
    // first.
    SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  } else {
    SDL_RenderPresent(kit.renderer);
  }
  if (kit.offscreen) kit.virtualMs += VirtualFrameMs;
  // These two run after the frame is shown, and not at all while drawing is off.
  BeginSoundPreparation();
  TakeWaitingPictures();
}
