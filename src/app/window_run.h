// RunWindow: the game in a window — the desktop frontend driving one GameApp.
#pragma once

#include "app/app_options.h"

namespace app {

// Opens the window, runs the game until it quits, returns the process exit code. Without a
// display (or without the window build) it says so and points to the offscreen driver and
// --headless.
int RunWindow(const AppOptions& options);

}  // namespace app
