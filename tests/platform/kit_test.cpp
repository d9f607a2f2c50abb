#include "platform/kit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/bmp_bytes.h"
#include "support/test_support.h"

namespace {

// A 4x2 24-bit BMP: top row red, green(key), blue, white; bottom row all black.
std::string TinyBmp() {
  std::string b = Bmp24Header(4, 2);
  b += std::string(12, '\0');  // bottom row (stored first): black
  const unsigned char top[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
  b.append(reinterpret_cast<const char*>(top), 12);
  return b;
}

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("img/Tiny.bmp", TinyBmp());
    KitSetOffscreen(true);
    ASSERT_EQ(KitStartup(), 0);
    ASSERT_EQ(SelectDrawTarget(-2), 0);
    SetColorKey(0, 255, 0);
    SetBlendMode(0, 255);
    SetTint(255, 255, 255);
    ASSERT_EQ(ClearBackBuffer(), 0);
  }
  void TearDown() override { KitShutdown(); }
  ScratchDir dir_;
};

TEST_F(KitTest, ImagesLoadWithTheColourKeyAndMissingOnesFail) {
  ImageHandle image = LoadImageFile("IMG/tiny.BMP", 0);  // letter case is ignored
  ASSERT_GT(image, 0) << "handle 0 means nothing loaded in the game's tables";
  int w = 0, h = 0;
  EXPECT_EQ(QueryImageSize(image, &w, &h), 0);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(LoadImageFile("img/missing.bmp", 0), -1);
  EXPECT_EQ(QueryImageSize(-1, &w, &h), -1);

  PaintRect(0, 0, 20, 20, PackColor(10, 20, 30), 1);
  BlitImage(0, 0, image, 1);
  EXPECT_EQ(KitReadPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(KitReadPixel(1, 0), 0x0A141Eu) << "the key colour shows what is beneath";
  EXPECT_EQ(KitReadPixel(2, 0), 0x0000FFu);
  BlitImage(0, 0, image, 0);
  EXPECT_EQ(KitReadPixel(1, 0), 0x00FF00u) << "drawn without transparency the key shows";
  BlitImage(0, 0, -1, 1);  // draws nothing
  BlitImage(0, 0, 12345, 1);
  EXPECT_EQ(KitReadPixel(0, 0), 0xFF0000u);
  EXPECT_EQ(KitReadPixel(1, 0), 0x00FF00u);
}

// The area select shows two pictures straight from file on every frame: what it shows must be
// the file as it is at that frame, whether or not the kit kept it decoded.
TEST_F(KitTest, APictureShownFromFileShowsTheFileAsItIsNow) {
  std::string blueFirst = TinyBmp();
  blueFirst[54 + 12] = static_cast<char>(255);  // the top row's first pixel: blue, not red
  blueFirst[54 + 14] = 0;
  auto shown = [] {
    PaintRect(0, 0, 8, 8, PackColor(10, 20, 30), 1);
    ShowImageFile(0, 0, "img/shown.bmp");
    return KitReadPixel(0, 0);
  };
  // Rewritten at once, within what may be one tick of the file system's clock.
  dir_.Write("img/Shown.bmp", TinyBmp());
  EXPECT_EQ(shown(), 0xFF0000u);
  dir_.Write("img/Shown.bmp", blueFirst);
  EXPECT_EQ(shown(), 0x0000FFu);
  // Settled, the file is kept decoded until it changes or the colour key does.
  dir_.Write("img/Shown.bmp", TinyBmp());
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EXPECT_EQ(shown(), 0xFF0000u);
  EXPECT_EQ(shown(), 0xFF0000u);
  EXPECT_EQ(KitReadPixel(1, 0), 0x0A141Eu) << "the key colour shows what is beneath";
  SetColorKey(255, 0, 0);
  EXPECT_EQ(shown(), 0x0A141Eu);
  SetColorKey(0, 255, 0);
  dir_.Write("img/Shown.bmp", blueFirst);
  EXPECT_EQ(shown(), 0x0000FFu);
  std::filesystem::remove("img/Shown.bmp");
  EXPECT_EQ(shown(), 0x0A141Eu) << "a missing file shows nothing";
}

// The logo has the title's demo picture decoded ahead: the load takes those pixels only while the
// file and the colour key are as they were, and a picture asked for ahead and never loaded is
// let go with the kit.
TEST_F(KitTest, APictureDecodedAheadLoadsAsTheFileIsWhenLoaded) {
  std::string blueFirst = TinyBmp();
  blueFirst[54 + 12] = static_cast<char>(255);  // the top row's first pixel: blue, not red
  blueFirst[54 + 14] = 0;
  auto firstPixel = [](ImageHandle image) {
    PaintRect(0, 0, 8, 8, PackColor(10, 20, 30), 1);
    BlitImage(0, 0, image, 1);
    return KitReadPixel(0, 0);
  };
  KitDecodeAhead("img/tiny.bmp");
  const ImageHandle ahead = LoadImageFile("img/tiny.bmp", 0);
  EXPECT_EQ(firstPixel(ahead), 0xFF0000u);
  EXPECT_EQ(KitReadPixel(1, 0), 0x0A141Eu) << "the key colour shows what is beneath";

  dir_.Write("img/Changed.bmp", TinyBmp());
  KitDecodeAhead("img/changed.bmp");
  dir_.Write("img/Changed.bmp", blueFirst);
  EXPECT_EQ(firstPixel(LoadImageFile("img/changed.bmp", 0)), 0x0000FFu) << "the file as it is now";

  KitDecodeAhead("img/tiny.bmp");
  SetColorKey(255, 0, 0);
  EXPECT_EQ(firstPixel(LoadImageFile("img/tiny.bmp", 0)), 0x0A141Eu) << "under the key of the load";
  SetColorKey(0, 255, 0);

  KitDecodeAhead("img/missing.bmp");
  EXPECT_EQ(LoadImageFile("img/missing.bmp", 0), -1);
  dir_.Write("img/Broken.bmp", "BM not a picture");
  KitDecodeAhead("img/broken.bmp");
  EXPECT_EQ(LoadImageFile("img/broken.bmp", 0), -1);
  KitDecodeAhead("img/tiny.bmp");  // never loaded: the kit's shutdown lets it go
}

// A picture no one shows before play begins keeps only its file's bytes until it is about to be
// drawn, yet takes its handle in queue order and draws as any other.
TEST_F(KitTest, LaterPicturesTakeTheirHandlesInTurnAndDrawWhenAskedFor) {
  std::string blueFirst = TinyBmp();
  blueFirst[54 + 12] = static_cast<char>(255);
  blueFirst[54 + 14] = 0;
  dir_.Write("img/Blue.bmp", blueFirst);
  dir_.Write("img/Header.bmp", TinyBmp().substr(0, 40));  // a picture cut after its header
  dir_.Write("img/Text.bmp", "not a picture at all");
  ImageHandle first = 0, later = 0, cut = 0, missing = 0, text = 0, last = 0;
  int w = 0, h = 0;
  QueueImageFile("img/Tiny.bmp", &first, nullptr, nullptr);
  QueueImageFileLater("img/Blue.bmp", &later);
  QueueImageFileLater("img/Missing.bmp", &missing);
  QueueImageFileLater("img/Text.bmp", &text);
  QueueImageFileLater("img/Header.bmp", &cut);
  QueueImageFile("img/Tiny.bmp", &last, &w, &h);
  LoadQueuedImages();
  EXPECT_EQ(later, first + 1);
  EXPECT_EQ(missing, -1);
  EXPECT_EQ(text, -1);
  EXPECT_EQ(cut, first + 2) << "its header reads as a picture's";
  EXPECT_EQ(last, first + 3);
  EXPECT_EQ(KitLiveImageCount(), 4);
  EXPECT_FALSE(KitImageDecoded(later));
  ASSERT_EQ(QueryImageSize(later, &w, &h), 0);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);

  // Drawn without being asked for first, and asked for while its decoding runs.
  BlitImage(0, 0, later, 1);
  EXPECT_EQ(KitReadPixel(0, 0), 0x0000FFu);
  EXPECT_EQ(KitReadPixel(1, 0), 0x000000u) << "the key colour of the load applies";
  BlitImage(0, 0, cut, 1);  // its body is broken: nothing
  EXPECT_EQ(KitReadPixel(0, 0), 0x0000FFu);

  // Let go once it has not been drawn for a while and another is made; drawn again, it is
  // decoded afresh from the bytes kept, whatever the file holds by then.
  ImageHandle other = 0;
  dir_.Write("img/Other.bmp", TinyBmp());
  QueueImageFileLater("img/Other.bmp", &other);
  LoadQueuedImages();
  WaitMs(5000);
  KitPrepareImage(other);
  BlitImage(4, 0, other, 1);
  EXPECT_EQ(KitReadPixel(4, 0), 0xFF0000u);
  EXPECT_FALSE(KitImageDecoded(later));
  EXPECT_TRUE(KitImageDecoded(other));
  dir_.Write("img/Blue.bmp", TinyBmp());
  BlitImage(0, 0, later, 1);
  EXPECT_EQ(KitReadPixel(0, 0), 0x0000FFu);
  std::vector<std::uint32_t> pixels;
  ASSERT_TRUE(KitImagePixels(later, pixels));
  EXPECT_EQ(pixels[0], 0xFF0000FFu);
  EXPECT_TRUE(KitImageDecoded(other)) << "drawn a moment ago, it stays";
  FreeAllImages();
  EXPECT_EQ(KitLiveImageCount(), 0);
}

