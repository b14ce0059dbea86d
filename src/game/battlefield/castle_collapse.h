// CastleCollapse: the castle's last phase falls into its base when the castle is brought down.
//
// Play(phase) sinks the phase's object straight down by most of its drawn height over
// `duration` seconds, slowly at first and then faster, leaning back a little as it goes, so the
// player sees the castle fall while the shake and the explosion play. The level-complete window,
// which opens in the same moment, draws nothing until the fall is almost over (its opening holds).
// It only moves what is drawn: hit points, phases, events and the change-over are the castle's
// and the castle manager's as before, and the object is thrown away with its scene.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace game {

class CastleCollapse : public eng::Cloneable<CastleCollapse> {
 public:
  static constexpr float kSeconds = 0.9f;
  static constexpr float kSinkShare = 0.9f;    // of the phase's drawn height
  static constexpr float kLeanDegrees = 7.0f;  // backwards, away from the board

  float duration = kSeconds;

  void Play(eng::Transform* phase);
  bool falling() const { return falling_; }
  // How far the fall has come, 0 to 1.
  float Progress() const;

  void Update() override;

 private:
  void Apply();

  eng::Ref<eng::GameObject> phase_;
  glm::vec3 start_{0.0f};
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float depth_ = 0.0f;  // in the phase's parent's units
  float elapsed_ = 0.0f;
  bool falling_ = false;
};

}  // namespace game
