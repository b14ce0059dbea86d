// GamePlayState: playing. Entering opens the battlefield to input (camera drag, rocket drag,
// moves, pad drops) and shows the game interface; leaving closes both again. It is the initial
// state of the machine, and on the first frame it is left before it was ever entered, so its
// exit also runs once then (flags cleared, interface hidden).
#pragma once

#include "game/flow/game_state.h"

namespace game {

class GamePlayState : public GameState {
 public:
  static constexpr const char* kName = "GamePlayState";
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

}  // namespace game
