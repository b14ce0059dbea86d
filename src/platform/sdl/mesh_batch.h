// MeshBatch: many meshes gathered, already placed in the world, for one draw call.
//
// A software rasteriser pays a fixed price for every draw call and every change of uniforms that
// dwarfs the cost of the few pixels a small mesh covers, so the scene is not drawn mesh by mesh:
// each frame the visible meshes are transformed on the CPU into one vertex stream (world-space
// positions and unit normals, the material's gradient and alpha baked into each vertex's colour)
// and drawn at once. Triangles keep the order they were added in, so see-through meshes added far
// to near still blend as they would drawn one by one. Every triangle comes out counter-clockwise
// seen from its front in world space: a mirroring model matrix has its triangles turned back, and
// a double-sided mesh gets a back-facing copy of each triangle with the normal reversed, so one
// culling rule serves the whole batch.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/render.h"
#include "platform/sdl/mesh_builder.h"

namespace platform::sdl {

struct BatchVertex {
  glm::vec3 position;  // world space
  glm::vec3 normal;    // world space, unit length
  glm::vec4 color;     // the material's gradient at this vertex, alpha included
  glm::vec3 emission;
};

class MeshBatch {
 public:
  void Clear();
  // False (and nothing added) when the model matrix flattens the mesh to nothing. Triangles whose
  // three corners all lie below the world height `unseenBelow`, or all above `unseenAbove`, are
  // left out.
  bool Add(const MeshData& mesh, const glm::mat4& model, const eng::Material& material,
           float alpha = 1.0f, float unseenBelow = -std::numeric_limits<float>::infinity(),
           float unseenAbove = std::numeric_limits<float>::infinity());

  bool empty() const { return indices_.empty(); }
  const std::vector<BatchVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }

 private:
  std::vector<BatchVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace platform::sdl
