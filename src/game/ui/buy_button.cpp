/*
 * Moves a battlefield button down on press and back up on release, then runs the derived class's
 * Act.
 */
#include "game/ui/buy_button.h"

#include "engine/engine.h"
#include "engine/transform.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/game_controller.h"

namespace game {

void PushButton3D::Start() {
  startPos = transform()->position();
}

void PushButton3D::MoveTo(float worldY) {
  auto& tweens = engine().Sys<eng::Tweens>();
  // The running tween is killed first, so a quick tap never leaves two tweens pulling at the
  // height. Targets are derived from startPos, so repeated presses do not drift.
  tweens.Kill(tween);
  tween = tweens.MoveY(transform(), worldY, kPressSeconds);
}

void PushButton3D::OnPointerDown(const eng::PointerEventData&) {
  if (!enabled()) return;
  MoveTo(startPos.y - kPressDepth);
}

void PushButton3D::OnPointerUp(const eng::PointerEventData&) {
  if (!enabled()) return;
  MoveTo(startPos.y);
  Act();
}

void BuyButton::Act() {
  GameController* gc = GameController::Instance();
  RocketManager* rm = gc ? gc->GetRocketManager() : nullptr;
  if (rm) rm->NewDefaultRocket();
}

}  // namespace game
