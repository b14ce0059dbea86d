/*
 * Turns a distance along a chain of waypoints into a world point. Rebuild samples each segment in
 * world space and stores the running length, and LocalAt searches that table to find a segment and
 * parameter for EvaluateSegment. LocalAt reads the table as it stands, so EvaluatePosition calls
 * Rebuild first.
 */
#include "engine/camera_rig_path.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace eng {

namespace {

// a + (b − a)·t rather than glm::mix: it gives `a` exactly at t = 0 and whenever a == b.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * t;
}

}  // namespace

glm::vec3 CameraPath::EvaluateSegment(std::size_t segment, float t) const {
  const std::size_t n = waypoints.size();
  if (n == 0) return glm::vec3(0.0f);
  if (n == 1) return waypoints[0];
  segment = std::min(segment, n - 2);
  t = std::clamp(t, 0.0f, 1.0f);
  const glm::vec3& p1 = waypoints[segment];
  const glm::vec3& p2 = waypoints[segment + 1];
  // At t = 1 the waypoint itself is returned, because p1 + (p2 − p1) can round to something
  // slightly different.
  if (!smooth || t == 0.0f || t == 1.0f) return t == 1.0f ? p2 : Lerp(p1, p2, t);
  // Missing neighbours at the ends are mirrored, which keeps the end tangents along the path.
  const glm::vec3 p0 = segment > 0 ? waypoints[segment - 1] : p1 + (p1 - p2);
  const glm::vec3 p3 = segment + 2 < n ? waypoints[segment + 2] : p2 + (p2 - p1);
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void CameraPath::Rebuild() const {
  const glm::mat4 m = gameObject() ? transform()->LocalToWorld() : glm::mat4(1.0f);
  // The matrix is part of the key because lengths are measured in world units: scaling the object
  // changes them although the waypoints stay the same.
  if (builtFrom_ == waypoints && builtSmooth_ == smooth && builtMatrix_ == m && !table_.empty())
    return;
  builtFrom_ = waypoints;
  builtSmooth_ = smooth;
  builtMatrix_ = m;
  // The leading 0 keeps table_.back() valid even for an empty path. Each segment then adds 32
  // entries, straight ones too, since LocalAt finds the segment by dividing by that count; three
  // waypoints give 65 entries.
  table_.assign(1, 0.0f);
  if (waypoints.size() < 2) return;
  const std::size_t segments = waypoints.size() - 1;
  glm::vec3 prev = glm::vec3(m * glm::vec4(waypoints[0], 1.0f));
  for (std::size_t s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(kSamplesPerSegment);
      const glm::vec3 p = glm::vec3(m * glm::vec4(EvaluateSegment(s, t), 1.0f));
      table_.push_back(table_.back() + glm::length(p - prev));
      prev = p;
    }
  }
}

float CameraPath::MaxPosition() const {
  Rebuild();
  return table_.back();
}

glm::vec3 CameraPath::LocalAt(float distance) const {
  if (waypoints.empty()) return glm::vec3(0.0f);
  if (!std::isfinite(distance) || distance <= 0.0f || table_.size() < 2) return waypoints.front();
  if (distance >= table_.back()) return waypoints.back();
  // First sample at or beyond the distance; the one before it starts the piece we are on.
  const auto it = std::lower_bound(table_.begin(), table_.end(), distance);
  const std::size_t hi = static_cast<std::size_t>(it - table_.begin());
  // The distance is above 0 and table_[0] is 0, so hi is at least 1 and this can't wrap. With lo =
  // 40 and frac = 0.5, the point is in segment 1 at t = 8.5 / 32, about 0.27.
  const std::size_t lo = hi - 1;
  const float span = table_[hi] - table_[lo];
  const float frac = span > 0.0f ? (distance - table_[lo]) / span : 0.0f;
  const std::size_t samples = static_cast<std::size_t>(kSamplesPerSegment);
  const std::size_t segment = lo / samples;
  const float t = (static_cast<float>(lo % samples) + frac) / static_cast<float>(samples);
  return EvaluateSegment(segment, t);
}

glm::vec3 CameraPath::EvaluatePosition(float position) const {
  Rebuild();
  const glm::vec3 local = LocalAt(position);
  if (!gameObject()) return local;
  if (waypoints.empty()) return transform()->position();
  return transform()->TransformPoint(local);
}

}  // namespace eng
