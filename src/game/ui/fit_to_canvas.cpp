/*
 * Turns the canvas size and the panel's height into one uniform scale each frame, and writes it
 * only when it differs from the current one.
 */
#include "game/ui/fit_to_canvas.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"

namespace game {

float FitToCanvas::ScaleFor(glm::vec2 canvas, float panelHeight) const {
  float s = 1.0f;
  if (width > 0.0f && canvas.x > 0.0f) s = std::min(s, (canvas.x - 2.0f * margin) / width);
  if (panelHeight > 0.0f && canvas.y > 0.0f) {
    // Shrunk about its own centre until it clears both bands.
    const float centre = 0.5f * canvas.y + offset.y;
    // With the default bands and no offset, a 1660-high canvas gives up 690 and down 710; a panel
    // 1500 high then gets min(690/770, 710/750), about 0.896.
    const float up = canvas.y - top - centre;
    const float down = centre - bottom;
    s = std::min({s, up / (0.5f * panelHeight + overhang), down / (0.5f * panelHeight)});
  }
  // The 0.1 floor keeps the scale positive even when no room is left.
  return std::clamp(s, 0.1f, 1.0f);
}

void FitToCanvas::Update() {
  const eng::Transform* parent = transform()->parent();
  const eng::Canvas* canvas =
      parent ? parent->gameObject()->GetComponentInParent<eng::Canvas>() : nullptr;
  auto* rect = gameObject()->GetComponent<eng::RectTransform>();
  if (!canvas || !rect) return;
  const glm::vec2 size = canvas->canvasSize();
  const float s = ScaleFor(size, rect->rect().height);
  if (transform()->localScale().x != s) transform()->SetLocalScale(glm::vec3(s, s, 1.0f));
}

}  // namespace game
