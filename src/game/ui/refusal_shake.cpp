/*
 * Turns a refusal event into a countdown that Update spends frame by frame, placing the rectangle
 * at its stored home plus a decaying sine.
 */
#include "game/ui/refusal_shake.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui_rect.h"

namespace game {
namespace {
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

float RefusalShake::OffsetAt(float elapsed) const {
  if (!(duration > 0.0f) || elapsed < 0.0f || elapsed >= duration) return 0.0f;
  const float t = elapsed / duration;
  // With the defaults, 0.025 s gives t = 0.0625, a quarter of a swing, so the offset is 22 *
  // 0.9375 = 20.6.
  return amplitude * (1.0f - t) * std::sin(kTwoPi * swings * t);
}

void RefusalShake::Awake() {
  EventManager::StartListening(GameEvent::NOT_ENOUGH_MONEY,
                               Listener(this, &RefusalShake::OnRefused));
}

void RefusalShake::OnRefused(const EventArgs*) {
  auto* rect = GetComponent<eng::RectTransform>();
  if (!rect) return;
  // During a shake the rectangle is off its place, and storing that position would make it drift.
  if (!shaking()) home_ = rect->anchoredPosition;
  timer_ = duration;
}

void RefusalShake::Update() {
  if (!shaking()) return;
  auto* rect = GetComponent<eng::RectTransform>();
  timer_ -= engine().time().deltaTime;
  if (!rect) return;
  if (timer_ <= 0.0f) {
    timer_ = 0.0f;
    rect->anchoredPosition = home_;
    return;
  }
  rect->anchoredPosition = home_ + glm::vec2(OffsetAt(duration - timer_), 0.0f);
}

}  // namespace game
