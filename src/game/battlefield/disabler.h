// Disabler: switches its own object off `time` seconds after the object was switched on.
//
// It is how effect objects free themselves for their pools (damage numbers, laser beams): every
// time the object becomes active `timer` starts again from `time`, each frame takes the frame
// time off it, and on the frame it reaches 0 the object is deactivated. The count is time-exact:
// frames that sum to `time` end it on the frame that completes the sum, however the float sums
// round (within 1e-5 s, as the tweens do). A `time` of 0 or less switches off on the first frame.
#pragma once

#include "engine/component.h"

namespace game {

class Disabler : public eng::Cloneable<Disabler> {
 public:
  static constexpr const char* kName = "Disabler";

  float time = 1.0f;   // seconds the object stays on (scene-set)
  float timer = 0.0f;  // seconds left

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
