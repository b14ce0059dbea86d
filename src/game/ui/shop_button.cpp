/*
 * Asks the game controller for the shop; without a controller, does nothing.
 */
#include "game/ui/shop_button.h"

#include "game/core/game_controller.h"

namespace game {

void ShopButton::Act() {
  if (GameController* gc = GameController::Instance()) gc->GoToShop();
}

}  // namespace game
