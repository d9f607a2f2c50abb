// A line naming the keys bound to each role right now, so it follows the button configuration:
// at the bottom edge of the title menu, the button configuration and the area select, and along
// the top for the first seconds of a stage (the head-up display has the bottom there).
#pragma once

enum KeyHint : int {
  HintTitleMenu,
  HintButtonConfig,
  HintEreaSelect,
  HintStage,
};

// A stage shows its hint for this many frames from its start, fading out over the last second.
constexpr int StageHintFrames = 480;

// The hint's text with the current binding; a role bound to a button that has no key is left
// out. `text` always ends in a terminating zero.
void KeyHintText(KeyHint hint, char* text, int size);
// The hint of a menu screen, in the game's font at a size of its own: the font size is as before
// afterwards, the blend opaque.
void DrawKeyHint(KeyHint hint);
// Renders the hint as the bindings stand now without drawing it, so that the first frame that
// draws it does not.
void PrepareKeyHint(KeyHint hint);
// The stage's hint, while the stage is young and not paused.
void DrawStageKeyHint();
