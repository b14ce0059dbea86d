// WebFrontend: the browser face of the engine — canvas, input, rendering, sound — for the page's
// frame loop, as platform::sdl::Frontend is the desktop's.
//
//   platform::web::WebFrontend frontend;
//   if (!frontend.Init(options)) ...no WebGL 2: nothing to show...
//   (create the engine)                           // after Init, so it picks up OpenAL sound
//   each animation frame:
//     if (frontend.PumpEvents(engine)) { engine.Frame(dt); frontend.Render(engine); }
//
// PumpEvents keeps engine.screen at the canvas's drawing-buffer size (with the phone's dpi scaled
// as the canvas scales the 1080 × 1920 phone screen, and its safe area inside the page's CSS
// safe-area insets) and hands the queued touches, clicks and
// keys to the simulated services' screens first (overlays()), then to the engine. It returns
// false once the game asked to quit. The page going to the background and back (SetHidden, from
// WebPage) releases held pointers and calls onPause(true / false) once per change. A lost WebGL
// context stops drawing and a restored one gets the renderer made anew; the game runs on
// throughout. The renderer draws straight into the canvas; Screenshot draws the last frame again
// and writes it as a PNG file (in the page's memory file system).
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/vendor_overlays.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_input.h"

namespace platform::web {

struct WebFrontendOptions {
  std::string canvas = "#canvas";
  sdl::RendererOptions renderer = [] {
    sdl::RendererOptions r;
    r.msaaSamples = 0;  // a phone's pixels are small; multisampling would cost its fill rate
    return r;
  }();
  bool audio = true;  // OpenAL (Web Audio) sound for engines created after Init
  std::string soundBank = std::string(TB_RESOURCE_DIR) + "/sounds.json";
};

class WebFrontend {
 public:
  WebFrontend() = default;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;
  ~WebFrontend() { Shutdown(); }

  bool Init(const WebFrontendOptions& options = {});
  void Shutdown();
  bool ready() const { return ready_; }

  bool PumpEvents(eng::Engine& engine);
  void Render(eng::Engine& engine);
  bool Screenshot(const std::string& path);
  // The page went to the background (true) or came back (false).
  void SetHidden(bool hidden);
  bool hidden() const { return hidden_; }
  // Frames drawn so far.
  std::uint64_t framesDrawn() const { return framesDrawn_; }

  std::function<void(bool paused)> onPause;

  WebCanvas& canvas() { return canvas_; }
  WebInput& input() { return input_; }
  sdl::Renderer& renderer() { return renderer_; }
  sdl::VendorOverlays& overlays() { return overlays_; }

 private:
  void SyncScreen(eng::Engine& engine);

  WebFrontendOptions options_;
  WebCanvas canvas_;
  WebInput input_;
  sdl::Renderer renderer_;
  sdl::VendorOverlays overlays_;
  glm::ivec2 screenSize_{-1, -1};
  const eng::Engine* screenOf_ = nullptr;
  std::uint64_t framesDrawn_ = 0;
  bool hidden_ = false;
  bool ready_ = false;
};

}  // namespace platform::web
