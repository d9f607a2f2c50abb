// Hold counters: how many frames each direction, button and game role has been held.
#pragma once

constexpr int ButtonCount = 16;       // buttons 1..16; index 0 unused
constexpr int PressableButtons = 10;  // buttons 1..10 come from the pad; 11..16 never count
constexpr int RoleCount = 16;
constexpr int ReadRoles = 10;  // roles 0..9 have counters

enum Role : int {
  RoleNone0 = 0,
  RoleDecide = 1,  // "Install & Decide"
  RoleCancel = 2,  // "Jump & Cancel"
  RoleShot = 3,
  RolePause = 8,
};

extern int UpHold;
extern int DownHold;
extern int LeftHold;
extern int RightHold;
extern int ButtonHold[ButtonCount + 1];
extern int RoleBinding[RoleCount];
extern int RoleHold[ReadRoles];

void UpdatePadHold();
// The binding a new save file starts with: role r on button r + 1.
void SetDefaultRoleBinding();
// False when decide, cancel, shot or pause has no button that can be pressed, or shares its
// button with another role (one of the two then never reads it): such a binding locks the
// player out of every menu, including the one that would mend it.
bool RoleBindingPlayable();
