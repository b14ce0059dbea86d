#include "app/window_session.h"

#ifdef TB_HAS_WINDOW

#include <SDL2/SDL.h>

#include "engine/log.h"

namespace app {

platform::sdl::FrontendOptions SessionFrontendOptions(const AppOptions& options) {
  platform::sdl::FrontendOptions fo;
  fo.window.width = options.windowWidth;
  fo.window.height = options.windowHeight;
  fo.window.fullscreen = options.fullscreen;
  fo.window.vsync = false;  // a swap must not hold a 10,000-frame step to the display's rate
  fo.paceFrames = false;
  fo.audio = false;
  return fo;
}

void ShowServiceScreens(GameApp& game, platform::sdl::Frontend& frontend) {
  game.SetServicesWatcher([&frontend](Services* services) {
    if (services)
      frontend.overlays().Attach(&services->ads(), &services->store());
    else
      frontend.overlays().Attach(nullptr, nullptr);
  });
}

bool WindowSession::Open(const platform::sdl::FrontendOptions& options) {
  if (!frontend_.Init(options)) return false;
  ShowServiceScreens(game_, frontend_);
  showingServices_ = true;
  frontend_.onPause = [this](bool paused) { paused ? game_.Pause() : game_.Resume(); };
  // The close becomes the game's own quit request, so the driver ends the session as it does
  // when the game quits by itself (the game saves, the answer says "quit").
  frontend_.onQuit = [this] {
    if (game_.running()) game_.engine().Quit();
  };
  return true;
}

void WindowSession::Close() {
  if (showingServices_) game_.SetServicesWatcher(nullptr);
  showingServices_ = false;
  frontend_.overlays().Attach(nullptr, nullptr);
  frontend_.Shutdown();
}

bool WindowSession::RunFrame(float dt) {
  if (!game_.running() || !frontend_.PumpEvents(game_.engine())) return false;
  game_.Step(dt);
  if (!game_.running()) return false;
  frontend_.Render(game_.engine());
  ++presented_;
  lastPresentTicks_ = SDL_GetTicks64();
  return true;
}

bool WindowSession::Idle() {
  if (!game_.running() || !frontend_.PumpEvents(game_.engine())) return false;
  // Ten times a second is enough for a window that only needs to look alive.
  const std::uint64_t now = SDL_GetTicks64();
  if (presented_ > 0 && now - lastPresentTicks_ >= 100) {
    frontend_.PresentAgain();
    lastPresentTicks_ = now;
  }
  return true;
}

bool WindowSession::Screenshot(const std::string& path, int& width, int& height,
                               std::string& error) {
  if (!frontend_.ready()) {
    error = "the window is closed";
    return false;
  }
  if (presented_ == 0) {
    error = "no frame has been presented yet: step first";
    return false;
  }
  if (!frontend_.Screenshot(path)) {
    error = "cannot write '" + path + "' (see the log)";
    return false;
  }
  const glm::ivec2 size = frontend_.renderer().frameSize();
  width = size.x;
  height = size.y;
  return true;
}

}  // namespace app

#endif  // TB_HAS_WINDOW
