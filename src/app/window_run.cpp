#include "app/window_run.h"

#include <cstdio>
#include <cstdlib>

#include "app/app_log_ids.h"
#include "app/game_app.h"
#include "app/haptics_nudge.h"
#include "engine/log.h"

#ifdef TB_HAS_WINDOW
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "app/automation_driver.h"
#include "app/window_memory.h"
#include "app/window_session.h"
#include "engine/json_limits.h"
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

#ifdef TB_HAS_WINDOW
// Lines of a file descriptor, read without blocking for longer than asked, so the window keeps
// answering while no command comes.
class LineReader {
 public:
  enum class Got { Line, TooLong, Nothing, End };
  explicit LineReader(int fd) : fd_(fd) {}

  Got Next(std::string& line, int timeoutMs) {
    for (;;) {
      if (auto nl = buffer_.find('\n', scanned_); nl != std::string::npos) {
        scanned_ = 0;
        const bool dropped = dropping_;
        dropping_ = false;
        line = dropped ? std::string() : buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        if (dropped || nl > eng::kJsonMaxBytes) {
          line.clear();
          return Got::TooLong;
        }
        return Got::Line;
      }
      scanned_ = buffer_.size();
      if (buffer_.size() > eng::kJsonMaxBytes) {
        // Past the limit with no end in sight: the rest of the line is read and dropped.
        dropping_ = true;
        std::string().swap(buffer_);
        scanned_ = 0;
      }
      if (ended_) {
        if (dropping_) {
          dropping_ = false;
          return Got::TooLong;
        }
        if (buffer_.empty()) return Got::End;
        line = std::move(buffer_);  // a last line without its newline still counts
        buffer_.clear();
        return Got::Line;
      }
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, timeoutMs);
      if (ready == 0 || (ready < 0 && errno == EINTR)) return Got::Nothing;
      char chunk[4096];
      const ssize_t n = ready < 0 ? -1 : ::read(fd_, chunk, sizeof chunk);
      if (n > 0)
        buffer_.append(chunk, static_cast<std::size_t>(n));
      else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        ended_ = true;
      timeoutMs = 0;  // take what is there now, wait no more
    }
  }

 private:
  int fd_;
  std::string buffer_;
  std::size_t scanned_ = 0;  // bytes of buffer_ already known to hold no newline
  bool dropping_ = false;    // inside a line over the limit, whose bytes are not kept
  bool ended_ = false;
};

#endif

}  // namespace

#ifdef TB_HAS_WINDOW
int RunWindowAutomation(const AppOptions& options, int input, std::ostream& output) {
  if (!options.screenshotPath.empty())
    eng::Log::Warning(AppLog::ScreenshotIgnored,
                      "APP: --screenshot is ignored with --automation; use the screenshot command");
  GameApp game(options);
  WindowSession session(game);
  const platform::sdl::FrontendOptions fo = SessionFrontendOptions(options);
  if (!session.Open(fo)) {
    // No display: SDL's offscreen driver still gives a GL context, and the frames are the same.
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
      SayNoWindow("no display or no OpenGL 3.3");
      return 1;
    }
    eng::Log::Info(AppLog::OffscreenDriver,
                   "APP: no window on this display; using SDL's offscreen video driver");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!session.Open(fo)) {
      SayNoWindow("no display and no offscreen OpenGL 3.3");
      return 1;
    }
  }
  if (!game.Start()) return 1;
  // Impacts nudge the camera as in the plain window run: the frames are the window's.
  ConnectHapticsNudge(game);
  AutomationDriver driver(game);
  driver.SetWindow(&session);
  LineReader lines(input);
  std::string line;
  while (!driver.finished()) {
    const LineReader::Got got = lines.Next(line, 15);
    if (got == LineReader::Got::End) break;
    if (got == LineReader::Got::Nothing) {
      if (!session.Idle()) break;  // the window was closed between commands
      continue;
    }
    if (got == LineReader::Got::Line && line.find_first_not_of(" \t\r") == std::string::npos)
      continue;
    const nlohmann::json answer =
        got == LineReader::Got::TooLong ? AutomationDriver::TooLongLine() : driver.HandleLine(line);
    output << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    output.flush();
  }
  // End of input or a closed window quits as the game does (it saves).
  if (!driver.finished() && game.running()) game.Quit();
  game.Shutdown();
  session.Close();
  return 0;
}

bool RunWindowTurn(platform::sdl::Frontend& frontend, GameApp& game, float dt) {
  if (!frontend.PumpEvents(game.engine())) return false;
  if (!frontend.events().paused()) game.Step(dt);
  frontend.Render(game.engine());
  return true;
}

int RunWindow(const AppOptions& options) {
  if (options.automation) return RunWindowAutomation(options, STDIN_FILENO, std::cout);
  platform::sdl::FrontendOptions fo;
  fo.window.width = options.windowWidth;
  fo.window.height = options.windowHeight;
  fo.window.fullscreen = options.fullscreen;
  // The window opens at the size the player left it at, unless told otherwise.
  const bool remember = !options.windowGiven && options.screenshotPath.empty();
  const std::string dataDir = remember ? ResolveDataDir(options) : std::string();
  if (remember) {
    if (const auto kept = LoadWindowSize(dataDir)) {
      fo.window.width = kept->x;
      fo.window.height = kept->y;
    }
  }
  platform::sdl::Frontend frontend;
  if (!frontend.Init(fo)) {
    SayNoWindow("no display or no OpenGL 3.3");
    return 1;
  }
  GameApp game(options);
  if (!game.Start()) return 1;
  ConnectHapticsNudge(game);
  // The simulated services draw their own screens in the window; an advert ends by itself as
  // watched after a few seconds unless the player closes it first.
  ShowServiceScreens(game, frontend);
  if (!game.services().ads().autoFinish()) game.services().ads().SetAutoFinish(5.0);
  frontend.onPause = [&](bool paused) { paused ? game.Pause() : game.Resume(); };
  frontend.onQuit = [&] { game.Quit(); };
  const bool screenshot = !options.screenshotPath.empty();
  double shotAt = options.screenshotAfter;
  auto last = eng::SystemClock().RealtimeSinceStartup();
  eng::SystemClock wall;
  for (;;) {
    const double now = wall.RealtimeSinceStartup();
    const float dt = static_cast<float>(now - last);
    last = now;
    if (!RunWindowTurn(frontend, game, dt)) break;
    if (screenshot && game.engine().time().time >= shotAt) {
      const bool ok = frontend.Screenshot(options.screenshotPath);
      eng::Log::Info(ok ? AppLog::ScreenshotWritten : AppLog::ScreenshotFailed,
                     std::string("APP: screenshot ") + (ok ? "written to " : "failed: ") +
                         options.screenshotPath);
      game.Quit();
      frontend.Shutdown();
      return ok ? 0 : 1;
    }
  }
  game.Quit();
  game.Shutdown();
  if (remember && !frontend.window().fullscreen()) SaveWindowSize(dataDir, frontend.window().size());
  frontend.Shutdown();
  return 0;
}
#else
int RunWindowAutomation(const AppOptions&, int, std::ostream&) {
  SayNoWindow("this build has no window support");
  return 1;
}

int RunWindow(const AppOptions&) {
  SayNoWindow("this build has no window support");
  return 1;
}
#endif

}  // namespace app
