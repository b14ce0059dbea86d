/*
 * Turns the screen size into the frame that a tree of UI rectangles hangs from. The scale factor
 * comes first, either a constant or a blend of the width and height ratios to the reference
 * resolution, and the canvas size and root frame divide screen pixels by it. Nothing is cached, so
 * each call reads the engine's current screen. Enabling and disabling keep the UiSystem's
 * registration in step.
 */
#include "engine/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_parts.h"
#include "engine/ui_system.h"

namespace eng {

float Canvas::ComputeScaleFactor(const Screen& screen, glm::vec2 ref, float match) {
  // A zero-sized window (minimised) must not turn the layout into infinities.
  const float w = static_cast<float>(std::max(screen.width, 1));
  const float h = static_cast<float>(std::max(screen.height, 1));
  // The negated tests also catch NaN, which would pass a plain "<= 0" check and reach the
  // logarithms.
  if (!(ref.x > 0.0f) || !(ref.y > 0.0f)) return 1.0f;
  if (!std::isfinite(match)) match = 0.5f;
  match = std::clamp(match, 0.0f, 1.0f);
  const float logW = std::log2(w / ref.x);
  const float logH = std::log2(h / ref.y);
  // A screen twice the reference width but equal in height gives logs 1 and 0; match 0.5 yields
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize)
    return constantScaleFactor > 0.0f && std::isfinite(constantScaleFactor) ? constantScaleFactor
                                                                            : 1.0f;
  return ComputeScaleFactor(engine().screen, referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (PartsOf(t->gameObject()).canvas) return false;
  return true;
}

glm::vec2 Canvas::canvasSize() const {
  const Screen& s = engine().screen;
  // A zero-sized window gives size 0 here, while the scale factor counts it as one pixel and so
  // stays a usable divisor.
  return glm::vec2(std::max(s.width, 0), std::max(s.height, 0)) / scaleFactor();
}

UiFrame Canvas::RootFrame() const {
  const Screen& s = engine().screen;
  const float sf = scaleFactor();
  const glm::vec2 px(std::max(s.width, 0), std::max(s.height, 0));
  const glm::vec2 size = px / sf;
  glm::vec2 pivot(0.5f);
  if (RectTransform* rt = PartsOf(gameObject()).rect) pivot = rt->pivot;
  UiFrame f;
  // The origin is the pivot in screen pixels, while the local rectangle is in canvas units around
  // it. With a centred pivot on 1080 × 1920 at scale 1, the origin is (540, 960) and local x runs
  // from -540 to 540.
  f.origin = pivot * px;
  f.scale = glm::vec2(sf);
  f.local = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return f;
}

void Canvas::Awake() {
  RequireRect(gameObject());
  serial_.value = engine().Sys<UiSystem>().NextCanvasSerial();
}

void Canvas::OnEnable() {
  engine().Sys<UiSystem>().Register(this);
}

void Canvas::OnDisable() {
  // FindSys may return null, in which case there is nothing to unregister from.
  if (auto* ui = engine().FindSys<UiSystem>()) ui->Unregister(this);
}

}  // namespace eng
