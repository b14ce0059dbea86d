// ShakePlatform: the board's platform bobs gently for as long as it exists.
//
// On its first frame it remembers its world height y and starts an endless sequence: rise to
// y + kRise over kHalfPeriod seconds (ease InOutSine) while its rotation shakes, then sink back
// to y over the same time with the same shake, and again from the start. The shake (strength
// 0.45 degrees, vibrato 1, randomness 5, no fade-out) always ends on the rotation it started
// from. The sequence dies with the object.
#pragma once

#include "engine/component.h"
#include "engine/tween.h"

namespace game {

class ShakePlatform : public eng::Cloneable<ShakePlatform> {
 public:
  static constexpr const char* kName = "ShakePlatform";
  static constexpr float kRise = 0.25f;
  static constexpr float kHalfPeriod = 3.0f;
  static constexpr float kShakeStrength = 0.45f;
  static constexpr int kShakeVibrato = 1;
  static constexpr float kShakeRandomness = 5.0f;

  void Start() override;

  eng::TweenHandle sequence() const { return m_sequence; }

 private:
  eng::TweenHandle m_sequence;
};

}  // namespace game
