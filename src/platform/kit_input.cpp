// Input: the keyboard and the first game controller merged into one pad, and the replay key.
#include <SDL.h>

#include "platform/kit.h"
#include "platform/kit_state.h"

using namespace kitsdl;

namespace {

// The keyboard's buttons 1..10, and the names the screens show for them.
constexpr int KeyboardButtons = 10;
constexpr struct {
  SDL_Scancode code;
  const char* name;
} ButtonKeys[KeyboardButtons] = {{SDL_SCANCODE_Z, "Z"},        {SDL_SCANCODE_X, "X"},
                                 {SDL_SCANCODE_C, "C"},        {SDL_SCANCODE_A, "A"},
                                 {SDL_SCANCODE_S, "S"},        {SDL_SCANCODE_D, "D"},
                                 {SDL_SCANCODE_Q, "Q"},        {SDL_SCANCODE_W, "W"},
                                 {SDL_SCANCODE_ESCAPE, "ESC"}, {SDL_SCANCODE_SPACE, "SPACE"}};

// The stick and the direction pad set the same bits, so either one steers. SDL's y axis grows
// downwards, which is why a positive ly means down.
int PadFromController() {
  if (!kit.pad) return 0;
  int bits = 0;
  auto button = [](SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(kit.pad, b) != 0;
  };
  int lx = SDL_GameControllerGetAxis(kit.pad, SDL_CONTROLLER_AXIS_LEFTX);
  int ly = SDL_GameControllerGetAxis(kit.pad, SDL_CONTROLLER_AXIS_LEFTY);
  // An axis runs from -32768 to 32767, so the stick must pass a little over a third of its travel:
  // a resting drift of 3000 sets nothing, 12001 does.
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

// Reads the table that TakeKeyMessage fills. ButtonKeys is in button order, so entry 0, the Z key,
// sets the bit of button 1.
int PadFromKeyboard() {
  const bool* keys = kit.keyDown;
  int bits = 0;
  if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_KP_2]) bits |= PadDown;
  if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_KP_4]) bits |= PadLeft;
  if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_KP_6]) bits |= PadRight;
  if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_KP_8]) bits |= PadUp;
  for (int i = 0; i < KeyboardButtons; ++i) {
    if (keys[ButtonKeys[i].code]) bits |= PadButtonBit(i + 1);
  }
  return bits;
}

}  // namespace

namespace kitsdl {

// Keeps a controller that is already open. One that fails to open is passed over and the next is
// tried.
void OpenFirstController() {
  if (kit.pad) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      kit.pad = SDL_GameControllerOpen(i);
      if (kit.pad) return;
    }
  }
}

// The code is checked before it is used as an index. A release writes false into the same place,
// while F12 sets a request that outlasts the key and is cleared by KitTakeReplayRequest. Repeats
// are ignored there, so a held F12 asks once.
void TakeKeyMessage(const SDL_KeyboardEvent& key) {
  SDL_Scancode code = key.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return;
  kit.keyDown[code] = key.state == SDL_PRESSED;
  if (key.type == SDL_KEYDOWN && code == SDL_SCANCODE_F12 && key.repeat == 0) kit.replayKey = true;
}

void TakeControllerMessage(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) OpenFirstController();
  if (event.type == SDL_CONTROLLERDEVICEREMOVED && kit.pad &&
      !SDL_GameControllerGetAttached(kit.pad)) {
    // The pointer must be null before the search for another controller, because
    // OpenFirstController returns at once while one is set.
    SDL_GameControllerClose(kit.pad);
    kit.pad = nullptr;
    OpenFirstController();
  }
}

}  // namespace kitsdl

// PollPad reads these two samples and not the devices, so polls made between two calls here agree
// with each other. Offscreen nothing is sampled: the scripted bits are used.
void KitSampleInput() {
  if (kit.offscreen || !kit.started) return;
  DrainWindowMessages();
  kit.padSample = PadFromController();
  kit.keySample = PadFromKeyboard();
}

const char* KeyOfButton(int button) {
  return button >= 1 && button <= KeyboardButtons ? ButtonKeys[button - 1].name : "";
}

int PollPad(int which) {
  if (which != 4097 && which != 1) return 0;
  // 1 is pad 1 alone; 4097 is pad 1 with the keyboard merged in.
  const bool keyboard = which == 4097;
  if (kit.offscreen) return kit.scriptedPad | (keyboard ? kit.scriptedKeys : 0);
  return kit.padSample | (keyboard ? kit.keySample : 0);
}

void KitRequestReplay() {
  kit.replayKey = true;
}

// Taking the request clears it, so one press is answered once.
bool KitTakeReplayRequest() {
  bool asked = kit.replayKey;
  kit.replayKey = false;
  return asked;
}
