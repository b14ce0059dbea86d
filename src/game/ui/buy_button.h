// BuyButton and ShopButton: the two push buttons that stand in the 3D battlefield.
//
// Both sink 0.1 world units over 0.1 s while pressed and rise back over 0.1 s when the press is
// released, then act: BuyButton buys the default rocket (rocket manager), ShopButton opens the
// rocket shop (game controller). The rest height is the world position at their first frame. A
// disabled button ignores presses and releases (pointer hooks reach disabled components).
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/tween.h"

namespace game {

// The press-and-release motion both 3D buttons share; the action is the derived class's.
class PushButton3D : public eng::Component {
 public:
  static constexpr float kPressDepth = 0.1f;
  static constexpr float kPressSeconds = 0.1f;

  glm::vec3 startPos{0.0f};  // world position at the first frame
  eng::TweenHandle tween;    // the running move tween, may be empty

  void Start() override;
  void OnPointerDown(const eng::PointerEventData& data) override;
  void OnPointerUp(const eng::PointerEventData& data) override;

 protected:
  virtual void Act() = 0;

 private:
  void MoveTo(float worldY);
};

class BuyButton : public eng::Cloneable<BuyButton, PushButton3D> {
 public:
  static constexpr const char* kName = "BuyButton";

 protected:
  void Act() override;
};

}  // namespace game
