// GameState: the base of the game's screen states — an eng::State that knows its controller.
//
// Every screen state of the game belongs to the GameController's machine; `gc()` is that
// controller (null only for a state registered on some other machine, which the game never
// does). States override Enter, Execute and Exit only.
#pragma once

#include "engine/state_machine.h"

namespace game {

class GameController;

class GameState : public eng::State {
 protected:
  GameController* gc() const;
};

}  // namespace game
