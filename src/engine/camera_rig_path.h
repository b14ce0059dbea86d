// CameraPath: the track a tracked dolly runs on.
//
// A path is a component holding waypoints in its object's local space, so moving or turning the
// path's object carries the whole track. Between the waypoints it is either a polyline or, with
// `smooth`, a Catmull-Rom curve through every waypoint (the end tangents mirror their neighbour,
// so the curve starts and ends on the first and last waypoint).
//
// Positions along the path are world distances from the first waypoint: 0 is the first waypoint,
// MaxPosition() the path's length and the last waypoint. A position outside 0..MaxPosition() is
// clamped; a non-finite one reads as 0. Position 0 is the first waypoint bit for bit and
// MaxPosition() the last one, so a rig parked at either end never drifts.
//
// An empty path is its object's position and has length 0; one waypoint is that point. The arc
// length of a smooth path is measured on a fine table (kSamplesPerSegment per segment) that is
// rebuilt when the waypoints or `smooth` change. Main thread only.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"

namespace eng {

class CameraPath final : public Cloneable<CameraPath> {
 public:
  static constexpr int kSamplesPerSegment = 32;

  std::vector<glm::vec3> waypoints;  // local to this object
  bool smooth = false;

  // The path's length in world units (0 for fewer than two waypoints).
  float MaxPosition() const;
  // World point at `position` (distance from the first waypoint, clamped).
  glm::vec3 EvaluatePosition(float position) const;
  // Local point at parameter `t` of segment `segment` (0..waypoints-2, t in 0..1).
  glm::vec3 EvaluateSegment(std::size_t segment, float t) const;

 private:
  void Rebuild() const;
  glm::vec3 LocalAt(float distance) const;

  // Cumulative world length at every sample of the table; rebuilt when the shape changes.
  mutable std::vector<float> table_;
  mutable std::vector<glm::vec3> builtFrom_;
  mutable bool builtSmooth_ = false;
  mutable glm::mat4 builtMatrix_{0.0f};
};

}  // namespace eng