// The start waits for no picture it does not show: the batch gives handles and sizes from the
// files' headers and decodes nothing before the first frame is shown; afterwards the frames make
// its pictures ready in their spare time, and a copy of the game forked meanwhile (as the
// planners fork) still draws every one.
TEST_F(KitTest, TheStartUpBatchIsDecodedOnceTheFirstFrameIsShown) {
  // Large enough that the workers are in the middle of some when the copy is forked.
  std::string red = Bmp24Header(256, 256);
  for (int i = 0; i < 256 * 256; ++i) red += std::string("\0\0\xff", 3);
  dir_.Write("img/Red.bmp", red);
  dir_.Write("img/Header.bmp", TinyBmp().substr(0, 40));  // cut after its header
  constexpr int Count = 60;
  std::vector<ImageHandle> handles(Count);
  ImageHandle cut = 0;
  int w = 0, h = 0;
  for (ImageHandle& image : handles) QueueImageFile("img/Red.bmp", &image, nullptr, nullptr);
  QueueImageFile("img/Header.bmp", &cut, &w, &h);
  LoadQueuedImages();
  EXPECT_EQ(cut, handles.back() + 1);
  EXPECT_EQ(w, 4) << "from its header";
  EXPECT_EQ(h, 2);
  for (ImageHandle image : handles) EXPECT_FALSE(KitImageDecoded(image));

  PresentBackBuffer();  // the first frame: the workers start
  const pid_t child = fork();
  if (child == 0) {
    bool drawn = true;
    for (int i = Count - 1; i >= 0; --i) {
      PaintRect(0, 0, 8, 8, PackColor(10, 20, 30), 1);
      BlitImage(0, 0, handles[i], 1);
      drawn = drawn && KitReadPixel(0, 0) == 0xFF0000u;
    }
    std::_Exit(drawn ? 0 : 1);
  }
  int status = -1;
  pid_t ended = 0;
  for (int waited = 0; waited < 10000 && ended == 0; ++waited) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (ended == 0) kill(child, SIGKILL);
  ASSERT_EQ(ended, child) << "the forked copy waited for a worker it does not have";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the forked copy drew them all";

  for (int frame = 0; frame < 2000 && !KitImageDecoded(handles.back()); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PresentBackBuffer();
  }
  for (ImageHandle image : handles) EXPECT_TRUE(KitImageDecoded(image)) << "without a draw";
  PaintRect(0, 0, 8, 8, PackColor(10, 20, 30), 1);
  BlitImage(0, 0, cut, 1);
  EXPECT_EQ(KitReadPixel(0, 0), 0x0A141Eu) << "its body is broken: nothing";
  EXPECT_EQ(QueryImageSize(cut, &w, &h), 0) << "its size stays its header's";
}

