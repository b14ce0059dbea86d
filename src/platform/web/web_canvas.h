// WebCanvas: the page's <canvas> and its WebGL 2 context, sized to the page.
//
// The canvas fills the page (index.html's style); its drawing buffer follows the element's CSS
// size times the device pixel ratio, so a phone draws at its full resolution. Follow() checks the
// size (cheap; call it every frame: it covers resizes and turns of the phone alike) and says when
// it changed. The context is asked for without multisampling, alpha or a kept drawing buffer, with
// a depth and stencil buffer, so the renderer can draw straight into it. A lost context (the
// browser reclaims the GPU) is reported through onLost, and a restored one through onRestored,
// after which everything drawn with GL must be made again; the game itself is not touched.
// Open fails (logged) when the browser has no WebGL 2.
#pragma once

#include <emscripten/html5_webgl.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace platform::web {

class WebCanvas {
 public:
  WebCanvas() = default;
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;
  ~WebCanvas() { Close(); }

  // `selector` names the canvas element ("#canvas").
  bool Open(const std::string& selector);
  void Close();
  bool isOpen() const { return context_ != 0; }

  // Follows the element's size; true when the drawing buffer changed size.
  bool Follow();
  glm::ivec2 drawableSize() const { return pixels_; }  // drawing buffer, pixels
  glm::vec2 cssSize() const { return css_; }           // element, CSS pixels
  // The phone's cut-outs and rounded corners (CSS safe-area insets) as drawing-buffer pixels:
  // left, top, right, bottom. Zero where the browser reports none.
  glm::vec4 safeInsets() const { return insets_; }
  // Lost from the moment the browser took it, before its event has come.
  bool lost() const;

  std::function<void()> onLost;
  std::function<void()> onRestored;

 private:
  static bool OnLost(int type, const void* reserved, void* self);
  static bool OnRestored(int type, const void* reserved, void* self);

  std::string selector_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  glm::ivec2 pixels_{0, 0};
  glm::vec2 css_{0.0f, 0.0f};
  glm::vec4 insets_{0.0f};
  bool lost_ = false;
};

}  // namespace platform::web
