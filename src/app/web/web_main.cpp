// The game in a browser page (the web build's main).
//
// The page (src/platform/web/page/index.html) loads this module with the data package; main()
// opens the canvas, starts reading the saved data from IndexedDB and hands the frame loop to the
// browser. The first animation frame after the data is in starts the game. Then, each frame:
//
//  - a plain page plays in real time: input, one game step of the real frame time, drawing;
//  - a page opened with ?automation is steered from outside through Module.automation(line),
//    which takes the JSON commands of the headless driver (docs/automation.md) and answers one
//    JSON line: frames run only when a command asks for them, on the manual clock, each with the
//    page's real touches, clicks and keys, and the newest is drawn at the next animation frame.
//    ?seed=N and ?now=ISO-8601 are the driver's --seed and --now.
//
// Either way the page going to the background pauses the game (it saves), coming back resumes
// it, the data folder is copied to IndexedDB after every durable write and when the page hides,
// and the browser's back is the back key. A plain page vibrates the phone for haptic impacts. A game that quits by itself (back while playing)
// saves, and the plain page then goes back past itself.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app_log_ids.h"
#include "app/automation_driver.h"
#include "app/game_app.h"
#include "app/haptics_nudge.h"
#include "engine/camera_rig_brain.h"
#include "engine/file_io.h"
#include "engine/log.h"
#include "platform/web/web_frontend.h"
#include "platform/web/web_page.h"
#include "platform/web/web_storage.h"

namespace app {
namespace {

using platform::web::WebPage;
using platform::web::WebStorage;

// The driver's window in the page: frames run with the page's input, and the newest is drawn at
// the page's next animation frame (only that one could be seen anyway), or at once for a
// screenshot.
class WebAutomationWindow final : public AutomationWindow {
 public:
  WebAutomationWindow(GameApp& game, platform::web::WebFrontend& frontend)
      : game_(game), frontend_(frontend) {}

  bool RunFrame(float dt) override {
    if (!game_.running() || !frontend_.PumpEvents(game_.engine())) return false;
    game_.Step(dt);
    if (!game_.running()) return false;
    undrawn_ = true;
    return true;
  }

  bool Screenshot(const std::string& path, int& width, int& height, std::string& error) override {
    if (!drawnOnce_ && !undrawn_) {
      error = "no frame has been presented yet: step first";
      return false;
    }
    DrawIfNeeded();
    if (!frontend_.Screenshot(path)) {
      error = "cannot write '" + path + "' (see the log)";
      return false;
    }
    width = frontend_.renderer().frameSize().x;
    height = frontend_.renderer().frameSize().y;
    return true;
  }

  void DrawIfNeeded() {
    if (!undrawn_ || !game_.running()) return;
    frontend_.Render(game_.engine());
    undrawn_ = false;
    drawnOnce_ = true;
  }

