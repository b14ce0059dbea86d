/*
 * Chooses which virtual camera is live and works out the pose it asks for. Enabling a component
 * registers it with the rig under a rising stamp, and Active() compares priority, then stamp, over
 * the entries still usable. UpdateState first lets the dolly move the object along its path and
 * then aims from the new position, so that order matters. The aim starts from the object's own
 * rotation and goes out in the CameraState without being written to the transform, so turns don't
 * pile up over frames.
 */
#include "engine/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/camera_rig_path.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace eng {

// ---- TrackedDolly ----

float TrackedDolly::MaxPosition() const {
  const CameraPath* p = path_.get();
  return p ? p->MaxPosition() : 0.0f;
}

float TrackedDolly::Clamped(float position) const {
  if (!std::isfinite(position)) return 0.0f;
  return std::clamp(position, 0.0f, MaxPosition());
}

glm::vec3 TrackedDolly::Advance(float dt) {
  const float goal = Clamped(pathPosition);
  // With damping, a dt that is zero, negative or non-finite takes no step; without damping the
  // jump happens whatever dt is. For damping 0.5, a start of 0 and a goal of 10, half a second
  // gives 10 − 10·e^(−1), about 6.32.
  if (damping > 0.0f && dt > 0.0f && std::isfinite(dt)) {
    // x(t) = goal + (x0 − goal)·e^(−t/τ): splitting t into frames gives the same x.
    const float next = goal + (current_ - goal) * std::exp(-dt / damping);
    // Close to the goal a float step can round back onto itself; that is arrival too.
    current_ = next == current_ ? goal : next;
  } else if (damping <= 0.0f) {
    current_ = goal;
  }
  // The second test rescues a position that has become non-finite, since the damped step above
  // would keep it so.
  if (std::abs(current_ - goal) < kSettle || !std::isfinite(current_)) current_ = goal;
  const CameraPath* p = path_.get();
  if (p) return p->EvaluatePosition(current_);
  return gameObject() ? transform()->position() : glm::vec3(0.0f);
}

void TrackedDolly::SnapToTarget() {
  current_ = Clamped(pathPosition);
}

void TrackedDolly::RemapReferences(const CloneMap& map) {
  map.Remap(path_);
}

// ---- VirtualCamera ----

Transform* VirtualCamera::LookAt() const {
  // The raw transform pointer is handed out only while the tracked object exists, so both fields
  // must name the same object; SetLookAt and RemapReferences change them together.
  return lookAt_ ? lookAtTransform_ : nullptr;
}

void VirtualCamera::SetLookAt(Transform* target) {
  lookAtTransform_ = target;
  lookAt_ = target ? target->gameObject() : nullptr;
}

TrackedDolly* VirtualCamera::Dolly() const {
  return GetComponent<TrackedDolly>();
}

