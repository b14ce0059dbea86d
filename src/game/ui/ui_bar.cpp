/*
 * Draws an amount as text and as a fill, polling its public fields every frame so that owners can
 * simply write them. Update places the label, sets the fill and then lets RefreshLabel rebuild the
 * text only if something differs from the remembered m_shown.
 */
#include "game/ui/ui_bar.h"

#include "engine/game_object.h"
#include "game/core/double_extension.h"
#include "game/core/game_controller.h"

namespace game {

std::string UIBar::Compose(float amount) const {
  return prefix + DoubleExtension::ToShortenedString(amount) + suffix;
}

std::string UIBar::Compose(double amount) const {
  return prefix + DoubleExtension::ToShortenedString(amount) + suffix;
}

void UIBar::Update() {
  if (posBoosterOn && posBoosterOff && label) {
    GameController* gc = GameController::Instance();
    const bool boosted = gc && gc->DamageBoostEnabled();
    // The anchors are siblings of the label: their placement is the label's placement.
    eng::RectTransform* target = boosted ? posBoosterOn.get() : posBoosterOff.get();
    if (eng::RectTransform* rect = label->rectTransform()) {
      rect->anchoredPosition = target->anchoredPosition;
    }
    glm::vec3 p = label->transform()->localPosition();
    // Read after the anchor has been applied; x and y are written back unchanged and only z is
    // forced to 0.
    label->transform()->SetLocalPosition({p.x, p.y, 0.0f});
  }
  if (progressBar) progressBar->SetFillAmount(value / maxValue);
  if (label) RefreshLabel();
}

void UIBar::RefreshLabel() {
  const Shown& m = m_shown;
  // `valid` forces the first build even if all fields still equal their defaults. A NaN value
  // never equals itself, so it rebuilds the text every frame.
  if (m.valid && m.value == value && m.maxValue == maxValue && m.showMaxValue == showMaxValue &&
      m.prefix == prefix && m.suffix == suffix && label->text == m.text) {
    return;
  }
  // Compose is not used here because the maximum has to stand between the value and the suffix.
  if (showMaxValue) {
    label->text = prefix + DoubleExtension::ToShortenedString(value) + " / " +
                  DoubleExtension::ToShortenedString(maxValue) + suffix;
  } else {
    label->text = Compose(value);
  }
  m_shown = Shown{value, maxValue, showMaxValue, prefix, suffix, label->text, true};
}

// m_shown holds plain values and no references, so it needs no remapping.
void UIBar::RemapReferences(const eng::CloneMap& map) {
  map.Remap(progressBar);
  map.Remap(label);
  map.Remap(posBoosterOn);
  map.Remap(posBoosterOff);
}

}  // namespace game
