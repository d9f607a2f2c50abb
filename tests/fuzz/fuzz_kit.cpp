/*
 * Stands in for the platform kit with a handful of counters and flags, so game code can run with
 * no window, sound device or real clock. Loading gives out the next handle number without opening
 * the path, and drawing calls check their coordinates and paint nothing. Input, time and random
 * numbers come from the shared variables below, which makes a run repeatable for the same seed and
 * the same calls. Those variables outlive one input, so FuzzKitReset has to run before the next.
 */
#include "fuzz_kit.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/kit.h"

namespace {

// Every image the game loads is there, 32 x 32: drawing runs its sums on real sizes.
constexpr int ImageSide = 32;
// The real kit subtracts and adds coordinates (a rectangle's width, a circle's points); a value
// this far out would overflow there, so it is a fault of whatever handed it to drawing.
constexpr long long DrawLimit = 1LL << 30;

int Pad = 0;
int Tick = 0;
// Seed keeps the starting value for KitRandomSeed, while Random moves on with each draw.
std::uint32_t Seed = 1;
std::uint32_t Random = 1;
int NextImage = 1;
int NextSound = 1;
int FontSize = 20;
bool ReplayAsked = false;

// Both bounds are refused, so two accepted values add up to at most 2^31 - 2, which still fits an
// int.
void Drawn(std::initializer_list<long long> values) {
  for (const long long v : values) {
    if (v <= -DrawLimit || v >= DrawLimit) std::abort();
  }
}

}  // namespace

void FuzzKitReset(std::uint32_t seed) {
  Pad = 0;
  Tick = 0;
  Seed = Random = seed;
  NextImage = NextSound = 1;
  FontSize = 20;
  ReplayAsked = false;
}

void SetArchiveExtension(const char*) {}
void SetArchiveKey(const char*) {}
int ChangeWindowMode(int) {
  return 0;
}
void SetKitLogEnabled(int) {}
void SetRunInBackground(int) {}
void SetWindowTitle(const char*) {}
void SetWindowIconId(int) {}
void SetScreenMode(int, int, int, int) {}
int KitStartup() {
  return 0;
}
void KitShutdown() {}
int PumpWindowMessages() {
  return 0;
}
int ClearBackBuffer() {
  return 0;
}
void PresentBackBuffer() {}
int SelectDrawTarget(int) {
  return 0;
}

// Handles start at 1 and are never shared: the same path loaded twice gets two numbers. A null
// path gives -1 and uses none up.
ImageHandle LoadImageFile(const char* path, int) {
  return path ? NextImage++ : -1;
}
// The handle is ready at once, which is why LoadQueuedImages has nothing left to do.
void QueueImageFile(const char* path, ImageHandle* image, int* w, int* h) {
  if (image) *image = LoadImageFile(path, 0);
  if (w) *w = ImageSide;
  if (h) *h = ImageSide;
}
void QueueImageFileLater(const char* path, ImageHandle* image) {
  if (image) *image = LoadImageFile(path, 0);
}
void LoadQueuedImages() {}
bool KitPrepareImage(ImageHandle) {
  return true;
}
void KitDecodeAhead(const char*) {}
// Only handles given out since the last reset or FreeAllImages are known; for others w and h stay
// untouched.
int QueryImageSize(ImageHandle image, int* w, int* h) {
  if (image <= 0 || image >= NextImage) return -1;
  if (w) *w = ImageSide;
  if (h) *h = ImageSide;
  return 0;
}
void FreeAllImages() {
  NextImage = 1;
}
void ShowImageFile(int x, int y, const char*) {
  Drawn({x, y});
}
void BlitImage(int x, int y, ImageHandle, int) {
  Drawn({x, y});
}
void BlitImageStretched(int x1, int y1, int x2, int y2, ImageHandle, int) {
  Drawn({x1, y1, x2, y2});
}
void PaintRect(int x1, int y1, int x2, int y2, Color, int) {
  Drawn({x1, y1, x2, y2});
}
void PaintCircle(int x, int y, int radius, Color, int) {
  Drawn({x, y, radius});
}
void PaintTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color, int) {
  Drawn({x1, y1, x2, y2, x3, y3});
}
void PaintLine(int x1, int y1, int x2, int y2, Color, int thickness) {
  Drawn({x1, y1, x2, y2, thickness});
}
void SetBlendMode(int, int) {}
void SetTint(int, int, int) {}
Color PackColor(int r, int g, int b) {
  return (Color(r & 255) << 16) | (Color(g & 255) << 8) | Color(b & 255);
}
void SetColorKey(int, int, int) {}

