// The area select.
#pragma once

void EreaSelectScreen();

// Areas whose field and boss have been cleared in this run; once the first four are, the
// area select offers the fifth.
extern int EreaCleared[5];
extern int AllFourCleared;
