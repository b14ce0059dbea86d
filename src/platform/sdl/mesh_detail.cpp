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

float OutlineRadius(const MeshKey& key, const glm::mat4& model) {
  const float x = glm::length(glm::vec3(model[0])), y = glm::length(glm::vec3(model[1])),
              z = glm::length(glm::vec3(model[2]));
  const float across = std::max(x, z), longest = std::max({x, y, z});
  switch (key.shape) {
    case eng::MeshShape::Cylinder:
    case eng::MeshShape::Cone:
      return 0.5f * across;
    case eng::MeshShape::Sphere:
      return 0.5f * longest;  // its rings follow the profile arc too, at the same angle step
    case eng::MeshShape::Capsule:
      return 0.25f * longest;  // caps of radius 0.25, a quarter circle per segments / 4 steps
    case eng::MeshShape::RoundedBox:
    case eng::MeshShape::TaperedBox:
      return key.tubeRadius * across;  // four quarter arcs of segments / 4 steps each
    case eng::MeshShape::Torus:
      // The tube's circle gets half the ring's steps: its chords fall in about four times as
      // far as the ring's would on a circle of the same radius.
      return std::max(0.5f * across, 4.0f * key.tubeRadius * longest);
    default:
      return 0.0f;
  }
}

MeshKey DetailKeyOnScreen(const MeshKey& wanted, const glm::mat4& model, const glm::mat4& view,
                          const glm::mat4& projection, float viewportHeight) {
  if (wanted.segments <= 0) return wanted;
  const glm::mat4 modelView = view * model;
  const float bound = BoundingRadius(modelView);
  const float outline = OutlineRadius(wanted, modelView);
  const float pixelsPerUnit = std::abs(projection[1][1]) * 0.5f * viewportHeight;
  if (projection[3][3] != 0.0f) return DetailKey(wanted, outline * pixelsPerUnit);  // orthographic
  // A large mesh is seen closer at its near side than at its centre (the front corners of the
  // deck): its outline is judged at the nearest depth it may reach.
  const float nearest = -modelView[3].z - bound;
  if (!(nearest > 0.0f)) return DetailKey(wanted, std::numeric_limits<float>::infinity());
  return DetailKey(wanted, outline * pixelsPerUnit / nearest);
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
