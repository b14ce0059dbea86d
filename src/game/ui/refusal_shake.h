// RefusalShake: the buy button shakes its head when a purchase is refused for want of coins.
//
// It listens to NOT_ENOUGH_MONEY and then, for `duration` seconds, swings its rectangle sideways
// about where the layout put it: `amplitude` canvas units at first, dying away, `swings` times.
// A refusal during a shake starts it afresh. It changes nothing but where the button is drawn
// (and pressed) for that moment, and always leaves it back in its place.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "game/core/event_manager.h"

namespace game {

class RefusalShake : public eng::Cloneable<RefusalShake> {
 public:
  float amplitude = 22.0f;  // canvas units
  float duration = 0.4f;    // seconds
  float swings = 4.0f;      // full swings over the duration

  bool shaking() const { return timer_ > 0.0f; }
  // The sideways offset `elapsed` seconds into a shake.
  float OffsetAt(float elapsed) const;

  void Awake() override;
  void Update() override;

 private:
  void OnRefused(const EventArgs* args);

  float timer_ = 0.0f;
  glm::vec2 home_{0.0f};
};

}  // namespace game
