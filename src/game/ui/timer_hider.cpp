#include "game/ui/timer_hider.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace game {

void TimerHider::Awake() {
  canvasGroup = GetComponent<eng::CanvasGroup>();
  graphic = GetComponent<eng::Graphic>();
}

void TimerHider::OnEnable() {
  SetAlpha(1.0f);
  timer = time;
}

void TimerHider::Update() {
  timer -= engine().time().deltaTime;
  // A zero or negative duration would divide to infinity or NaN; it simply has no fade.
  SetAlpha(time > 0.0f ? std::clamp(timer / time, 0.0f, 1.0f) : 0.0f);
  if (timer <= 0.0f) gameObject()->SetActive(false);
}

void TimerHider::SetAlpha(float alpha) {
  if (canvasGroup) {
    canvasGroup->alpha = alpha;
  } else if (graphic) {
    tmpColor = graphic->color;
    tmpColor.a = alpha;
    graphic->color = tmpColor;
  }
}

}  // namespace game
