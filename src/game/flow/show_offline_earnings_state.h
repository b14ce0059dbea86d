// ShowOfflineEarningsState: the offer of what the launch pads earned while the game was away.
//
// Entering computes the reward from the seconds since the last save (at most `maxSeconds`,
// eight hours) and the base damage per second, at an eighth of the rate of play. With more than
// a minute away and a pad firing it opens the offline earnings window, records the time paid
// for (GameController::SettleTimeAway) and saves, so the same time is never paid twice, even
// when the device clock is set forward and back again; otherwise it goes straight to play. The
// time away counts from the later of the last save and the end of the time already paid; a
// clock that was set back before both gives a negative time away, which pays nothing. Leaving
// the screen with the offer still open (the flow left it before the player collected) pays the
// plain reward.
#pragma once

#include "game/flow/game_state.h"

namespace game {

class ShowOfflineEarningsState : public GameState {
 public:
  static constexpr const char* kName = "ShowOfflineEarningsState";
  static constexpr int maxSeconds = 28800;
  // Seconds away that pay nothing yet, and the share of the play rate that is paid.
  static constexpr int kMinSeconds = 60;
  static constexpr float kRate = 0.125f;

  // The reward for `seconds` away at base damage per second `baseDps`; 0 when nothing is due.
  static float Reward(int seconds, float baseDps);

  void Enter() override;
  void Exit() override;
};

}  // namespace game
