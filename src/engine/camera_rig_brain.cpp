/*
 * Moves the owning object to the rig's live virtual camera late in the frame, after Update and the
 * tween tick have settled what that camera looks at. LateUpdate picks the camera, computes its
 * pose, mixes in the stored pose while a blend runs, and adds the nudge last. The clean pose and
 * the applied offset are kept apart, so a later blend or a lost camera can start from the unshaken
 * view.
 */
#include "engine/camera_rig_brain.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/log_ids.h"
#include "engine/transform.h"

namespace eng {

namespace {

// Two unrelated frequencies, so the shake wanders rather than swinging on one line.
constexpr float kNudgeHzAcross = 19.0f;
constexpr float kNudgeHzUp = 23.0f;

CameraState Blend(const CameraState& a, const CameraState& b, float k) {
  CameraState out;
  out.position = a.position + (b.position - a.position) * k;
  // Equal rotations skip the slerp, so they come out bit for bit unchanged.
  out.rotation = a.rotation == b.rotation ? b.rotation : glm::slerp(a.rotation, b.rotation, k);
  out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * k;
  return out;
}

}  // namespace

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
  const CameraRig* rig = engine().FindSys<CameraRig>();
  return rig ? rig->Active() : nullptr;
}

void CameraBrain::Nudge(float strength) {
  if (!std::isfinite(strength)) {
    Log::Warning(CameraLog::NudgeNotFinite,
                 "CAMERA BRAIN: a nudge of non-finite strength was ignored");
    return;
  }
  if (strength <= 0.0f) return;
  const float left = nudgeElapsed_ < kNudgeDuration
                         ? 1.0f - static_cast<float>(nudgeElapsed_) / kNudgeDuration
                         : 0.0f;
  // What is left of the running shake competes with the new strength. A nudge of 1.0 that has run
  // 0.125 s has left = 0.5 and counts as 0.25, so a new 0.1 restarts the wave at 0.25.
  nudgeStrength_ = std::max(strength, nudgeStrength_ * left * left);
  nudgeElapsed_ = 0.0;
}

glm::vec3 CameraBrain::NudgeOffset(float dt, const glm::quat& rotation) {
  if (nudgeStrength_ <= 0.0f) return glm::vec3(0.0f);
  nudgeElapsed_ += dt;
  if (nudgeElapsed_ >= kNudgeDuration - kTimeEps) {
    nudgeStrength_ = 0.0f;
    return glm::vec3(0.0f);
  }
  const float elapsed = static_cast<float>(nudgeElapsed_);
  const float fall = 1.0f - elapsed / kNudgeDuration;
  const float amplitude = nudgeStrength_ * fall * fall;
  const float turn = glm::two_pi<float>() * elapsed;
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  return amplitude * (right * std::sin(turn * kNudgeHzAcross) + up * std::cos(turn * kNudgeHzUp));
}

void CameraBrain::LateUpdate() {
  const float dt = engine().time().deltaTime;
  VirtualCamera* next = ActiveVirtualCamera();
  Transform* t = transform();
  if (!next) {
    // The last frame left the nudge in the position; taking it out once and zeroing it keeps later
    // frames without a camera from subtracting again.
    if (appliedOffset_ != glm::vec3(0.0f)) t->SetPosition(t->position() - appliedOffset_);
    appliedOffset_ = glm::vec3(0.0f);
    live_.reset();
    following_ = false;
    blending_ = false;
    return;
  }
  if (next != live_.get()) {
    blending_ = following_ && blendTime > 0.0f;
    if (blending_) {
      // Starts from the pose without the nudge, so a shake is not frozen into the blend.
      from_ = output_;
      blendElapsed_ = 0.0;
    }
    live_ = next;
  }
  Camera* cam = GetComponent<Camera>();
  const CameraState target = next->UpdateState(dt, cam ? cam->aspect() : 1.0f);
  CameraState out = target;
  if (blending_) {
    blendElapsed_ += dt;
    // On the last step `out` stays the target itself, so the blend ends exactly on it.
    if (blendElapsed_ >= blendTime - kTimeEps) {
      blending_ = false;
    } else {
      out =
          Blend(from_, target, Evaluate(blendEase, static_cast<float>(blendElapsed_ / blendTime)));
    }
  }
  output_ = out;
  following_ = true;
  appliedOffset_ = NudgeOffset(dt, out.rotation);
  t->SetPosition(out.position + appliedOffset_);
  t->SetRotation(out.rotation);
  if (cam) cam->fieldOfView = out.fieldOfView;
}

}  // namespace eng
