/*
 * Scales the fields of view by the ratio of the reference aspect to the camera's own. The factor
 * is multiplied into the current values, so a second Apply on the same cameras would scale them
 * again; Start calls it once.
 */
#include "game/battlefield/camera_fov_fixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/camera_rig.h"
#include "engine/camera_rig_brain.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {

void FOVFixer::Apply(eng::Camera* camera, eng::VirtualCamera* virtualCamera) {
  if (!camera) {
    eng::Log::Warning(GameCameraLog::NoMainCamera, "FOV FIXER: no main camera to correct");
    return;
  }
  const float aspect = camera->aspect();
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
    eng::Log::Error(GameCameraLog::UnusableAspect,
                    "FOV FIXER: the camera's aspect " + std::to_string(aspect) +
                        " is unusable; the fields of view stay as they are");
    return;
  }
  // An aspect of 0.45 gives r = 1.25, and a lens of 60 becomes 75; at 0.5625 r is 1 and the same
  // lens is raised to 70.
  const float r = kReferenceAspect / aspect;
  camera->fieldOfView *= r;
  if (virtualCamera)
    virtualCamera->fieldOfView = std::max(virtualCamera->fieldOfView * r, kMinLens);
}

void FOVFixer::Start() {
  eng::Camera* camera = GetComponent<eng::Camera>();
  if (!camera) camera = eng::Camera::main(engine());
  eng::VirtualCamera* live = nullptr;
  if (const auto* rig = engine().FindSys<eng::CameraRig>()) live = rig->Active();
  Apply(camera, live);
}

}  // namespace game
