/*
 * Creates a WebGL 2 context on a canvas element, keeps its drawing buffer at the element's size in
 * device pixels, and passes on context loss and restoration. Open registers the browser callbacks
 * with `this` as their user data, and Close takes them off again. Follow is the one place that
 * measures the page; the size and inset getters return what it last stored.
 */
#include "platform/web/web_canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

// clang-format off
// The insets of index.html's #safe-area probe, whose padding is env(safe-area-inset-*).
EM_JS(void, tb_web_safe_insets, (float* out), {
  const probe = document.getElementById("safe-area");
  const style = probe ? getComputedStyle(probe) : null;
  const px = function(v) { return style ? parseFloat(style[v]) || 0 : 0; };
  HEAPF32[(out >> 2) + 0] = px("paddingLeft");
  HEAPF32[(out >> 2) + 1] = px("paddingTop");
  HEAPF32[(out >> 2) + 2] = px("paddingRight");
  HEAPF32[(out >> 2) + 3] = px("paddingBottom");
});
// clang-format on

namespace platform::web {

bool WebCanvas::Open(const std::string& selector) {
  // A second Open is a success that changes nothing, even with another selector.
  if (context_) return true;
  selector_ = selector;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = true;
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  attributes.preserveDrawingBuffer = false;
  attributes.enableExtensionsByDefault = true;
  context_ = emscripten_webgl_create_context(selector_.c_str(), &attributes);
  // Emscripten reports failure as zero or a negative error code. The handle goes back to 0 below
  // because isOpen() and Close() read any other value as a live context.
  if (context_ <= 0) {
    eng::Log::Error(WebLog::NoWebGl2, "WEB: this browser gives no WebGL 2 context (error " +
                                          std::to_string(static_cast<long>(context_)) + ")");
    context_ = 0;
    return false;
  }
  // GL calls act on the current context, so this must come before a renderer is set up.
  emscripten_webgl_make_context_current(context_);
  emscripten_set_webglcontextlost_callback(selector_.c_str(), this, false,
                                           [](int t, const void* r, void* s) -> EM_BOOL {
                                             return OnLost(t, r, s);
                                           });
  emscripten_set_webglcontextrestored_callback(selector_.c_str(), this, false,
                                               [](int t, const void* r, void* s) -> EM_BOOL {
                                                 return OnRestored(t, r, s);
                                               });
  // Measures once now, so that the size getters can be used as soon as Open returns.
  Follow();
  eng::Log::Info(WebLog::CanvasMade, "WEB: WebGL 2 canvas of " + std::to_string(pixels_.x) + "x" +
                                         std::to_string(pixels_.y) + " pixels");
  return true;
}

// Unregisters the callbacks before destroying the context, so no later event arrives with a
// pointer to this object. Does nothing when no context is open.
void WebCanvas::Close() {
  if (!context_) return;
  emscripten_set_webglcontextlost_callback(selector_.c_str(), nullptr, false, nullptr);
  emscripten_set_webglcontextrestored_callback(selector_.c_str(), nullptr, false, nullptr);
  emscripten_webgl_destroy_context(context_);
  context_ = 0;
}

// Buffer size is CSS size times pixel ratio, rounded: 412 x 915 at 2.625 gives 1081.5 x 2401.875,
// so 1082 x 2402. A collapsed element still gets one pixel each way. If the element cannot be
// measured, the old values stay and the answer is false.
bool WebCanvas::Follow() {
  double cssW = 0.0, cssH = 0.0;
  if (emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  const double ratio = emscripten_get_device_pixel_ratio();
  const glm::ivec2 pixels(std::max(1, static_cast<int>(std::lround(cssW * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssH * ratio))));
  css_ = glm::vec2(static_cast<float>(cssW), static_cast<float>(cssH));
  float css[4] = {0, 0, 0, 0};
  tb_web_safe_insets(css);
  const glm::vec4 insets = glm::vec4(css[0], css[1], css[2], css[3]) * static_cast<float>(ratio);
  // Insets count as a change too, so the result can be true while the buffer size is the same.
  const bool changed = pixels != pixels_ || insets != insets_;
  insets_ = insets;
  // Setting a canvas's size clears it even when the numbers are equal, hence the test.
  if (pixels != pixels_) emscripten_set_canvas_element_size(selector_.c_str(), pixels.x, pixels.y);
  pixels_ = pixels;
  return changed;
}

// Asks the browser as well as the flag, since the flag is set later, when the event is delivered.
bool WebCanvas::lost() const {
  return lost_ || (context_ != 0 && emscripten_is_webgl_context_lost(context_));
}

bool WebCanvas::OnLost(int, const void*, void* self) {
  auto* canvas = static_cast<WebCanvas*>(self);
  canvas->lost_ = true;
  eng::Log::Warning(WebLog::ContextLost,
                    "WEB: the WebGL context was lost; drawing stops until it is restored");
  if (canvas->onLost) canvas->onLost();
  return true;  // asks the browser to restore it
}

bool WebCanvas::OnRestored(int, const void*, void* self) {
  auto* canvas = static_cast<WebCanvas*>(self);
  canvas->lost_ = false;
  eng::Log::Info(WebLog::ContextRestored, "WEB: the WebGL context is back; drawing resumes");
  // Comes before onRestored, whose handler makes GL objects and needs this context current.
  emscripten_webgl_make_context_current(canvas->context_);
  if (canvas->onRestored) canvas->onRestored();
  return true;
}

}  // namespace platform::web
