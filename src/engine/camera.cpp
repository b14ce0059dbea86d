/*
 * Picks the camera to view through, converts points between world, viewport and screen, and builds
 * the renderer's matrices. World points are turned into camera space and divided by depth and by
 * the tangent of half the field of view; the way back multiplies by the same factors. Screen
 * conversions go through the viewport ones. The lens settings and the aspect are read through
 * helpers that replace unusable values, and these share one warning flag, so the first problem
 * logged silences the later ones of that camera.
 */
#include "engine/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

constexpr float kMinDepth = 1e-6f;  // keeps points in the camera's plane finite

bool IsUsable(const Camera* c) {
  return c->enabled() && c->gameObject()->activeInHierarchy();
}

}  // namespace

Camera* Camera::main(Engine& engine) {
  Camera* fallback = nullptr;
  // The loop cannot stop at the first usable camera, since a later one may carry the name or tag
  // that wins.
  for (Camera* c : engine.FindObjectsOfType<Camera>()) {
    if (!IsUsable(c)) continue;
    const GameObject* go = c->gameObject();
    if (go->name == "Main Camera" || go->tag == "MainCamera") return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

float Camera::aspect() const {
  const Screen& s = engine().screen;
  if (s.width <= 0 || s.height <= 0) {
    if (!warned_) {
      warned_ = true;
      Log::Error(CameraLog::ScreenHasNoSize, "CAMERA: the screen is " + std::to_string(s.width) +
                                                 " x " + std::to_string(s.height) + " pixels; '" +
                                                 name() + "' uses an aspect of 1");
    }
    return 1.0f;
  }
  return static_cast<float>(s.width) / static_cast<float>(s.height);
}

int Camera::pixelWidth() const {
  return engine().screen.width;
}
int Camera::pixelHeight() const {
  return engine().screen.height;
}

float Camera::SafeFov() const {
  if (fieldOfView > 0.0f && fieldOfView < 180.0f) return fieldOfView;
  // NaN fails both comparisons above and gets 60; -5 becomes 1 and 200 becomes 179.
  const float fixed = std::isnan(fieldOfView) ? 60.0f : (fieldOfView <= 0.0f ? 1.0f : 179.0f);
  if (!warned_) {
    warned_ = true;
    Log::Error(CameraLog::FieldOfViewOutOfRange,
               "CAMERA: field of view " + std::to_string(fieldOfView) + " of '" + name() +
                   "' is outside 0..180 degrees; using " + std::to_string(fixed));
  }
  return fixed;
}

float Camera::SafeNear() const {
  // NaN already fails the first test; the second is there for infinity.
  if (nearClip > 0.0f && std::isfinite(nearClip)) return nearClip;
  if (!warned_) {
    warned_ = true;
    Log::Error(CameraLog::NearClipNotPositive, "CAMERA: near clip " + std::to_string(nearClip) +
                                                   " of '" + name() +
                                                   "' is not positive; using 0.01");
  }
  return 0.01f;
}

float Camera::TanHalfFov() const {
  // Half the view's height at depth 1: 1 for a field of view of 90 degrees, about 0.577 for 60.
  // Multiplied by the aspect it gives half the width.
  return std::tan(glm::radians(SafeFov()) * 0.5f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const Transform& t = *transform();
  const glm::vec3 local = glm::inverse(glm::normalize(t.rotation())) * (world - t.position());
  // Only the divisor is kept away from zero, with its sign, so points behind the camera stay
  // mirrored; the depth returned is the true one. At 90 degrees and aspect 1, a local point (1, 0,
  // 2) gives (0.75, 0.5, 2).
  const float z = std::fabs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
  const float th = TanHalfFov();
  return {0.5f + 0.5f * local.x / (z * th * aspect()), 0.5f + 0.5f * local.y / (z * th), local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Transform& t = *transform();
  const float th = TanHalfFov();
  const float z = viewport.z;
  // Undoes WorldToViewportPoint: (0.75, 0.5, 2) returns to the local point (1, 0, 2) at 90 degrees
  // and aspect 1. At depth 0 every viewport point collapses onto the camera's position.
  const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * th * aspect() * z,
                        (viewport.y * 2.0f - 1.0f) * th * z, z};
  return t.position() + glm::normalize(t.rotation()) * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const Screen& s = engine().screen;
  // An empty screen divides by 1 instead of 0. On a screen 800 wide, x = 200 becomes 0.25.
  const float w = s.width > 0 ? static_cast<float>(s.width) : 1.0f;
  const float h = s.height > 0 ? static_cast<float>(s.height) : 1.0f;
  return {screen.x / w, screen.y / h, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const Screen& s = engine().screen;
  return {viewport.x * static_cast<float>(s.width), viewport.y * static_cast<float>(s.height),
          viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  // The depth in screen.z passes through unchanged, so the caller must supply a distance from the
  // camera along with the pixel.
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
  const Transform& t = *transform();
  const float th = TanHalfFov();
  // Direction to the point at depth 1; the near-plane point lies on it at depth `near`.
  const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * th * aspect(), (viewport.y * 2.0f - 1.0f) * th,
                        1.0f};
  const glm::vec3 dir = glm::normalize(t.rotation()) * local;
  // `dir` is not yet unit length here: its forward part is 1, so scaling by the near distance
  // lands on the near plane even towards the corners. Normalising first would make off-centre rays
  // start short of it.
  return Ray{t.position() + dir * SafeNear(), glm::normalize(dir)};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const glm::vec3 v = ScreenToViewportPoint(glm::vec3(screen, 0.0f));
  return ViewportPointToRay(glm::vec2(v));
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = *transform();
  // The transpose equals the inverse only for a pure rotation, hence the normalised quaternion.
  // The translation, on the right, is applied first.
  const glm::mat4 worldToCamera = glm::transpose(glm::mat4_cast(glm::normalize(t.rotation()))) *
                                  glm::translate(glm::mat4(1.0f), -t.position());
  // Camera space looks along +Z; OpenGL eye space looks along -Z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float n = SafeNear();
  // A far plane at or before the near one, or NaN, would break the depth range; near 0.3 with far
  // 0.2 uses 1.3.
  const float f = farClip > n ? farClip : n + 1.0f;
  // This variant expects eye space looking down -Z, which the z flip in ViewMatrix provides; the
  // two must change together.
  return glm::perspectiveRH_NO(glm::radians(SafeFov()), aspect(), n, f);
}

}  // namespace eng
