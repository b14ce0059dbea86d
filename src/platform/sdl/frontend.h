// Frontend: the desktop face of the engine — window, input, rendering, sound — for the app's loop.
//
//   platform::sdl::Frontend frontend;
//   if (!frontend.Init(options)) ...fall back to headless...
//   eng::Engine engine(...);                      // after Init, so it picks up OpenAL sound
//   while (frontend.PumpEvents(engine)) {          // input and life cycle → engine
//     engine.Frame(dt);
//     frontend.Render(engine);                     // draw, present, keep to the frame rate
//   }
//   engine.SendApplicationQuit();
//   frontend.Shutdown();
//
// PumpEvents keeps engine.screen at the drawable size (with the phone's dpi scaled as the
// window scales the 1080 × 1920 phone screen), and sends the application pause and
// resume (focus lost / minimised / restored) to the engine with SendApplicationPause, unless
// onPause is set, in which case that is called instead. It returns false once the window is
// closed or the game asked to quit (engine.app.quitRequested); onQuit is called for a close.
// Without vsync Render paces to engine.time().targetFrameRate (60 when unset), unless
// options.paceFrames is off; with vsync the swap does the waiting — and if a driver claims vsync
// but its swaps do not wait (frames come at more than twice the rate), pacing takes over, so a
// minimised or driverless window never spins a core. Screenshot writes the last drawn frame as a
// PNG; a frame drawn straight into the window is drawn again for it (renderer.h), so the engine
// must be as it was drawn. The simulated services' screens (overlays(), vendor_overlays.h) are
// drawn over the UI, and PumpEvents offers them each pointer event before the game. Init fails
// (logged) when no window with OpenGL 3.3 can be made; everything else then does nothing and
// PumpEvents returns false.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "platform/sdl/input_events.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/vendor_overlays.h"
#include "platform/sdl/window.h"

namespace platform::sdl {

struct FrontendOptions {
  WindowOptions window;
  RendererOptions renderer;
  bool audio = true;  // OpenAL sound for engines created after Init
  // The sound set whose synthesised clips every such engine's backend gets.
  std::string soundBank = std::string(TB_RESOURCE_DIR) + "/sounds.json";
  bool pauseOnFocusLoss = true;  // losing focus counts as going to the background
  bool paceFrames = true;
};

class Frontend {
 public:
  Frontend() = default;
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;
  ~Frontend() { Shutdown(); }

  bool Init(const FrontendOptions& options = {});
  bool PumpEvents(eng::Engine& engine);
  void Render(eng::Engine& engine);
  // Shows the last frame again without running the game (a window uncovered while no frame
  // runs); a frame that went straight into the window is drawn once more for it.
  void PresentAgain();
  bool Screenshot(const std::string& path);
  void Shutdown();
  bool ready() const { return ready_; }

  // Replaces the default pause handling (engine.SendApplicationPause).
  std::function<void(bool paused)> onPause;
  std::function<void()> onQuit;

  Window& window() { return window_; }
  Renderer& renderer() { return renderer_; }
  EventTranslator& events() { return events_; }
  // The simulated services' screens, drawn over the game and pressed before it.
  VendorOverlays& overlays() { return overlays_; }

 private:
  void SyncScreen(eng::Engine& engine);
  void Pace(eng::Engine& engine);

  FrontendOptions options_;
  Window window_;
  Renderer renderer_;
  EventTranslator events_;
  VendorOverlays overlays_;
  glm::ivec2 screenSize_{-1, -1};
  const eng::Engine* screenOf_ = nullptr;  // the engine screenSize_ was last given to
  std::uint64_t nextFrameAt_ = 0;          // performance-counter ticks
  std::uint64_t lastFrameAt_ = 0;
  double averageInterval_ = 0.0;  // seconds between Render calls, smoothed
  int intervals_ = 0;
  int framesSinceTrim_ = 0;
  bool vsyncWorks_ = true;
  bool ready_ = false;
  bool closed_ = false;
};

}  // namespace platform::sdl
