/*
 * Polls the laser each frame and turns its timer into the ring's visibility, fill and screen
 * position, in that order, so a missing camera stops only the placing.
 */
#include "game/ui/laser_cooldown_dial.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui_rect.h"
#include "game/battlefield/laser_strike.h"
#include "game/core/game_controller.h"

namespace game {

LaserStrike* LaserCooldownDial::Laser() {
  if (!laser) {
    if (GameController* gc = GameController::Instance()) laser = gc->laserStrike;
  }
  return laser.get();
}

float LaserCooldownDial::Progress() {
  const LaserStrike* l = Laser();
  // Written as negated comparisons so that a NaN also counts as ready. With 3 of 12 seconds left
  // the share is 1 - 3/12 = 0.75.
  if (!l || !(l->cooldownTime > 0.0f) || !(l->cooldownTimer > 0.0f)) return 1.0f;
  return std::clamp(1.0f - l->cooldownTimer / l->cooldownTime, 0.0f, 1.0f);
}

void LaserCooldownDial::Update() {
  if (!dial) return;
  const LaserStrike* l = Laser();
  const bool cooling = l && l->cooldownTimer > 0.0f;
  if (dial->activeSelf() != cooling) dial->SetActive(cooling);
  if (!cooling) return;
  if (fill) fill->SetFillAmount(Progress());
  // Where it stands only changes what is drawn (the ring takes no pointer).
  eng::Camera* cam = eng::Camera::main(engine());
  if (!cam || !engine().app.drawsFrames) return;
  const glm::vec3 screen = cam->WorldToScreenPoint(l->hit.point);
  // A point behind the camera has no usable screen position, so the ring stays where it last
  // stood.
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || screen.z <= 0.0f) return;
  if (auto* rect = dial->GetComponent<eng::RectTransform>())
    rect->SetScreenPosition(glm::vec2(screen.x, screen.y));
}

}  // namespace game
