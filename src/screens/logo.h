// The logo and loading screen.
#pragma once

void LogoScreen();
