/*
 * Bakes meshes into one shared pair of vertex and index arrays. Add transforms a mesh's corners to
 * world space, appends them, then appends its triangles with indices counted from the start of the
 * whole batch. Clear empties both arrays together, which keeps those indices valid.
 */
#include "platform/sdl/mesh_batch.h"

#include <cmath>

namespace platform::sdl {

void MeshBatch::Clear() {
  vertices_.clear();
  indices_.clear();
}

bool MeshBatch::Add(const MeshData& mesh, const glm::mat4& model, const eng::Material& material,
                    float alpha, float unseenBelow, float unseenAbove) {
  const glm::mat3 linear(model);
  const float det = glm::determinant(linear);
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;  // zero scale: nothing to see
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling; the
  // determinant check above guarantees that the inverse exists.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  const glm::vec4 top = material.color1(), bottom = material.color2();
  const glm::vec3 emission(material.emission());
  const bool mirrored = det < 0.0f;

  const auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.reserve(vertices_.size() + mesh.vertices.size() * (mesh.doubleSided ? 2 : 1));
  for (const MeshVertex& v : mesh.vertices) {
    BatchVertex out;
    out.position = glm::vec3(model * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalMatrix * v.normal;
    const float length = glm::length(n);
    // A normal too short to divide by becomes straight up, so no NaN enters the batch.
    out.normal = length > 1e-20f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // The gradient runs from "_Color2" at the bottom of the unit cube to "_Color1" at the top.
    const float t = glm::clamp(v.position.y + 0.5f, 0.0f, 1.0f);
    out.color = glm::mix(bottom, top, t);
    out.color.a *= alpha;
    out.emission = emission;
    vertices_.push_back(out);
  }
  auto addTriangles = [&](std::uint32_t base, bool reverse) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const std::uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                          c = base + mesh.indices[i + 2];
      const float ya = vertices_[a].position.y, yb = vertices_[b].position.y,
                  yc = vertices_[c].position.y;
      // Only the indices are skipped; the corners stay in the vertex array, so later offsets still
      // hold. A triangle reaching across either height is kept.
      if ((ya < unseenBelow && yb < unseenBelow && yc < unseenBelow) ||
          (ya > unseenAbove && yb > unseenAbove && yc > unseenAbove))
        continue;
      indices_.push_back(a);
      indices_.push_back(reverse ? c : b);
      indices_.push_back(reverse ? b : c);
    }
  };
  addTriangles(first, mirrored);
  if (mesh.doubleSided) {
    // The far side: the same corners with the normal turned round, wound the other way.
    const auto back = static_cast<std::uint32_t>(vertices_.size());
    // `back` was fixed before the loop, so it stops at the front copies while the array grows.
    for (std::size_t i = first; i < back; ++i) {
      BatchVertex v = vertices_[i];
      v.normal = -v.normal;
      vertices_.push_back(v);
    }
    addTriangles(back, !mirrored);
  }
  return true;
}

}  // namespace platform::sdl
