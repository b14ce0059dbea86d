// Camera rig: virtual cameras that say where the view should be, and the registry that knows
// which one is live. The CameraBrain (camera_rig_brain.h) on the real camera follows it.
//
//   VirtualCamera — a component on its own object. Its pose is its object's position, or the
//     point of its TrackedDolly on the dolly's path; its rotation is its object's own rotation,
//     turned as little as needed to keep the look-at target inside `deadZone` (a zero zone is a
//     plain look-at). Its lens is `fieldOfView` (vertical degrees).
//   TrackedDolly — optional, on the same object as the VirtualCamera: runs the camera along a
//     CameraPath. `pathPosition` is where it is asked to be (clamped to 0..MaxPosition()); the
//     camera gets there with exponential `damping` (a time constant in seconds; 0 is instant).
//     The damping is frame-rate independent: the same seconds in any frame split give the same
//     place, and it settles exactly on the asked position once within kSettle.
//
// Which camera is live: of the enabled virtual cameras on active objects, the one with the
// highest `priority`; among equal priorities the one activated (enabled on an active object)
// most recently. Deactivating the live camera's object hands the view to the next in that order.
//
// Aim: with the target outside the zone, the camera turns (yaw about world up, then pitch; no
// roll) so the target sits on the zone's edge nearest to where it was. A target behind the camera
// is looked at straight. `deadZone` is the zone's width and height as fractions of the view,
// centred; the aim uses the aspect of the camera that shows it (CameraState needs it).
//
// Main thread only. References to targets and paths read as absent once their objects are gone.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/camera_rig_path.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace eng {

class GameObject;
class Transform;
class VirtualCamera;

// A pose for the real camera: world position and rotation, vertical field of view.
struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

class TrackedDolly final : public Cloneable<TrackedDolly> {
 public:
  // Within this distance (world units along the path) the damped position lands on the asked
  // one; so does a step too small to change it.
  static constexpr float kSettle = 1e-3f;

  float pathPosition = 0.0f;  // asked position along the path, world distance from its start
  float damping = 0.0f;       // seconds; 0 follows at once

  CameraPath* path() const { return path_.get(); }
  void SetPath(CameraPath* path) { path_ = path; }
  // The path's maximum position (its length); 0 without a path.
  float MaxPosition() const;
  // Where the camera is along the path now (damped).
  float CurrentPosition() const { return current_; }
  // Moves the damped position `dt` seconds towards pathPosition; returns its world point.
  glm::vec3 Advance(float dt);
  // Jumps to pathPosition at once.
  void SnapToTarget();

  void RemapReferences(const CloneMap& map) override;

 private:
  float Clamped(float position) const;
  Ref<CameraPath> path_;
  float current_ = 0.0f;
};

class VirtualCamera final : public Cloneable<VirtualCamera> {
 public:
  int priority = 10;
  float fieldOfView = 60.0f;  // the lens, vertical degrees
  glm::vec2 deadZone{0.0f};   // width, height as fractions of the view (0..1)

  // The look-at target; null when there is none or it was destroyed.
  Transform* LookAt() const;
  void SetLookAt(Transform* target);
  // The dolly on this camera's object, or null.
  TrackedDolly* Dolly() const;

  // Runs the dolly `dt` seconds (moving this object) and gives the pose for a camera of `aspect`.
  CameraState UpdateState(float dt, float aspect);
  // The rotation that keeps `target` in the zone, seen from `position` (no dolly, no state).
  glm::quat AimRotation(const glm::vec3& position, const glm::vec3& target, float aspect) const;

  // Activation order, for the registry; 0 while not live-able.
  std::uint64_t activationStamp() const { return stamp_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  friend class CameraRig;
  Ref<GameObject> lookAt_;
  Transform* lookAtTransform_ = nullptr;
  std::uint64_t stamp_ = 0;
};

// The registry of virtual cameras of one engine (Engine::Sys<CameraRig>()).
class CameraRig final : public System {
 public:
  explicit CameraRig(Engine& engine) : System(engine) {}

  // The live virtual camera (see the top of this file), or null.
  VirtualCamera* Active() const;
  // Every registered camera that is enabled on an active object, in registration order.
  std::vector<VirtualCamera*> Enabled() const;

  void Activate(VirtualCamera* camera);
  void Deactivate(VirtualCamera* camera);

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  std::uint64_t nextStamp_ = 1;
};

}  // namespace eng
