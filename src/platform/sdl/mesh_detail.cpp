#include "platform/sdl/mesh_detail.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::sdl {
namespace {

// Segment counts the renderer builds; a mesh gets the first that is fine enough.
constexpr int kLadder[] = {6, 8, 12, 16, 24, 32, 48, 64, 96, 128};
// How far a chord may fall inside the true outline, in pixels. Two pixels keep small round things
// round to the eye (the edges are not smoothed by multisampling on a software rasteriser anyway);
// one pixel made a third more triangles on a full board for no change one could point at.
constexpr float kMaxChordGap = 2.0f;

}  // namespace

float BoundingRadius(const glm::mat4& model) {
  const float longest =
      std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                glm::length(glm::vec3(model[2]))});
  return 0.8660254f * longest;
}

float ScreenRadiusPixels(const glm::mat4& model, const glm::mat4& view, const glm::mat4& projection,
                         float viewportHeight) {
  const glm::mat4 modelView = view * model;
  const float radius = BoundingRadius(modelView);
  const float pixelsPerUnit = std::abs(projection[1][1]) * 0.5f * viewportHeight;
  const bool perspective = projection[3][3] == 0.0f;
  if (!perspective) return radius * pixelsPerUnit;
  const float depth = -modelView[3].z;  // the eye looks down -Z
  if (!(depth > radius)) return std::numeric_limits<float>::infinity();
  return radius * pixelsPerUnit / depth;
}

MeshKey DetailKey(const MeshKey& wanted, float screenRadiusPixels) {
  if (wanted.segments <= 0 || !(screenRadiusPixels < std::numeric_limits<float>::max()))
    return wanted;
  // A chord across 2*pi/n of a circle of radius r falls r * (1 - cos(pi / n)) inside it.
  float needed = 0.0f;
  if (screenRadiusPixels > kMaxChordGap)
    needed = 3.14159265f / std::acos(1.0f - kMaxChordGap / screenRadiusPixels);
  MeshKey key = wanted;
  for (int segments : kLadder) {
    if (segments >= wanted.segments) break;  // the renderer's own count is the ceiling
    if (static_cast<float>(segments) >= needed) {
      key.segments = segments;
      break;
    }
  }
  return key;
}

}  // namespace platform::sdl
