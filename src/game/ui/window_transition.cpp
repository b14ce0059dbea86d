/*
 * Fades a window in after a hold, fades it while its closing animation runs, and plays a shrinking
 * ghost shape once its container is off. LateUpdate drives all of this by comparing the
 * container's state with the previous frame. The ghost copies the panel's layout, since the window
 * itself is no longer drawn.
 */
#include "game/ui/window_transition.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace game {

namespace {
constexpr const char* kOpen = "open";

float EaseOut(float p) {
  // Fast at first, slow at the end: p = 0.5 gives 1 - 0.125 = 0.875.
  const float u = 1.0f - p;
  return 1.0f - u * u * u;
}
}  // namespace

float WindowTransition::OpenProgress() const {
  if (!opening_) return 1.0f;
  // With no opening time the window jumps from hidden to whole when the hold ends, which also
  // avoids dividing by zero.
  if (!(openSeconds > 0.0f)) return openElapsed_ >= holdSeconds ? 1.0f : 0.0f;
  return std::clamp((openElapsed_ - holdSeconds) / openSeconds, 0.0f, 1.0f);
}

float WindowTransition::DrawnAlpha() const {
  float fade = 1.0f;
  // The fade counts only after "open" has been seen true, so a window whose animator has not
  // opened yet is not taken for a closing one.
  if (sawOpen_ && animator && !animator->GetBool(kOpen) && closingAnimationSeconds > 0.0f)
    fade = 1.0f - std::clamp(fadeElapsed_ / closingAnimationSeconds, 0.0f, 1.0f);
  return OpenProgress() * fade;
}

void WindowTransition::Start() {
  // A window already up when the game starts needs no opening.
  wasShown_ = container && container->activeSelf();
}

void WindowTransition::LateUpdate() {
  const bool shown = container && container->activeSelf();
  const float dt = engine().time().deltaTime;
  if (shown && !wasShown_) {
    EndGhost();
    opening_ = true;
    openElapsed_ = 0.0f;
    sawOpen_ = false;
  } else if (shown && opening_) {
    openElapsed_ += dt;
  }
  // Worked out before sawOpen_ is updated below, so the frame that first sees "open" is not a
  // fading one.
  const bool fading = shown && animator && sawOpen_ && !animator->GetBool(kOpen);
  if (shown && animator && animator->GetBool(kOpen)) {
    sawOpen_ = true;
    fadeElapsed_ = 0.0f;
  } else if (fading) {
    fadeElapsed_ += dt;
  }
  if (!shown && wasShown_) {
    StartGhost();
  } else if (closing_) {
    closeElapsed_ += dt;
  }
  wasShown_ = shown;

  if (opening_) {
    if (!shown || openElapsed_ >= holdSeconds + openSeconds) opening_ = false;
    ApplyOpen();  // once more after the end: the window is left whole
  } else if (fading) {
    ApplyOpen();
  }
  if (closing_) ApplyGhost();
}

void WindowTransition::ApplyOpen() {
  const float p = wasShown_ ? DrawnAlpha() : 1.0f;
  if (dim) dim->alpha = p;
  if (panel) panel->alpha = p;
}

void WindowTransition::StartGhost() {
  if (!ghost || !ghostPanel || !panel) return;
  auto* from = panel->GetComponent<eng::RectTransform>();
  if (!from) return;
  // The window may close part way through its opening: the shape leaves from what was drawn.
  ghostAlpha_ = DrawnAlpha();
  // Alpha and scale are read before the flags are cleared. With them cleared, DrawnAlpha gives 1
  // and ApplyOpen leaves the hidden window whole for its next showing.
  ghostScale_ = panel->transform()->localScale().x;
  opening_ = false;
  sawOpen_ = false;
  ApplyOpen();
  // A shape that was invisible needs no ghost, and a positive closeSeconds keeps the division in
  // ApplyGhost valid.
  if (!(ghostAlpha_ > 0.0f) || !(closeSeconds > 0.0f)) return;
  ghostPanel->anchorMin = from->anchorMin;
  ghostPanel->anchorMax = from->anchorMax;
  ghostPanel->pivot = from->pivot;
  ghostPanel->sizeDelta = from->sizeDelta;
  ghostPanel->anchoredPosition = from->anchoredPosition;
  // The dim may reach over the header band or stop below it (HeaderBandCover).
  if (ghostDim && dim) {
    if (const auto* dimRect = dim->GetComponent<eng::RectTransform>()) {
      ghostDim->SetOffsetMin(dimRect->offsetMin());
      ghostDim->SetOffsetMax(dimRect->offsetMax());
    }
  }
  closing_ = true;
  closeElapsed_ = 0.0f;
  ghost->SetActive(true);
  ApplyGhost();
}

void WindowTransition::ApplyGhost() {
  const float q = std::clamp(closeElapsed_ / closeSeconds, 0.0f, 1.0f);
  if (ghostGroup) ghostGroup->alpha = ghostAlpha_ * (1.0f - q);
  // Shrinks from ghostScale_ to ghostScale_ * kCloseScale. At q = 0.5 the alpha has halved, but
  // 87.5% of the shrinking is done.
  const float s = ghostScale_ * (1.0f - (1.0f - kCloseScale) * EaseOut(q));
  if (ghostPanel) ghostPanel->transform()->SetLocalScale(glm::vec3(s, s, 1.0f));
  if (q >= 1.0f) EndGhost();
}

void WindowTransition::EndGhost() {
  closing_ = false;
  if (ghost && ghost->activeSelf()) ghost->SetActive(false);
}

}  // namespace game