namespace {

glm::vec3 Forward(const glm::quat& q) {
  return q * glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace

glm::quat VirtualCamera::AimRotation(const glm::vec3& position, const glm::vec3& target,
                                     float aspect) const {
  const glm::quat reference = gameObject() ? transform()->rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 toTarget = target - position;
  const float distance = glm::length(toTarget);
  if (!(distance > 1e-6f)) return reference;
  const glm::vec3 w = toTarget / distance;

  const float fov = std::clamp(std::isfinite(fieldOfView) ? fieldOfView : 60.0f, 1.0f, 179.0f);
  const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
  const float a = aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;

  // Where the target sits in the reference view, in -1..1 across each axis.
  const glm::vec3 local = glm::inverse(reference) * toTarget;
  if (local.z <= 1e-6f) return glm::quatLookAtLH(w, glm::vec3(0, 1, 0));
  const float u = local.x / (local.z * tanHalf * a);
  const float v = local.y / (local.z * tanHalf);
  const float hx = std::clamp(deadZone.x, 0.0f, 1.0f);
  const float hy = std::clamp(deadZone.y, 0.0f, 1.0f);
  const float uc = std::clamp(u, -hx, hx);
  const float vc = std::clamp(v, -hy, hy);
  // Inside the zone the clamps change nothing, so the rotation comes back exactly as it was, roll
  // included.
  if (uc == u && vc == v) return reference;

  // Solve yaw ψ (world Y) and pitch θ (local X) so that the camera-local direction of the zone
  // point L lands on the world direction w: the pitch fixes the height, the yaw the bearing.
  const glm::vec3 l = glm::normalize(glm::vec3(uc * tanHalf * a, vc * tanHalf, 1.0f));
  // Pitching by θ gives the zone direction a height of rho·cos(alpha + θ), which the later yaw
  // can't alter, so θ = ±acos(w.y / rho) − alpha. Clamping the cosine settles for the closest
  // height when no pitch can reach w.y.
  const float rho = std::sqrt(l.y * l.y + l.z * l.z);
  const float alpha = std::atan2(l.z, l.y);
  const float c = std::clamp(w.y / rho, -1.0f, 1.0f);
  const float refPitch = std::asin(std::clamp(-Forward(reference).y, -1.0f, 1.0f));
  const float t1 = std::acos(c) - alpha;
  const float t2 = -std::acos(c) - alpha;
  // Both signs give the same height; the one nearer the reference pitch keeps the camera from
  // tipping over backwards.
  const float theta = std::abs(t1 - refPitch) <= std::abs(t2 - refPitch) ? t1 : t2;
  const glm::vec3 lp(l.x, l.y * std::cos(theta) - l.z * std::sin(theta),
                     l.y * std::sin(theta) + l.z * std::cos(theta));
  // Example: identity reference, fov 90, aspect 1, zone 0.5, target at (1, 0, 1). Then u = 1 is
  // clamped to 0.5, θ is 0, and the yaw is 45° − 26.6° = 18.4°, which leaves the target at u =
  // 0.5.
  const float psi = std::atan2(w.x, w.z) - std::atan2(lp.x, lp.z);
  return glm::angleAxis(psi, glm::vec3(0, 1, 0)) * glm::angleAxis(theta, glm::vec3(1, 0, 0));
}

CameraState VirtualCamera::UpdateState(float dt, float aspect) {
  CameraState state;
  state.fieldOfView = fieldOfView;
  if (TrackedDolly* dolly = Dolly()) {
    const glm::vec3 p = dolly->Advance(dt);
    if (dolly->path()) transform()->SetPosition(p);
  }
  state.position = transform()->position();
  const Transform* target = LookAt();
  state.rotation =
      target ? AimRotation(state.position, target->position(), aspect) : transform()->rotation();
  return state;
}

void VirtualCamera::OnEnable() {
  engine().Sys<CameraRig>().Activate(this);
}

void VirtualCamera::OnDisable() {
  if (auto* rig = engine().FindSys<CameraRig>()) rig->Deactivate(this);
}

void VirtualCamera::OnDestroy() {
  if (auto* rig = engine().FindSys<CameraRig>()) rig->Deactivate(this);
}

void VirtualCamera::RemapReferences(const CloneMap& map) {
  map.Remap(lookAt_);
  map.Remap(lookAtTransform_);
}

// ---- CameraRig ----

void CameraRig::Activate(VirtualCamera* camera) {
  if (!camera) return;
  // Removing the old entry first keeps one entry per camera and moves a re-enabled one to the end
  // with the newest stamp, so it wins among equal priorities. Dead references are swept out in the
  // same pass.
  cameras_.erase(
      std::remove_if(cameras_.begin(), cameras_.end(),
                     [camera](const Ref<VirtualCamera>& r) { return !r || r.get() == camera; }),
      cameras_.end());
  camera->stamp_ = nextStamp_++;
  cameras_.emplace_back(camera);
}

void CameraRig::Deactivate(VirtualCamera* camera) {
  if (!camera) return;
  camera->stamp_ = 0;
  cameras_.erase(
      std::remove_if(cameras_.begin(), cameras_.end(),
                     [camera](const Ref<VirtualCamera>& r) { return !r || r.get() == camera; }),
      cameras_.end());
}

std::vector<VirtualCamera*> CameraRig::Enabled() const {
  std::vector<VirtualCamera*> out;
  for (const Ref<VirtualCamera>& r : cameras_)
    if (VirtualCamera* c = r.get(); c && c->isActiveAndEnabled() && c->stamp_ != 0)
      out.push_back(c);
  return out;
}

VirtualCamera* CameraRig::Active() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : Enabled())
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->stamp_ > best->stamp_))
      best = c;
  return best;
}

}  // namespace eng
