/*
 * Builds and queries the list of shapes and buttons that makes up an overlay. The Add methods
 * append in drawing order, and the queries read the same lists for pointer handling, so the order
 * of calls decides both what covers what and which button takes a press.
 */
#include "platform/sdl/overlay_model.h"

#include <algorithm>

namespace platform::sdl {

void OverlayScene::AddRect(const eng::Rect& rect, glm::vec4 color, float radius) {
  OverlayShape shape;
  shape.rect = rect;
  shape.color = color;
  shape.radius = radius;
  shapes.push_back(std::move(shape));
}

void OverlayScene::AddButton(const eng::Rect& rect, glm::vec4 face, float radius,
                             const std::string& label, int textPixels, glm::vec4 textColor,
                             OverlayAction action) {
  // The face goes in before the label, or it would cover it.
  AddRect(rect, face, radius);
  AddText(rect, label, textPixels, textColor, true);
  buttons.push_back({rect, action, label});
}

void OverlayScene::AddText(const eng::Rect& rect, const std::string& text, int pixels,
                           glm::vec4 color, bool bold, TextAlign align) {
  // A shape with empty text counts as a rectangle, so an empty label would be painted as a filled
  // box.
  if (text.empty()) return;
  OverlayShape shape;
  shape.rect = rect;
  shape.color = color;
  shape.text = text;
  shape.textPixels = pixels;
  shape.bold = bold;
  shape.align = align;
  shapes.push_back(std::move(shape));
}

const OverlayButton* OverlayScene::ButtonAt(glm::vec2 p) const {
  // Searched from the back, so the button added last wins where two overlap.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (it->rect.Contains(p.x, p.y)) return &*it;
  return nullptr;
}

bool OverlayScene::Takes(glm::vec2 p) const {
  if (modal || ButtonAt(p)) return true;
  return std::any_of(blocking.begin(), blocking.end(),
                     [&](const eng::Rect& r) { return r.Contains(p.x, p.y); });
}

const OverlayShape* OverlayScene::FindText(const std::string& text) const {
  for (const OverlayShape& s : shapes)
    if (!s.text.empty() && s.text == text) return &s;
  return nullptr;
}

float OverlayUnit(int width, int height) {
  // The tighter side decides, so the layout fits both ways: 1920 × 1080 gives min(1.78, 0.5625) =
  // 0.5625. Sizes below one pixel count as 1, and the result never drops under 0.05.
  const float u = std::min(static_cast<float>(std::max(width, 1)) / 1080.0f,
                           static_cast<float>(std::max(height, 1)) / 1920.0f);
  return std::max(u, 0.05f);
}

}  // namespace platform::sdl
