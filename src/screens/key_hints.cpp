/*
 * Turns the button binding in force at the moment of the call into one line of text and draws it
 * centred across the screen. KeyHintText picks the parts for a screen, and HintLine joins them
 * within the caller's buffer. Drawing and preparing both go through WithHintLine and pass the same
 * colours, so a prepared line matches the drawn one as long as the binding has not changed in
 * between.
 */
#include "screens/key_hints.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"

namespace {

constexpr int HintFontSize = 16;
constexpr int HintFadeFrames = 60;
// Nearly black: an edge colour of 0 would draw no edge, and the stage hint stands on the field.
constexpr Color HintEdge = 1;

const char* KeyOfRole(int role) {
  return KeyOfButton(RoleBinding[role]);
}

// The hint's parts in a row, three spaces apart.
class HintLine {
 public:
  HintLine(char* text, int size) : text_(text), size_(size) { text_[0] = '\0'; }

  // "[KEYS] what"; nothing when there are no keys.
  void Keys(const char* keys, const char* what) {
    if (!*keys) return;
    char part[128];
    std::snprintf(part, sizeof part, "[%s] %s", keys, what);
    Words(part);
  }
  void Words(const char* words) {
    if (used_ >= size_ - 1) return;
    int n = std::snprintf(text_ + used_, size_ - used_, "%s%s", used_ > 0 ? "   " : "", words);
    // snprintf returns the length the whole part would have needed, so a cut part must be clamped.
    // With a size of 256, used_ stops at 255, on the terminating zero, and later parts are dropped
    // by the check above.
    if (n > 0) used_ = std::min(size_ - 1, used_ + n);
  }

 private:
  char* text_;
  int size_;
  int used_ = 0;
};

// Hands the hint's text to `use` at the hint's font size; the size is as before afterwards.
template <typename Use>
void WithHintLine(KeyHint hint, Use use) {
  char text[256];
  KeyHintText(hint, text, sizeof text);
  const int size = CurrentFontSize();
  SetFontSizePx(HintFontSize);
  use(text);
  SetFontSizePx(size);
}

void DrawHintLine(KeyHint hint, int y, int alpha) {
  WithHintLine(hint, [&](const char* text) {
    const int width = MeasureText(text, static_cast<int>(std::strlen(text)));
    SetBlendMode(1, alpha);
    PrintText((ScreenW - width) / 2, y, text, ColorWhite, HintEdge);
    SetBlendMode(1, 255);
  });
}

}  // namespace

void KeyHintText(KeyHint hint, char* text, int size) {
  if (!text || size <= 0) return;
  HintLine line(text, size);
  switch (hint) {
    case HintTitleMenu:
      line.Keys("↑↓", "choose");
      line.Keys(KeyOfRole(RoleDecide), "decide");
      break;
    case HintButtonConfig:
      line.Keys("↑↓", "choose a row");
      line.Words("a key pressed on a row is bound to it");
      line.Keys(KeyOfRole(RoleDecide), "Default / Exit");
      break;
    case HintEreaSelect:
      line.Keys("↑↓←→", "choose an area");
      line.Keys(KeyOfRole(RoleDecide), "start");
      line.Keys(KeyOfRole(RoleCancel), "back to the title");
      break;
    case HintStage:
      line.Keys("←→", "run");
      line.Keys(KeyOfRole(RoleCancel), "jump");
      line.Keys(KeyOfRole(RoleShot), "shot");
      line.Keys(KeyOfRole(RoleDecide), "install");
      line.Keys(KeyOfRole(RoleNone0), "special");
      line.Keys(KeyOfRole(RolePause), "pause");
      break;
  }
}

void DrawKeyHint(KeyHint hint) {
  DrawHintLine(hint, ScreenH - HintFontSize - 8, 255);
}

void PrepareKeyHint(KeyHint hint) {
  WithHintLine(hint, [](const char* text) { PrepareText(text, ColorWhite, HintEdge); });
}

void DrawStageKeyHint() {
  if (Paused != 0 || StageFrame < 0 || StageFrame >= StageHintFrames) return;
  const int left = StageHintFrames - StageFrame;
  // Frame 420 leaves 60 frames and the full 255, frame 450 leaves 30 and gives 127, frame 479
  // gives 4. Earlier the quotient is above 255, 2040 at frame 0, and min holds it at opaque.
  DrawHintLine(HintStage, 8, std::min(255, 255 * left / HintFadeFrames));
}
