/*
 * Projects a followed object to the screen each frame, caps the height, and eases this element
 * towards the result. Elements with a rect are read and written in screen pixels, others through
 * their world position, so both ends of the blend use the same space.
 */
#include "game/battlefield/follow_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_rect.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {

namespace {

// A node's height as the follower sees it: on screen for UI, in the world otherwise.
glm::vec3 ScreenSpacePosition(const eng::GameObject& object) {
  if (const eng::RectTransform* rect = object.GetComponent<eng::RectTransform>()) {
    const glm::vec2 p = rect->ScreenPosition();
    return {p.x, p.y, 0.0f};
  }
  return object.transform().position();
}

}  // namespace

float FollowObject::StepFactor(float damp, float dt) {
  const float f = damp * dt;
  // A damp of 10 gives 0.16 for a 0.016 s frame; a 0.2 s frame gives 2, held at 1.
  return f > 0.0f ? std::min(f, 1.0f) : 0.0f;  // NaN lands on 0 too: the element stays put
}

void FollowObject::Update() {
  if (!target) return;
  // Looked up again whenever the cached reference is empty.
  if (!m_cam) m_cam = eng::Camera::main(engine());
  if (!m_cam) {
    if (!m_reported)
      eng::Log::Error(EffectsLog::FollowWithoutCamera,
                      "FOLLOW OBJECT: no main camera; '" + gameObject()->name + "' stays");
    m_reported = true;
    return;
  }
  const glm::vec3 screen = m_cam->WorldToScreenPoint(target->transform().position());
  newPos = glm::vec2(screen.x, screen.y);
  // With the limiter at 900, a target at 1000 is aimed at 900, while one at 700 keeps its height.
  if (topPosLimiter) newPos.y = std::min(newPos.y, ScreenSpacePosition(*topPosLimiter).y);

  const glm::vec3 from = ScreenSpacePosition(*gameObject());
  const glm::vec3 to(newPos.x, newPos.y, 0.0f);
  const glm::vec3 next = glm::mix(from, to, StepFactor(damp, engine().time().deltaTime));
  if (eng::RectTransform* rect = GetComponent<eng::RectTransform>()) {
    rect->SetScreenPosition(glm::vec2(next.x, next.y));
  } else {
    transform()->SetPosition(next);
  }
}

}  // namespace game
