#include "app/window_run.h"

#include <cstdio>
#include <cstdlib>

#include "app/game_app.h"
#include "engine/log.h"

#ifdef TB_HAS_WINDOW
#include "platform/sdl/frontend.h"
#endif

namespace app {
namespace {

void SayNoWindow(const char* why) {
  std::fprintf(stderr,
               "tallowbeacon: cannot open the game window (%s).\n"
               "  Without a display, run with SDL_VIDEODRIVER=offscreen for an invisible window\n"
               "  (screenshots still work), or with --headless [--automation] for no window.\n",
               why);
}

}  // namespace

#ifdef TB_HAS_WINDOW
int RunWindow(const AppOptions& options) {
  platform::sdl::FrontendOptions fo;
  fo.window.width = options.windowWidth;
  fo.window.height = options.windowHeight;
  fo.window.fullscreen = options.fullscreen;
  platform::sdl::Frontend frontend;
  if (!frontend.Init(fo)) {
    SayNoWindow("no display or no OpenGL 3.3");
    return 1;
  }
  GameApp game(options);
  if (!game.Start()) return 1;
  frontend.onPause = [&](bool paused) { paused ? game.Pause() : game.Resume(); };
  frontend.onQuit = [&] { game.Quit(); };
  const bool screenshot = !options.screenshotPath.empty();
  double shotAt = options.screenshotAfter;
  auto last = eng::SystemClock().RealtimeSinceStartup();
  eng::SystemClock wall;
  while (frontend.PumpEvents(game.engine())) {
    const double now = wall.RealtimeSinceStartup();
    const float dt = static_cast<float>(now - last);
    last = now;
    game.Step(dt);
    frontend.Render(game.engine());
    if (screenshot && game.engine().time().time >= shotAt) {
      const bool ok = frontend.Screenshot(options.screenshotPath);
      eng::Log::Info(std::string("APP: screenshot ") + (ok ? "written to " : "failed: ") +
                     options.screenshotPath);
      game.Quit();
      frontend.Shutdown();
      return ok ? 0 : 1;
    }
  }
  game.Quit();
  game.Shutdown();
  frontend.Shutdown();
  return 0;
}
#else
int RunWindow(const AppOptions&) {
  SayNoWindow("this build has no window support");
  return 1;
}
#endif

}  // namespace app
