// Procedural meshes for the engine's MeshShape values, built on the CPU.
//
// Pure geometry, no graphics API: the renderer uploads the result once per distinct shape key.
// Every triangle is wound counter-clockwise seen from outside (its geometric normal agrees with
// its vertex normals), vertex normals are unit length, and every position lies in the unit cube
// centred on the origin, as render.h promises for each shape.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render.h"

namespace platform::sdl {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  bool doubleSided = false;            // Plane and Quad: drawn without back-face culling
};

// What makes two meshes different; the renderer's cache key.
struct MeshKey {
  eng::MeshShape shape = eng::MeshShape::Box;
  int segments = 24;
  float tubeRadius = 0.12f;
  bool operator==(const MeshKey&) const = default;
};

// Normalises a renderer's parameters (clamps, and drops those the shape ignores) so that
// equivalent renderers share one mesh.
MeshKey MakeMeshKey(const eng::MeshRenderer& renderer);

MeshData BuildMesh(const MeshKey& key);

}  // namespace platform::sdl