TEST_F(KitTest, StretchedBlitMirrorsWhenTheEdgesAreSwapped) {
  ImageHandle image = LoadImageFile("img/Tiny.bmp", 0);
  BlitImageStretched(8, 0, 0, 4, image, 1);  // 4x2 -> 8x4, mirrored
  EXPECT_EQ(KitReadPixel(7, 0), 0xFF0000u);
  EXPECT_EQ(KitReadPixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(KitReadPixel(0, 3), 0x000000u);
}

// Actors facing right are drawn mirrored at their own size: each pixel as the same picture drawn
// plainly shows it at the mirrored place, whatever the opacity and tint.
TEST_F(KitTest, AMirroredDrawShowsWhatAPlainDrawShowsMirrored) {
  ImageHandle image = LoadImageFile("img/Tiny.bmp", 0);
  const struct {
    int alpha, r, g, b;
  } looks[] = {{255, 255, 255, 255}, {128, 255, 255, 255}, {255, 255, 40, 90}, {77, 10, 200, 255}};
  for (const auto& look : looks) {
    PaintRect(0, 0, 8, 8, PackColor(10, 20, 30), 1);
    SetBlendMode(1, look.alpha);
    SetTint(look.r, look.g, look.b);
    BlitImage(0, 0, image, 1);
    BlitImageStretched(4, 4, 0, 6, image, 1);
    SetBlendMode(0, 255);
    SetTint(255, 255, 255);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(KitReadPixel(3 - x, 4 + y), KitReadPixel(x, y))
            << "alpha " << look.alpha << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(KitTest, AlphaIsClampedAndTintMultiplies) {
  PaintRect(0, 0, 10, 10, PackColor(255, 255, 255), 1);
  SetBlendMode(1, 400);  // clamped to opaque
  PaintRect(0, 0, 10, 10, PackColor(0, 0, 0), 1);
  EXPECT_EQ(KitReadPixel(5, 5), 0x000000u);
  SetBlendMode(1, -20);  // clamped to invisible
  PaintRect(0, 0, 10, 10, PackColor(255, 255, 255), 1);
  EXPECT_EQ(KitReadPixel(5, 5), 0x000000u);
  SetBlendMode(1, 128);
  PaintRect(0, 0, 10, 10, PackColor(255, 255, 255), 1);
  std::uint32_t half = KitReadPixel(5, 5);
  EXPECT_NEAR(static_cast<int>(half & 255), 128, 2);
  SetBlendMode(0, 255);

  ImageHandle image = LoadImageFile("img/Tiny.bmp", 0);
  SetTint(255, 0, 0);
  BlitImage(20, 20, image, 1);
  SetTint(255, 255, 255);
  EXPECT_EQ(KitReadPixel(23, 20), 0xFF0000u) << "white tinted red";
  EXPECT_EQ(KitReadPixel(22, 20), 0x000000u) << "blue tinted red is black";
}

TEST_F(KitTest, ShapesDrawWhereTheyAreAsked) {
  const Color c = PackColor(200, 100, 50);
  PaintCircle(100, 100, 10, c, 1);
  EXPECT_EQ(KitReadPixel(100, 100), 0xC86432u);
  EXPECT_EQ(KitReadPixel(100, 115), 0u);
  PaintCircle(200, 100, 10, c, 0);
  EXPECT_EQ(KitReadPixel(200, 100), 0u) << "an outline leaves the middle empty";
  EXPECT_EQ(KitReadPixel(210, 100), 0xC86432u);
  PaintTriangle(300, 50, 340, 50, 300, 90, c, 1);
  EXPECT_EQ(KitReadPixel(305, 55), 0xC86432u);
  EXPECT_EQ(KitReadPixel(338, 88), 0u);
  PaintLine(400, 100, 500, 100, c, 9);
  EXPECT_EQ(KitReadPixel(450, 103), 0xC86432u) << "a thick line covers its width";
  EXPECT_EQ(KitReadPixel(450, 110), 0u);
  PaintRect(600, 600, 610, 610, c, 0);
  EXPECT_EQ(KitReadPixel(600, 605), 0xC86432u);
  EXPECT_EQ(KitReadPixel(605, 605), 0u);
}

TEST_F(KitTest, TextAndDebugTextShowOnScreen) {
  SetFontSizePx(20);
  EXPECT_EQ(CurrentFontSize(), 20);
  EXPECT_GT(MeasureText("Orvanta", 7), MeasureText("Orv", 3));
  PrintText(100, 300, "Orvanta", PackColor(255, 255, 5), 0);
  bool yellow = false;
  for (int y = 300; y < 325 && !yellow; ++y)
    for (int x = 100; x < 180 && !yellow; ++x) yellow = KitReadPixel(x, y) == 0xFFFF05u;
  EXPECT_TRUE(yellow);

  DebugPrintf("read error\n");
  ASSERT_EQ(KitDebugLineCount(), 2);
  EXPECT_STREQ(KitDebugLine(0), "read error");
  PresentBackBuffer();
  // Below the line of text at the current size that the game keeps in the corner.
  int whiteFrom = -1;
  for (int y = 0; y < 60 && whiteFrom < 0; ++y)
    for (int x = 0; x < 80 && whiteFrom < 0; ++x)
      if (KitReadPixel(x, y) == 0xFFFFFFu) whiteFrom = y;
  EXPECT_GE(whiteFrom, 20) << "debug text is drawn over the frame, below the corner's line";
  DebugClear();
  EXPECT_EQ(KitDebugLineCount(), 0);
}

TEST_F(KitTest, DataFilesReadByteByByteAndRandomNumbersRepeat) {
  dir_.Write("img/Data.csv", std::string("a\xff", 2));
  int file = OpenDataFile("img/data.csv");
  ASSERT_NE(file, 0);
  EXPECT_EQ(ReadDataChar(file), 'a');
  EXPECT_EQ(ReadDataChar(file), 255);
  EXPECT_EQ(ReadDataChar(file), -1);
  CloseDataFile(file);
  EXPECT_EQ(ReadDataChar(file), -1);
  EXPECT_EQ(OpenDataFile("img/none.csv"), 0);

  KitSeedRandom(7);
  int first[8];
  for (int& v : first) v = RandomUpTo(5);
  KitSeedRandom(7);
  for (int v : first) {
    EXPECT_EQ(RandomUpTo(5), v);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 5);
  }
  EXPECT_EQ(RandomUpTo(0), 0);
}

TEST_F(KitTest, TheSoundLogKeepsTheLastCallsInOrderWhateverTheHandle) {
  KitSoundLogClear();
  EXPECT_EQ(KitSoundLogCount(), 0);
  StartSound(-1, 3, 0);  // a failed load is logged as the game played it
  HaltSound(77);
  ASSERT_EQ(KitSoundLogCount(), 2);
  const KitSoundCall start = KitSoundLogEntry(0), halt = KitSoundLogEntry(1);
  EXPECT_TRUE(start.start);
  EXPECT_EQ(start.sound, -1);
  EXPECT_EQ(start.playMode, 3);
  EXPECT_EQ(start.fromStart, 0);
  EXPECT_FALSE(halt.start);
  EXPECT_EQ(halt.sound, 77);
  EXPECT_EQ(KitSoundLogEntry(2).sound, 0) << "past the end: an empty entry";

  // A long run keeps only the latest calls, oldest first.
  for (int n = 0; n < KitSoundLogSize + 10; ++n) StartSound(1000 + n, 1, 1);
  ASSERT_EQ(KitSoundLogCount(), KitSoundLogSize);
  EXPECT_EQ(KitSoundLogEntry(0).sound, 1010);
  EXPECT_EQ(KitSoundLogEntry(KitSoundLogSize - 1).sound, 1000 + KitSoundLogSize + 9);
  KitSoundLogClear();
  EXPECT_EQ(KitSoundLogCount(), 0);
}

}  // namespace
