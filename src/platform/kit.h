// The game kit: every window, drawing, sound, input, timing and data-file operation the game
// uses. Game code calls only these; the SDL implementation lives in this folder and nowhere else.
#pragma once

#include <cstdint>
#include <vector>

using ImageHandle = int;  // -1 = failed load; drawing an unknown handle does nothing
using SoundHandle = int;  // -1 = failed load; playing an unknown handle does nothing
using Color = std::uint32_t;

// Before start-up.
void SetArchiveExtension(const char* ext);
void SetArchiveKey(const char* key);
int ChangeWindowMode(int windowed);  // 1 windowed, 0 full screen; also works after start-up
void SetKitLogEnabled(int enabled);
void SetRunInBackground(int enabled);
void SetWindowTitle(const char* title);
void SetWindowIconId(int id);
void SetScreenMode(int width, int height, int colorBits, int refreshHz);

int KitStartup();  // -1 = failure
void KitShutdown();
int PumpWindowMessages();  // non-zero = quit requested
int ClearBackBuffer();     // non-zero = failure
void PresentBackBuffer();
int SelectDrawTarget(int target);  // -2 = back buffer; 0 = success

// Images. Pixels of the colour key become transparent when the image is loaded.
ImageHandle LoadImageFile(const char* path, int flag);
// Start-up loading of many pictures at once. QueueImageFile names a picture and where its
// handle (and, when asked, its width and height) go; LoadQueuedImages gives every queued picture
// its handle and size from its file's header, in queue order, so each slot gets the handle and
// size that LoadImageFile and QueryImageSize calls in that order would give: -1 for a missing
// picture or one whose header is not a picture's, whose size is left alone. The start waits for
// none of them: they are decoded on worker threads once the first frame has been shown and made
// ready in the spare time of the frames after it, or when first drawn; one whose body turns out
// broken draws nothing.
void QueueImageFile(const char* path, ImageHandle* image, int* w, int* h);
// A picture of the batch that nothing shows before play begins (the areas' backgrounds): it gets
// its handle in queue order like the rest, -1 when the file is missing or its header is not a
// picture's, but only the file's bytes are kept. It is decoded on a thread of its own once
// KitPrepareImage asks for it (or else when first drawn), and let go again when another such
// picture is made while it has not been drawn for a while. One whose body turns out broken
// draws nothing.
void QueueImageFileLater(const char* path, ImageHandle* image);
void LoadQueuedImages();
// The picture is about to be drawn: a later picture starts decoding now, in the background, and
// is made ready on the call that finds it decoded. True once it is ready to draw (any other
// picture always is), so that pictures asked for together can be made on frames of their own.
bool KitPrepareImage(ImageHandle image);
// A picture the game is about to load with LoadImageFile: its file is read now and decoded on a
// thread of its own, and the load takes those pixels while the file still holds the bytes read and
// the colour key is the same (else it decodes the file as ever). Where no thread can be started
// the decoding waits for the load.
void KitDecodeAhead(const char* path);
int QueryImageSize(ImageHandle image, int* w, int* h);  // 0 = success, -1 = unknown handle
void FreeAllImages();
void ShowImageFile(int x, int y, const char* path);
void BlitImage(int x, int y, ImageHandle image, int transparent);
void BlitImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent);
void PaintRect(int x1, int y1, int x2, int y2, Color color, int filled);
void PaintCircle(int x, int y, int radius, Color color, int filled);
void PaintTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Color color, int filled);
void PaintLine(int x1, int y1, int x2, int y2, Color color, int thickness);
void SetBlendMode(int mode, int value);  // mode 1 = alpha blend, 0 = none; value clamped to 0..255
void SetTint(int r, int g, int b);       // 255,255,255 = no tint
Color PackColor(int r, int g, int b);
void SetColorKey(int r, int g, int b);

