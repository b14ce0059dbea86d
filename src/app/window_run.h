// RunWindow: the game in a window — the desktop frontend driving one GameApp.
#pragma once

#include <ostream>

#include "app/app_options.h"

namespace platform::sdl {
class Frontend;
}

namespace app {

class GameApp;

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

// One turn of the window's own loop: the window's events, a game step of `dt` unless the
// window is in the background, then the picture. In the background the game stands still, as
// a phone's does, so the time away is paid as the offline reward on return instead of being
// played at full rate behind the "Paused" sign. False once the window has closed. (Window
// builds only.)
bool RunWindowTurn(platform::sdl::Frontend& frontend, GameApp& game, float dt);

}  // namespace app
