// WindowSession: one GameApp shown in the desktop window, a frame at a time, on request.
//
// It is what the automation driver steers in a window run (`--automation` without
// `--headless`), and what the render tests and frontend benchmarks use in-process. Frames run
// only when asked (RunFrame): the window's events are pumped (close, focus, resize; the engine's
// screen follows the drawable size), the game steps with the given dt on its own clock, and the
// frame is drawn and presented. Between frames Idle() keeps the window answering without running
// the game. A window close asks the game to quit (engine.app.quitRequested); whoever runs the
// session then tells the game it quits, so it saves as on any quit. Focus loss, minimising and
// the background pause the game and coming back resumes it, as in a normal window run. The
// simulated services' screens (advert, banner, purchase sheet) are drawn over the game and take
// the presses on them, as in a normal window run, and follow the services across a restart.
// The game must outlive the session.
//
// Needs the window build (TB_HAS_WINDOW); without it the class is absent.
#pragma once

#ifdef TB_HAS_WINDOW

#include <cstdint>
#include <string>

#include "app/app_options.h"
#include "app/automation_driver.h"
#include "app/game_app.h"
#include "platform/sdl/frontend.h"

namespace app {

// The frontend set-up of a session driven from outside: the options' window size, no vsync and
// no pacing (frames come as fast as they are asked for), no sound device (the game keeps its
// recording backend, so the driver's `sounds` still answers).
platform::sdl::FrontendOptions SessionFrontendOptions(const AppOptions& options);

// Draws `game`'s simulated services in `frontend` (vendor_overlays.h) from now on: the current
// ones, each new set a restart makes, and none once they are torn down, so the frontend never
// holds a pointer to services that are gone. It takes the game's services watcher; clear it
// (game.SetServicesWatcher(nullptr)) if the frontend goes before the game.
void ShowServiceScreens(GameApp& game, platform::sdl::Frontend& frontend);

class WindowSession final : public AutomationWindow {
 public:
  explicit WindowSession(GameApp& game) : game_(game) {}
  ~WindowSession() override { Close(); }
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Opens the window; false (logged) when no window with OpenGL 3.3 can be made. Open it before
  // the game starts, so the game's first frame already sees the window's screen.
  bool Open(const platform::sdl::FrontendOptions& options);
  void Close();

  bool RunFrame(float dt) override;
  bool Screenshot(const std::string& path, int& width, int& height, std::string& error) override;

  // Pumps the window's events without running a frame, and shows the last frame again now and
  // then (a window uncovered in between would otherwise show garbage). False once it is closed.
  bool Idle();

  // Frames drawn and presented so far.
  std::uint64_t framesPresented() const { return presented_; }
  platform::sdl::Frontend& frontend() { return frontend_; }

 private:
  GameApp& game_;
  platform::sdl::Frontend frontend_;
  std::uint64_t presented_ = 0;
  std::uint64_t lastPresentTicks_ = 0;
  bool showingServices_ = false;  // the game's services watcher is ours
};

}  // namespace app

#endif  // TB_HAS_WINDOW