 private:
  GameApp& game_;
  platform::web::WebFrontend& frontend_;
  bool undrawn_ = false;
  bool drawnOnce_ = false;
};

struct WebRun {
  AppOptions options;
  platform::web::WebFrontend frontend;
  std::unique_ptr<GameApp> game;
  std::unique_ptr<WebAutomationWindow> window;
  std::unique_ptr<AutomationDriver> driver;
  bool started = false;
  bool failed = false;
  bool over = false;  // the game quit
  double lastFrameMs = 0.0;
  double firstFrameAtMs = -1.0;  // page time (since navigation) of the first frame drawn
  std::uint64_t writesSeen = 0;
};

WebRun& Run() {
  static WebRun run;
  return run;
}

void FlushIfWritten() {
  WebRun& run = Run();
  const std::uint64_t writes = eng::DurableWriteCount();
  if (writes == run.writesSeen) return;
  run.writesSeen = writes;
  WebStorage::Flush();
}

void EndGame() {
  WebRun& run = Run();
  if (run.over) return;
  run.over = true;
  if (run.game && run.game->running()) run.game->Quit();  // it saves
  FlushIfWritten();
  eng::Log::Info(AppLog::PageGameQuit, "APP: the game has quit");
}

void StartGame() {
  WebRun& run = Run();
  run.started = true;
  run.game = std::make_unique<GameApp>(run.options);
  GameApp& game = *run.game;
  platform::web::WebFrontend& frontend = run.frontend;
  // The simulated services draw their screens over the game, following each set a restart makes.
  game.SetServicesWatcher([&frontend](Services* services) {
    if (services)
      frontend.overlays().Attach(&services->ads(), &services->store());
    else
      frontend.overlays().Attach(nullptr, nullptr);
  });
  if (!game.Start()) {
    run.failed = true;
    eng::Log::Error(AppLog::PageGameCouldNotStart, "APP: the game could not start");
    return;
  }
  if (run.options.automation) {
    ConnectHapticsNudge(game);  // as in the desktop window a driver steers
  } else {
    // A phone vibrates; where the browser cannot, the camera gets the desktop's nudge instead.
    game.SetHapticsHook([&game](platform::HapticImpact kind) {
      const int ms = kind == platform::HapticImpact::Heavy    ? 40
                     : kind == platform::HapticImpact::Medium ? 20
                                                              : 10;
      if (WebPage::Vibrate(ms) || !game.running()) return;
      if (auto* brain = game.engine().FindObjectOfType<eng::CameraBrain>())
        brain->Nudge(NudgeStrength(kind));
    });
  }
  frontend.onPause = [&game](bool paused) {
    if (!game.running()) return;
    paused ? game.Pause() : game.Resume();
    if (paused) {
      FlushIfWritten();
      WebStorage::Flush();  // whatever else changed, before the page may be frozen or closed
      WebStorage::Keep();
    }
  };
  WebPage::Install({[&frontend](bool hidden) { frontend.SetHidden(hidden); },
                    [&frontend] { frontend.input().PushBack(); }});
  if (run.options.automation) {
    run.window = std::make_unique<WebAutomationWindow>(game, frontend);
    run.driver = std::make_unique<AutomationDriver>(game);
    run.driver->SetWindow(run.window.get());
  } else if (!game.services().ads().autoFinish()) {
    // As in the desktop window: an advert ends by itself as watched unless closed first.
    game.services().ads().SetAutoFinish(5.0);
  }
  eng::Log::Info(AppLog::PageGameRuns,
                 std::string("APP: the game runs in the page") +
                     (run.options.automation ? ", steered through Module.automation" : ""));
}

void Frame() {
  WebRun& run = Run();
  if (run.failed) return;
  if (!run.started) {
    if (!WebStorage::ready()) return;
    StartGame();
    if (run.failed) return;
  }
  const double now = emscripten_get_now();
  const double elapsedMs = run.lastFrameMs > 0.0 ? now - run.lastFrameMs : 1000.0 / 60.0;
  run.lastFrameMs = now;
  if (run.over || !run.game->running()) return;
  if (run.window) {
    run.window->DrawIfNeeded();
  } else if (!run.frontend.PumpEvents(run.game->engine())) {
    EndGame();
    WebPage::LeavePage();
  } else {
    run.game->Step(static_cast<float>(elapsedMs / 1000.0));
    run.frontend.Render(run.game->engine());
  }
  if (run.firstFrameAtMs < 0 && run.frontend.framesDrawn() > 0)
    run.firstFrameAtMs = emscripten_get_now();
  FlushIfWritten();
}

char* CopyOut(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

std::string Answer(const nlohmann::json& answer) {
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace
}  // namespace app

// Module.automation(line) (index.html): one command line in, one answer line out. The caller
// frees the answer.
extern "C" EMSCRIPTEN_KEEPALIVE char* tb_web_automation(const char* line) {
  app::WebRun& run = app::Run();
  if (!run.started || run.failed)
    return app::CopyOut(app::Answer({{"ok", false},
                                     {"error", run.failed ? "the game could not start"
                                                          : "the game has not started yet"}}));
  if (!run.driver)
    return app::CopyOut(app::Answer(
        {{"ok", false}, {"error", "this page plays in real time; open it with ?automation"}}));
  const std::string text(line ? line : "");
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return app::CopyOut("");
  const nlohmann::json answer = run.driver->HandleLine(text);
  if (run.driver->finished()) app::EndGame();
  app::FlushIfWritten();
  return app::CopyOut(app::Answer(answer));
}

// Module.status() (index.html): what the page's tests and benchmark wait for.
extern "C" EMSCRIPTEN_KEEPALIVE char* tb_web_status() {
  app::WebRun& run = app::Run();
  const nlohmann::json status = {
      {"started", run.started && !run.failed},
      {"failed", run.failed},
      {"over", run.over},
      {"automation", run.options.automation},
      {"framesDrawn", run.frontend.framesDrawn()},
      {"firstFrameAtMs", run.firstFrameAtMs},
      {"hidden", run.frontend.hidden()},
      {"storageReady", platform::web::WebStorage::ready()},
      {"storageBusy", platform::web::WebStorage::busy()},
      {"contextLost", run.frontend.canvas().lost()},
      {"audio", platform::web::WebPage::AudioState()},
  };
  return app::CopyOut(app::Answer(status));
}

using platform::web::WebPage;
using platform::web::WebStorage;

int main() {
  app::WebRun& run = app::Run();
  app::AppOptions& o = run.options;
  o.dataDir = platform::web::WebStorage::kDirectory;
  o.automation = WebPage::QueryParameter("automation").has_value();
  o.dev = WebPage::QueryParameter("dev").has_value();
  if (auto seed = WebPage::QueryParameter("seed")) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(seed->c_str(), &end, 10);
    if (end && *end == '\0' && !seed->empty()) {
      o.seed = value;
      o.seedGiven = true;
    } else {
      eng::Log::Error(app::AppLog::SeedNotANumber,
                      "APP: ?seed= expects a whole number, not '" + *seed + "'");
    }
  }
  if (auto now = WebPage::QueryParameter("now")) o.now = *now;
  eng::Log::Info(std::string("Tallow Beacon ") + TB_VERSION + " in the browser");
  platform::web::WebFrontendOptions fo;
  // Steered runs keep the recording sound backend, as the desktop driver does.
  fo.audio = !o.automation;
  if (!run.frontend.Init(fo)) {
    run.failed = true;
    EM_ASM({ if (Module.tbNoWebGl) Module.tbNoWebGl(); });
    return 1;
  }
  WebStorage::Mount();
  emscripten_set_main_loop(app::Frame, 0, false);
  return 0;
}
