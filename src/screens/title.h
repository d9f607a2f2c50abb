// The title: attract demo, main menu, options and music room.
#pragma once

void TitleScreen();