void PrintText(int x, int y, const char*, Color, Color) {
  Drawn({x, y});
}
void PrintFormatted(int x, int y, Color, const char*, ...) {
  Drawn({x, y});
}
void PrepareText(const char*, Color, Color) {}
// Each byte counts as half the font size, up to the terminator or `length`: "abc" with length 10
// at size 20 is 3 * 20 / 2 = 30.
int MeasureText(const char* text, int length) {
  if (!text || length <= 0) return 0;
  return static_cast<int>(strnlen(text, static_cast<std::size_t>(length))) * FontSize / 2;
}
int CurrentFontSize() {
  return FontSize;
}
// A negative size brings back the default of 20; zero is kept and makes text measure 0 wide.
void SetFontSizePx(int size) {
  FontSize = size < 0 ? 20 : size;
}
void SetFontWeight(int) {}

SoundHandle LoadSoundFile(const char* path, int, int) {
  return path ? NextSound++ : -1;
}
void StartSound(SoundHandle, int, int) {}
void HaltSound(SoundHandle) {}
void SetSoundVolume(int, SoundHandle) {}
void KitPrepareSoundFile(const char*) {}

int PollPad(int) {
  return Pad;
}
void KitSampleInput() {}
const char* KeyOfButton(int) {
  return "";
}
// Each reading moves the clock 16 ms, so a loop polling for a later time gets there although
// WaitMs returns at once.
int TickMs() {
  return Tick += 16;
}
void WaitMs(int) {}
// The result runs from 0 to n inclusive. The state advances before n is checked, so a call with n
// <= 0 still uses up a draw. The sum n + 1 is unsigned because it would overflow an int at the
// largest n. From seed 1, RandomUpTo(9) steps to 1103527590, shifts to 4310654 and returns 4.
int RandomUpTo(int n) {
  Random = Random * 1103515245u + 12345u;
  if (n <= 0) return 0;
  return static_cast<int>((Random >> 8) % (static_cast<std::uint32_t>(n) + 1));
}

void DebugClear() {}

void KitSleepMs(int) {}
void KitSetOffscreen(bool) {}
bool KitIsOffscreen() {
  return true;
}
void KitSetDrawing(bool) {}
void KitSeedRandom(std::uint32_t seed) {
  Seed = Random = seed;
}
std::uint32_t KitRandomSeed() {
  return Seed;
}
// Reading clears the request, so one KitRequestReplay is reported once.
bool KitTakeReplayRequest() {
  const bool asked = ReplayAsked;
  ReplayAsked = false;
  return asked;
}
void KitRequestReplay() {
  ReplayAsked = true;
}
void KitSetScriptedPad(int bits) {
  Pad = bits;
}
bool KitSaveScreenshot(const char*) {
  return false;
}
bool KitIsWindowed() {
  return false;
}
const char* KitWindowTitle() {
  return "";
}
int KitDebugLineCount() {
  return 0;
}
const char* KitDebugLine(int) {
  return "";
}
std::uint32_t KitReadPixel(int, int) {
  return 0;
}
// Handles count up from 1, so the next number less one is how many were given out since the last
// restart.
int KitLiveImageCount() {
  return NextImage - 1;
}
const char* KitImagePath(ImageHandle) {
  return "";
}
bool KitImagePixels(ImageHandle, std::vector<std::uint32_t>&) {
  return false;
}
bool KitSoundSamples(SoundHandle, std::vector<std::uint8_t>&) {
  return false;
}
bool KitSoundIsPlaying(SoundHandle) {
  return false;
}
bool KitSoundIsStreamed(SoundHandle) {
  return false;
}
double KitSoundPosition(SoundHandle) {
  return -1.0;
}
int KitSoundLogCount() {
  return 0;
}
KitSoundCall KitSoundLogEntry(int) {
  return {};
}
void KitSoundLogClear() {}
