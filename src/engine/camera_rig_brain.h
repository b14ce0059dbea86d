// CameraBrain: puts the real camera where the live virtual camera says.
//
// Sits on the object of an eng::Camera. Every LateUpdate it asks the camera rig for the live
// virtual camera (camera_rig.h), runs that camera's dolly for the frame and copies its pose onto
// its own object and its lens onto the Camera's fieldOfView. When the live camera changes it
// blends from the pose it showed last to the new camera's (live) pose over `blendTime` seconds
// with `blendEase` — position linearly, rotation spherically, field of view linearly; a change
// in mid-blend starts a new blend from where the view is. The very first camera it meets, and
// every change while `blendTime` is 0, is a cut. With no virtual camera it leaves the camera
// alone (it only takes back a nudge it had applied).
//
// Nudge(strength): a short shake, `strength` world units at first, fading to nothing over
// kNudgeDuration, across the view (the camera's right and up), applied after following so it
// never builds up. A new nudge while one runs goes on with the stronger of the two. The shake is
// a fixed wave, not random, so it draws nothing from the engine's seeded random numbers.
//
// Everything runs on frame time, so a run with the same frames gives the same poses.
#pragma once

#include <glm/glm.hpp>

#include "engine/camera_rig.h"
#include "engine/ease.h"

namespace eng {

class CameraBrain final : public Cloneable<CameraBrain> {
 public:
  static constexpr float kNudgeDuration = 0.25f;
  // Frame times are summed in double and an end counts as reached within this, as tweens do, so
  // a 1 s blend in frames of 1/60 s ends on the 60th.
  static constexpr double kTimeEps = 1e-5;

  float blendTime = 1.0f;  // seconds
  Ease blendEase = Ease::InOutCubic;

  // The live virtual camera, the one the view follows or blends to; null when there is none.
  VirtualCamera* ActiveVirtualCamera() const;
  bool IsBlending() const { return blending_; }
  // The pose shown last, without the nudge.
  const CameraState& Output() const { return output_; }

  void Nudge(float strength);

  void LateUpdate() override;

 private:
  glm::vec3 NudgeOffset(float dt, const glm::quat& rotation);

  Ref<VirtualCamera> live_;
  bool following_ = false;  // a pose has been shown since the last time there was no camera
  bool blending_ = false;
  double blendElapsed_ = 0.0;
  CameraState from_;
  CameraState output_;
  float nudgeStrength_ = 0.0f;
  double nudgeElapsed_ = 0.0;
  glm::vec3 appliedOffset_{0.0f};
};

}  // namespace eng
