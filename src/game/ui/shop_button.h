// ShopButton: the 3D push button of the battlefield that opens the rocket shop (see BuyButton
// for the shared press motion).
#pragma once

#include "game/ui/buy_button.h"

namespace game {

class ShopButton : public eng::Cloneable<ShopButton, PushButton3D> {
 public:
  static constexpr const char* kName = "ShopButton";

 protected:
  void Act() override;
};

}  // namespace game
