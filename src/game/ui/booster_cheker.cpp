/*
 * Copies the controller's damage-boost state onto both graphics; without a controller they are
 * hidden.
 */
#include "game/ui/booster_cheker.h"

#include "game/core/game_controller.h"

namespace game {

void BoosterCheker::Update() {
  GameController* gc = GameController::Instance();
  const bool on = gc && gc->DamageBoostEnabled();
  if (icon) icon->SetEnabled(on);
  if (label) label->SetEnabled(on);
}

}  // namespace game
