/*
 * Keeps an on/off value and copies the matching sprite name to a cached image; without an image
 * only the value changes.
 */
#include "game/ui/ui_toggle_button.h"

#include "engine/game_object.h"

namespace game {

eng::Image* UIToggleButton::image() {
  if (!m_imgMain) m_imgMain = gameObject()->GetComponent<eng::Image>();
  return m_imgMain.get();
}

void UIToggleButton::SetValue(bool v) {
  m_value = v;
  Refresh();
}

void UIToggleButton::Refresh() {
  if (eng::Image* img = image()) img->sprite = m_value ? spriteOn : spriteOff;
}

}  // namespace game
