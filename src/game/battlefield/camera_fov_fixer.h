// FOVFixer: widens the view on screens narrower than 9:16, once, on its first frame.
//
// On the main camera's object. With r = 0.5625 / the camera's aspect (width / height), the
// camera's field of view is multiplied by r and the live virtual camera's lens becomes
// max(lens × r, kMinLens) degrees, so a 9:16 portrait screen keeps its views (the lens never
// below kMinLens) and taller screens see as much of the board's width. An unusable aspect is an
// error in the log and changes nothing. CameraFitter (camera_fitter.h) is its idle companion.
#pragma once

#include "engine/component.h"

namespace eng {
class Camera;
class VirtualCamera;
}  // namespace eng

namespace game {

class FOVFixer : public eng::Cloneable<FOVFixer> {
 public:
  static constexpr float kReferenceAspect = 0.5625f;  // 9:16
  static constexpr float kMinLens = 70.0f;

  void Start() override;
  // The correction itself, for the given camera and virtual camera (either may be null).
  static void Apply(eng::Camera* camera, eng::VirtualCamera* virtualCamera);
};

}  // namespace game
