/*
 * Keeps a button's tint and press count in step with its state: each press, release and disable
 * ends in RefreshTint, while the epoch lets UiSystem recognise presses that outlived a disable.
 */
#include "engine/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_system.h"

namespace eng {

// ---------------------------------------------------------------- Image

void Image::SetFillAmount(float amount) {
  // NaN is tested first because std::clamp would pass it through.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- Button

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::RefreshTint() {
  Image* g = targetGraphic.get();
  // When the target changes, the former image goes back to white, or it would keep its last tint.
  if (Image* old = lastTinted_.value.get(); old && old != g) old->SetTint(glm::vec4(1.0f));
  lastTinted_.value = g;
  if (!g) return;
  g->SetTint(!IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor);
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Button::Start() {
  // Code that adds the Button before its Image still gets the default target.
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Button::OnEnable() {
  engine().Sys<UiSystem>().Register(this);
}

void Button::OnDisable() {
  if (auto* ui = engine().FindSys<UiSystem>()) ui->Unregister(this);
  pressCount_.value = 0;
  // A press taken at epoch 3 no longer matches 4, so its release neither clicks nor lowers the
  // count.
  ++pressEpoch_.value;
  RefreshTint();
}

void Button::AddPress() {
  ++pressCount_.value;
  RefreshTint();
}

void Button::RemovePress() {
  if (pressCount_.value > 0) --pressCount_.value;
  RefreshTint();
}

}  // namespace eng
