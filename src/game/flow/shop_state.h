// ShopState: the rocket shop is open. Leaving it shows an interstitial advert unless the
// tutorial is running or the shop cleared its show-ads-on-exit flag (a buy turned into the
// upgrade offer, which must not be interrupted by an advert).
#pragma once

#include "game/flow/game_state.h"

namespace game {

class ShopState : public GameState {
 public:
  static constexpr const char* kName = "ShopState";
  static constexpr const char* kPlacement = "shop";
  void Enter() override;
  void Exit() override;
};

}  // namespace game
