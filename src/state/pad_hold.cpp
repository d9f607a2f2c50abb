/*
 * Turns the pad's state into frame counts: 1 on the first frame of a press, rising while held, 0
 * on release. UpdatePadHold counts directions and buttons first, then hands the button counts to
 * the roles through RoleBinding.
 */
#include "state/pad_hold.h"

#include "platform/kit.h"

int UpHold;
int DownHold;
int LeftHold;
int RightHold;
int ButtonHold[ButtonCount + 1];
int RoleBinding[RoleCount];
int RoleHold[ReadRoles];

namespace {

void Count(int& counter, int bit) {
  if (PollPad(4097) & bit) {
    counter += 1;
  } else {
    counter = 0;
  }
}

}  // namespace

void UpdatePadHold() {
  // The pad is read once per counter, as the game always has.
  Count(UpHold, PadUp);
  Count(DownHold, PadDown);
  Count(LeftHold, PadLeft);
  Count(RightHold, PadRight);
  for (int button = 1; button <= PressableButtons; ++button)
    Count(ButtonHold[button], PadButtonBit(button));

  for (int button = 1; button <= ButtonCount; ++button) {
    for (int role = 0; role < RoleCount; ++role) {
      if (RoleBinding[role] == button) {
        if (role < ReadRoles) RoleHold[role] = ButtonHold[button];
        // The lowest role bound to a button takes it, even one without a counter; higher roles
        // sharing the button are not reached.
        break;
      }
    }
  }
}

void SetDefaultRoleBinding() {
  for (int role = 0; role < RoleCount; ++role) RoleBinding[role] = role + 1;
}

bool RoleBindingPlayable() {
  static constexpr int Needed[] = {RoleDecide, RoleCancel, RoleShot, RolePause};
  for (const int role : Needed) {
    const int button = RoleBinding[role];
    if (button < 1 || button > PressableButtons) return false;
    for (int other = 0; other < RoleCount; ++other) {
      // A shared button is refused whichever role comes first.
      if (other != role && RoleBinding[other] == button) return false;
    }
  }
  return true;
}
