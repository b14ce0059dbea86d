// FollowObject: keeps a UI element over a 3D object on screen, easing after it.
//
// Every frame (nothing on the first frame): with no `target`, nothing happens (it may have been
// destroyed, like a castle at a change-over). Otherwise `newPos` is the main camera's screen
// point of the target; with a `topPosLimiter` its y is held at or below the limiter's height on
// screen; and the element moves from where it is towards (newPos, 0) by damp × frame time,
// clamped to 0..1, so a large damp or a long frame snaps onto the point and never overshoots.
//
// Positions are screen pixels: a RectTransform's pivot on screen for UI elements, the plain
// world position for objects without one. Without a main camera nothing moves (logged once).
#pragma once

#include <glm/glm.hpp>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

class FollowObject : public eng::Cloneable<FollowObject> {
 public:
  static constexpr const char* kName = "FollowObject";

  eng::Ref<eng::GameObject> target;  // the 3D object followed (scene-set)
  eng::Ref<eng::GameObject>
      topPosLimiter;       // a node whose screen height caps the element; may be absent
  float damp = 10.0f;      // per second (scene-set)
  glm::vec2 newPos{0.0f};  // screen position aimed at this frame

  // The factor of one frame's move: damp × dt within 0..1.
  static float StepFactor(float damp, float dt);

  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override {
    map.Remap(target);
    map.Remap(topPosLimiter);
  }

 private:
  eng::Ref<eng::Camera> m_cam;
  bool m_reported = false;
};

}  // namespace game
