// ViewFrustum: which bounding spheres the camera can see.
//
// Every mesh the scene sends down costs the software rasteriser vertex work and clipping even when
// none of it lands on screen (the far side of the turning drum, props behind the camera), so the
// scene pass drops meshes whose bounding sphere lies wholly outside the view volume. The test is
// conservative: a sphere that merely touches the volume counts as seen.
#pragma once

#include <array>
#include <glm/glm.hpp>

namespace platform::sdl {

class ViewFrustum {
 public:
  // The six planes of `projection * view`, perspective or orthographic.
  explicit ViewFrustum(const glm::mat4& viewProjection);

  // True unless the sphere lies entirely outside one of the planes. A sphere with a NaN centre
  // or radius is kept: culling is only a saving, never a reason to lose what might show.
  bool Sees(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // xyz: inward unit normal, w: offset
};

}  // namespace platform::sdl
