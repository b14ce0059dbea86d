#include "platform/sdl/frontend.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>

#include "engine/log.h"
#include "platform/platform_log_ids.h"
#include "platform/sdl/frame_fit.h"
#include "platform/sdl/openal_audio.h"
#include "platform/sdl/paused_sign.h"

namespace platform::sdl {
namespace {

constexpr int kFramesPerTrim = 600;  // ten seconds at 60 Hz

}  // namespace

bool Frontend::Init(const FrontendOptions& options) {
  if (ready_) return true;
  options_ = options;
  if (!window_.Open(options.window)) return false;
  if (!renderer_.Init(options.renderer)) {
    window_.Close();
    return false;
  }
  events_.SetPauseOnFocusLoss(options.pauseOnFocusLoss);
  events_.SetGeometry(window_.size(), window_.drawableSize());
  if (options.audio) UseOpenAlAudioByDefault(options.soundBank);
  ready_ = true;
  closed_ = false;
  return true;
}

void Frontend::Shutdown() {
  if (!ready_) return;
  renderer_.Shutdown();
  window_.Close();
  ready_ = false;
}

void Frontend::SyncScreen(eng::Engine& engine) {
  const glm::ivec2 drawable = window_.drawableSize();
  // The game's screen is its portrait frame; a window of another shape shows it centred.
  const FrameRect frame = FitFrame(drawable);
  events_.SetGeometry(window_.size(), drawable, frame);
  // Only on change: the screen's safe area may have been set by someone else since. A new engine
  // may be built where the last one was, so its own screen size counts as a change too.
  const bool engineDiffers = &engine != screenOf_ || engine.screen.width != frame.size.x ||
                             engine.screen.height != frame.size.y;
  if ((drawable != screenSize_ || engineDiffers) && drawable.x > 0 && drawable.y > 0) {
    engine.screen.SetSize(frame.size.x, frame.size.y);
    // The window is the phone drawn at window scale: sizes the game gives in inches (drag
    // thresholds, banner heights) keep their share of the screen.
    const eng::Screen phone;
    engine.screen.dpi =
        phone.dpi * std::min(static_cast<float>(frame.size.x) / static_cast<float>(phone.width),
                             static_cast<float>(frame.size.y) / static_cast<float>(phone.height));
    screenSize_ = drawable;
    screenOf_ = &engine;
  }
}

bool Frontend::PumpEvents(eng::Engine& engine) {
  if (!ready_ || closed_) return false;
  SyncScreen(engine);
  EventCallbacks callbacks;
  callbacks.onPause = [this, &engine](bool paused) {
    eng::Log::Info(paused ? FrontendLog::Paused : FrontendLog::Resumed,
                   paused ? "FRONTEND: application paused" : "FRONTEND: application resumed");
    if (onPause)
      onPause(paused);
    else
      engine.SendApplicationPause(paused);
  };
  callbacks.onQuit = [this] {
    if (onQuit) onQuit();
  };
  callbacks.onToggleFullscreen = [this] { window_.ToggleFullscreen(); };
  callbacks.onResize = [this, &engine] { SyncScreen(engine); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (overlays_.Handle(e, events_, engine)) continue;  // the simulated screens come first
    if (!events_.Handle(e, engine, callbacks)) closed_ = true;
  }
  return !closed_ && !engine.app.quitRequested;
}

void Frontend::Render(eng::Engine& engine) {
  if (!ready_) return;
  const glm::ivec2 size = window_.drawableSize();
  if (size.x > 0 && size.y > 0) {  // nothing to draw while minimised
    OverlayScene overlay = overlays_.Build(engine);
    const FrameRect frame = FitFrame(size);
    if (events_.paused()) AddPausedSign(overlay, frame.size);
    renderer_.RenderToWindow(engine, frame.size.x, frame.size.y, size.x, size.y, &overlay);
    window_.Swap();
  }
  // Every frame's texts, vertex streams and the software rasteriser's scratch come and go on the
  // heap in changing sizes; what the driver freed stays mapped unless handed back, and the
  // process would grow minute by minute. Handing it back every few seconds keeps it flat.
  if (++framesSinceTrim_ >= kFramesPerTrim) {
    framesSinceTrim_ = 0;
    malloc_trim(0);
  }
  if (options_.paceFrames) Pace(engine);
}

void Frontend::Pace(eng::Engine& engine) {
  const int fps = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  const std::uint64_t period = freq / static_cast<std::uint64_t>(std::clamp(fps, 10, 1000));
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (lastFrameAt_ != 0) {
    const double interval = static_cast<double>(now - lastFrameAt_) / static_cast<double>(freq);
    averageInterval_ = intervals_ == 0 ? interval : averageInterval_ * 0.9 + interval * 0.1;
    ++intervals_;
  }
  lastFrameAt_ = now;
  if (window_.vsync() && vsyncWorks_) {
    // Judged over a few dozen frames, so a quick first frame or two proves nothing.
    if (intervals_ >= 30 && averageInterval_ < 0.5 / fps) {
      vsyncWorks_ = false;
      eng::Log::Info(FrontendLog::PacingFrames,
                     "FRONTEND: swaps do not wait for vsync; pacing frames instead");
    } else {
      return;
    }
  }
  // After a stall (or on the first frame) start counting afresh instead of rushing to catch up.
  if (nextFrameAt_ == 0 || now > nextFrameAt_ + period) nextFrameAt_ = now;
  if (now < nextFrameAt_) {
    const std::uint64_t waitMs = (nextFrameAt_ - now) * 1000 / freq;
    if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
  }
  nextFrameAt_ += period;
}

void Frontend::PresentAgain() {
  if (!ready_ || closed_) return;
  const glm::ivec2 size = window_.drawableSize();
  if (size.x <= 0 || size.y <= 0) return;
  if (renderer_.PresentAgain(size.x, size.y)) window_.Swap();
}

bool Frontend::Screenshot(const std::string& path) {
  return renderer_.Screenshot(path);
}

}  // namespace platform::sdl
