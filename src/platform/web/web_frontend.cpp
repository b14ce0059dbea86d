/*
 * Joins the canvas, input, renderer and service overlays into one object driven by the page's
 * frame loop. PumpEvents first matches the engine's screen to the canvas, then hands out the
 * queued input, and Render draws the engine with the overlays on top. The canvas's loss and
 * restore handlers shut down and remake the renderer, so the frame loop needs no special case for
 * them.
 */
#include "platform/web/web_frontend.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/log.h"
#include "platform/platform_log_ids.h"
#include "platform/sdl/openal_audio.h"

namespace platform::web {

bool WebFrontend::Init(const WebFrontendOptions& options) {
  if (ready_) return true;
  options_ = options;
  // The canvas comes first because the renderer needs its current context. If the renderer then
  // fails, the canvas is closed again and Init can be retried from the start.
  if (!canvas_.Open(options.canvas)) return false;
  if (!renderer_.Init(options.renderer)) {
    canvas_.Close();
    return false;
  }
  canvas_.onLost = [this] { renderer_.Shutdown(); };
  canvas_.onRestored = [this] {
    if (!renderer_.Init(options_.renderer))
      eng::Log::Error(WebLog::RendererNotRemade,
                      "WEB: the renderer could not be made again on the restored context");
  };
  input_.Install(options.canvas);
  // Gives the input its scale now, so that events arriving before the first PumpEvents are
  // converted correctly.
  input_.SetGeometry(canvas_.cssSize(), canvas_.drawableSize());
  if (options.audio) sdl::UseOpenAlAudioByDefault(options.soundBank);
  ready_ = true;
  return true;
}

// Input stops first, and the renderer goes before the canvas because its GL objects live in the
// canvas's context.
void WebFrontend::Shutdown() {
  if (!ready_) return;
  input_.Uninstall();
  renderer_.Shutdown();
  canvas_.Close();
  ready_ = false;
}

void WebFrontend::SyncScreen(eng::Engine& engine) {
  const bool changed = canvas_.Follow();
  const glm::ivec2 drawable = canvas_.drawableSize();
  input_.SetGeometry(canvas_.cssSize(), drawable);
  // Comparing with the engine itself catches a newly created engine, or a screen size altered
  // elsewhere, while the canvas stayed as it was.
  const bool engineDiffers = &engine != screenOf_ || engine.screen.width != drawable.x ||
                             engine.screen.height != drawable.y;
  if ((drawable != screenSize_ || engineDiffers || changed) && drawable.x > 0 && drawable.y > 0) {
    engine.screen.SetSize(drawable.x, drawable.y);
    // The UI keeps clear of the phone's cut-outs (origin bottom-left).
    const glm::vec4 in = canvas_.safeInsets();
    // The insets are left, top, right, bottom, so the lower edge is `in.w`. A 1170 x 2532 canvas
    // with 141 at the top and 102 at the bottom gives a rectangle at (0, 102) of 1170 x 2289.
    engine.screen.safeArea = eng::Rect{in.x, in.w, static_cast<float>(drawable.x) - in.x - in.z,
                                       static_cast<float>(drawable.y) - in.y - in.w};
    // The canvas is the phone drawn at its scale: sizes the game gives in inches (drag
    // thresholds, banner heights) keep their share of the screen.
    const eng::Screen phone;
    // The smaller ratio wins: a 1920 x 1080 canvas against a 1080 x 1920 phone gives min(1.78,
    // 0.5625), so the dpi is scaled by 0.5625.
    engine.screen.dpi =
        phone.dpi * std::min(static_cast<float>(drawable.x) / static_cast<float>(phone.width),
                             static_cast<float>(drawable.y) / static_cast<float>(phone.height));
    screenSize_ = drawable;
    screenOf_ = &engine;
  }
}

void WebFrontend::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  // The releases are queued and reach the overlays or the engine at the next PumpEvents.
  input_.Release();
  eng::Log::Info(hidden ? FrontendLog::Paused : FrontendLog::Resumed,
                 hidden ? "FRONTEND: application paused" : "FRONTEND: application resumed");
  if (onPause) onPause(hidden);
}

bool WebFrontend::PumpEvents(eng::Engine& engine) {
  if (!ready_) return false;
  SyncScreen(engine);
  eng::Input& in = engine.Sys<eng::Input>();
  using Kind = WebInputEvent::Kind;
  for (const WebInputEvent& e : input_.Take()) {
    switch (e.kind) {
      case Kind::PointerDown:
        // An overlay that returns true has taken the press, and the engine does not hear of it.
        // Moves and releases follow the same rule.
        if (!overlays_.PointerDown(e.pointer, e.position, engine))
          in.PushPointerDown(e.pointer, e.position);
        break;
      case Kind::PointerMove:
        if (!overlays_.PointerMove(e.pointer)) in.PushPointerMove(e.pointer, e.position);
        break;
      case Kind::PointerUp:
        if (!overlays_.PointerUp(e.pointer, e.position, engine))
          in.PushPointerUp(e.pointer, e.position);
        break;
      case Kind::PointerLeave:
        in.PushPointerLeave();
        break;
      case Kind::BackDown:
      case Kind::BackUp:
        // A full-screen advert or sheet owns the back key as it owns presses.
        if (overlays_.Build(engine).modal) break;
        // While a modal overlay is up, both halves of the key press are dropped.
        if (e.kind == Kind::BackDown)
          in.PushBackKeyDown();
        else
          in.PushBackKeyUp();
        break;
      case Kind::Letter:
        in.PushKeyDown(e.letter);
        break;
    }
  }
  return !engine.app.quitRequested;
}

void WebFrontend::Render(eng::Engine& engine) {
  // Skipped frames are not counted in framesDrawn(). The renderer test covers a context that came
  // back but whose renderer could not be remade.
  if (!ready_ || canvas_.lost() || !renderer_.ready()) return;
  const glm::ivec2 size = canvas_.drawableSize();
  if (size.x <= 0 || size.y <= 0) return;
  const sdl::OverlayScene overlay = overlays_.Build(engine);
  renderer_.RenderToWindow(engine, size.x, size.y, size.x, size.y, &overlay);
  ++framesDrawn_;
}

bool WebFrontend::Screenshot(const std::string& path) {
  return renderer_.Screenshot(path);
}

}  // namespace platform::web
