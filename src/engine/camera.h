// Camera: the perspective view of the scene, and conversions between world, viewport and screen.
//
// A Camera looks along its Transform's +Z (forward()) with +Y up, the left-handed game-engine
// convention (Transform::LookAt points +Z at its target). Its object's scale is ignored.
//
// Coordinates: viewport points run 0..1 from the bottom-left corner of the view; screen points are
// pixels of engine.screen, origin bottom-left. In both, z is the distance in world units along
// the camera's forward axis (negative for points behind the camera, whose x and y are then
// mirrored, as the projection gives them). Aspect is engine.screen.width / height.
//
// ViewMatrix and ProjectionMatrix are for the renderer and follow OpenGL clip conventions: the
// view matrix maps to a right-handed eye space looking down -Z (it mirrors z, so triangle winding
// flips), and the projection maps the near..far range to -1..1. The conversions above agree with
// ProjectionMatrix() * ViewMatrix().
//
// Bad settings (a field of view outside 0..180, a non-positive near plane, an empty screen) are
// logged once per camera and replaced by the nearest usable value, so the maths stays finite.
#pragma once

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/physics.h"

namespace eng {

class Camera final : public Cloneable<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  int cullingMask = LayerMask::kEverything;
  float depth = 0.0f;  // cameras draw in increasing depth
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};

  // The first enabled camera on an active object named "Main Camera" or tagged "MainCamera",
  // else the first enabled camera on an active object, in creation order; null when there is none.
  static Camera* main(Engine& engine);

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

  // Ray from the near plane through the point, direction unit length, away from the camera.
  Ray ViewportPointToRay(glm::vec2 viewport) const;
  Ray ScreenPointToRay(glm::vec2 screen) const;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

 private:
  float SafeFov() const;
  float SafeNear() const;
  float TanHalfFov() const;
  mutable bool warned_ = false;  // one log line per camera for bad settings
};

}  // namespace eng
