/*
 * Turns a safe area in pixels into anchors, which are fractions of the screen, on a rectangle
 * looked up at first use.
 */
#include "game/ui/ui_notch_panel.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/ui/ui_log_ids.h"

namespace game {

eng::RectTransform* UINotchPanel::RectTransform() {
  if (!m_rectTransform) m_rectTransform = eng::RequireRect(gameObject());
  return m_rectTransform.get();
}

void UINotchPanel::ApplySafeArea(const eng::Rect& area) {
  const eng::Screen& screen = engine().screen;
  // Guards the divisions below; a zero or negative size leaves the anchors untouched.
  if (screen.width <= 0 || screen.height <= 0) {
    eng::Log::Error(SafeAreaLog::ScreenUnusable, "SAFE AREA: screen of " +
                                                     std::to_string(screen.width) + " x " +
                                                     std::to_string(screen.height) + " pixels; '" +
                                                     name() + "' keeps its anchors");
    return;
  }
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  // On a 1000 x 2000 screen, an area at (0, 100) of size 1000 x 1800 gives anchors (0, 0.05) to
  // (1, 0.95).
  RectTransform()->SetAnchors({area.x / w, area.y / h},
                              {(area.x + area.width) / w, (area.y + area.height) / h});
}

}  // namespace game
