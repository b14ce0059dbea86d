/*
 * Gives screen states typed access to the GameController whose machine runs them.
 */
#include "game/flow/game_state.h"

#include "game/core/game_controller.h"

namespace game {

GameController* GameState::gc() const {
  return machineAs<GameController>();
}

}  // namespace game