// Text, in one font (UTF-8 strings).
void PrintText(int x, int y, const char* text, Color color, Color edgeColor);
void PrintFormatted(int x, int y, Color color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int MeasureText(const char* text, int length);
// Renders a caption as PrintText at the current font size would draw it, into the cache, without
// drawing it: a screen about to show a caption for the first time has it ready.
void PrepareText(const char* text, Color color, Color edgeColor);
int CurrentFontSize();
void SetFontSizePx(int size);  // -1 = default
void SetFontWeight(int weight);

// Sound.
SoundHandle LoadSoundFile(const char* path, int buffers, int reserved);
void StartSound(SoundHandle sound, int playMode, int fromStart);  // mode 1 once, 3 loop
void HaltSound(SoundHandle sound);
void SetSoundVolume(int volume, SoundHandle sound);  // 0..255
// Reads and decodes a sound file in the background, from the first frame shown on; a later
// LoadSoundFile of the same path takes the result, or waits for what is left of it (or, not
// begun yet, prepares it then).
void KitPrepareSoundFile(const char* path);

// Input, time, random numbers.
int PollPad(int which);  // 4097 = pad 1 merged with the keyboard; the state of the last sample
// The keyboard key of pad button 1..10 ("Z", "X", ..., "ESC", "SPACE"); "" for any other button.
const char* KeyOfButton(int button);
int TickMs();
void WaitMs(int ms);
int RandomUpTo(int n);  // 0..n inclusive

// Data files, through the archive layer.
int OpenDataFile(const char* path);  // 0 = failure
int ReadDataChar(int file);          // next byte, -1 at the end
void CloseDataFile(int file);

// On-screen debug text.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugClear();

// Pad bits as PollPad reports them.
enum : int {
  PadDown = 1 << 0,
  PadLeft = 1 << 1,
  PadRight = 1 << 2,
  PadUp = 1 << 3,
};
constexpr int PadButtonBit(int button) {
  return 1 << (button + 3);
}  // buttons from 1

// Extras for the frame loop, tools and tests.
void KitSleepMs(int ms);  // the frame pacing sleep; returns at once offscreen
// Reads the keyboard and the game controller as they stand now (the window's key messages so
// far); PollPad reports this state until the next sample, whatever messages come in between.
// Offscreen PollPad reports the scripted pad and this does nothing.
void KitSampleInput();
void KitSetOffscreen(bool offscreen);  // before KitStartup: no window, software drawing,
                                       // dummy audio, virtual clock
bool KitIsOffscreen();
// Planners: with drawing off the frames run as ever but paint nothing (reads of the back buffer
// and screenshots then show an old picture).
void KitSetDrawing(bool on);
void KitSeedRandom(std::uint32_t seed);
std::uint32_t KitRandomSeed();  // the seed the random numbers started from
// The replay key (F12, which the game does not otherwise read): true once for each press since
// the last call. KitRequestReplay presses it from a tool or test.
bool KitTakeReplayRequest();
void KitRequestReplay();
void KitSetScriptedPad(int bits);   // offscreen: the pad state PollPad reports from now on
void KitSetScriptedKeys(int bits);  // offscreen: keys held on the keyboard, merged in by PollPad
                                    // (4097) only
bool KitSaveScreenshot(const char* path);  // the back buffer as PNG
bool KitIsWindowed();
const char* KitWindowTitle();
int KitDebugLineCount();
const char* KitDebugLine(int index);
// Reads a pixel of the back buffer (tests): 0xRRGGBB.
std::uint32_t KitReadPixel(int x, int y);
// Kit-wide counters tests can read.
int KitLiveImageCount();
// Whether the picture's pixels are in memory now (a later picture's may not be).
bool KitImageDecoded(ImageHandle image);
// What tests compare: the path an image was loaded from, its pixels as loaded (ARGB, row after
// row), and the decoded samples of a sound that is not streamed.
const char* KitImagePath(ImageHandle image);
bool KitImagePixels(ImageHandle image, std::vector<std::uint32_t>& argb);
bool KitSoundSamples(SoundHandle sound, std::vector<std::uint8_t>& bytes);
bool KitSoundIsPlaying(SoundHandle sound);
// Long pieces stream instead of sitting decoded: whether this one does, and where it stands
// in seconds (-1 for a sound that is not streamed, or a streamed one that has no place to
// resume).
bool KitSoundIsStreamed(SoundHandle sound);
double KitSoundPosition(SoundHandle sound);

// Every StartSound and HaltSound call, in order, with the handle as the game passed it (loaded
// or not), so tests can hear which sounds the rules play. Holds the last KitSoundLogSize calls.
struct KitSoundCall {
  bool start;  // false: a halt
  SoundHandle sound;
  int playMode;   // starts only
  int fromStart;  // starts only
};
constexpr int KitSoundLogSize = 256;
int KitSoundLogCount();                    // calls kept, up to KitSoundLogSize
KitSoundCall KitSoundLogEntry(int index);  // 0 = the oldest kept
void KitSoundLogClear();
