// The automation driver's "store" command: steers the simulated in-app purchase service the way
// the player's store sheet and the store's own servers would — end the pending purchase with an
// outcome, make initialisation fail, deliver a purchase from outside the game — and reads its
// state. docs/automation.md describes the actions and the answer.
//
// Promises: a wrong action, product, outcome or reason answers ok:false with a message and
// changes nothing. Notifications reach the game on the next frame, never inside the command.
#pragma once

#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace app {

// Handles {"cmd":"store","action":...}; every answer carries the store's state.
nlohmann::json StoreCommand(GameApp& game, const nlohmann::json& command);

}  // namespace app
