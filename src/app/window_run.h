// RunWindow: the game in a window — the desktop frontend driving one GameApp.
#pragma once

#include <ostream>

#include "app/app_options.h"

namespace app {

// Opens the window, runs the game until it quits, returns the process exit code. Without a
// display (or without the window build) it says so and points to the offscreen driver and
// --headless. With --automation the automation driver steers the window instead (frames run
// only when a command asks; commands on standard input, answers on standard output), falling
// back to SDL's offscreen video driver when there is no display.
int RunWindow(const AppOptions& options);

// The window run under --automation, with commands read from the file descriptor `input` and
// answers written to `output` (RunWindow uses standard input and output). It ends at the end of
// input, at the driver's quit, or when the window closes, and returns the exit code.
int RunWindowAutomation(const AppOptions& options, int input, std::ostream& output);

}  // namespace app
