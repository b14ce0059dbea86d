/*
 * Animates the fall by working out each frame's pose from the start pose that Play stores and the
 * time elapsed, so frame length does not change where the phase ends. Play turns updates on, and
 * the first Update after the end turns them off.
 */
#include "game/battlefield/castle_collapse.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/battlefield/model_bounds.h"

namespace game {

float CastleCollapse::Progress() const {
  if (!(duration > 0.0f)) return 1.0f;
  return std::clamp(elapsed_ / duration, 0.0f, 1.0f);
}

void CastleCollapse::Play(eng::Transform* phase) {
  if (!phase) return;
  phase_ = phase->gameObject();
  start_ = phase->localPosition();
  startRotation_ = phase->localRotation();
  depth_ = 0.0f;
  if (const std::optional<eng::Bounds> drawn = ModelWorldBounds(phase->gameObject())) {
    const eng::Transform* parent = phase->parent();
    const float unit = parent ? parent->lossyScale().y : 1.0f;
    // Converts world height to the parent's units: 10 units drawn under a parent scaled by 2 give
    // 0.9 × 10 / 2 = 4.5. With a scale of 0 or less the phase only leans.
    if (unit > 0.0f) depth_ = kSinkShare * (drawn->max.y - drawn->min.y) / unit;
  }
  elapsed_ = 0.0f;
  falling_ = true;
  SetWantsUpdate(true);
}

void CastleCollapse::Update() {
  if (!falling_) {
    SetWantsUpdate(false);
    return;
  }
  elapsed_ += engine().time().deltaTime;
  // Cleared before Apply, which still draws this last frame at progress 1.
  if (elapsed_ >= duration) falling_ = false;
  Apply();
}

void CastleCollapse::Apply() {
  if (!phase_) {
    falling_ = false;
    return;
  }
  const float p = Progress();
  // Halfway through the time, 0.5 × 0.5 = 0.25 of the depth and the lean is reached.
  const float fall = p * p;  // gathers speed as it goes
  eng::Transform& t = phase_->transform();
  t.SetLocalPosition(start_ - glm::vec3(0.0f, depth_ * fall, 0.0f));
  t.SetLocalRotation(startRotation_ *
                     glm::angleAxis(glm::radians(-kLeanDegrees * fall), glm::vec3(1, 0, 0)));
}

}  // namespace game
