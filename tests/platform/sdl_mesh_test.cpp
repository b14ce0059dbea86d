// Procedural meshes: every shape is closed where it should be, faces outwards and fits its box.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/sdl/mesh_builder.h"

namespace sdl_mesh_test {

using eng::MeshShape;
using platform::sdl::BuildMesh;
using platform::sdl::MeshData;
using platform::sdl::MeshKey;

// Signed volume by the divergence theorem: positive when every triangle faces outwards.
double SignedVolume(const MeshData& m) {
  double v = 0.0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::dvec3 a = m.vertices[m.indices[i]].position;
    glm::dvec3 b = m.vertices[m.indices[i + 1]].position;
    glm::dvec3 c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

struct ShapeCase {
  MeshShape shape;
  double volume;     // of the ideal solid; 0 for the open planes
  glm::vec3 extent;  // expected half size of the bounding box
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, FitsTheUnitCubeFacesOutAndHasTheRightVolume) {
  const ShapeCase& c = GetParam();
  MeshKey key;
  key.shape = c.shape;
  key.segments = 64;
  key.tubeRadius = 0.12f;
  MeshData m = BuildMesh(key);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);

  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(hi[axis], c.extent[axis], 2e-3f) << "axis " << axis;
    EXPECT_NEAR(lo[axis], -c.extent[axis], 2e-3f) << "axis " << axis;
  }
  // Each triangle's winding agrees with the normals of its corners.
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& d = m.vertices[m.indices[i + 2]];
    glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
  }
  if (c.volume > 0.0) {
    EXPECT_FALSE(m.doubleSided);
    EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 0.02);
  } else {
    EXPECT_TRUE(m.doubleSided);
  }
}

const double kPi = glm::pi<double>();
const double kTorusR = 0.5 - 0.12;

INSTANTIATE_TEST_SUITE_P(
    AllShapes, ShapeTest,
    ::testing::Values(
        ShapeCase{MeshShape::Box, 1.0, {0.5f, 0.5f, 0.5f}},
        ShapeCase{MeshShape::Wedge, 0.5, {0.5f, 0.5f, 0.5f}},
        ShapeCase{MeshShape::Cylinder, kPi * 0.25 * 1.0, {0.5f, 0.5f, 0.5f}},
        ShapeCase{MeshShape::Cone, kPi * 0.25 / 3.0, {0.5f, 0.5f, 0.5f}},
        ShapeCase{MeshShape::Sphere, kPi / 6.0, {0.5f, 0.5f, 0.5f}},
        // Radius 0.25: a cylinder of height 0.5 between two half spheres.
        ShapeCase{MeshShape::Capsule,
                  kPi * 0.0625 * 0.5 + 4.0 / 3.0 * kPi * 0.015625,
                  {0.25f, 0.5f, 0.25f}},
        ShapeCase{MeshShape::Torus, 2.0 * kPi* kPi* kTorusR * 0.12 * 0.12, {0.5f, 0.12f, 0.5f}},
        // The unit box less the four corner pieces outside quarter circles of radius 0.12.
        ShapeCase{MeshShape::RoundedBox, 1.0 - (4.0 - kPi) * 0.12 * 0.12, {0.5f, 0.5f, 0.5f}},
        // A frustum of that outline: top area A, bottom k²A, volume A (1 + k + k²) / 3.
        ShapeCase{
            MeshShape::TaperedBox,
            (1.0 - (4.0 - kPi) * 0.12 * 0.12) *
                (1.0 + eng::kTaperedBoxBottom + eng::kTaperedBoxBottom * eng::kTaperedBoxBottom) /
                3.0,
            {0.5f, 0.5f, 0.5f}},
        ShapeCase{MeshShape::Plane, 0.0, {0.5f, 0.0f, 0.5f}},
        ShapeCase{MeshShape::Quad, 0.0, {0.5f, 0.5f, 0.0f}}),
    [](const auto& info) { return std::string(eng::MeshShapeName(info.param.shape)); });

TEST(MeshBuilder, PlaneFacesUpAndQuadFacesTheCamera) {
  MeshKey plane{MeshShape::Plane, 0, 0.0f};
  for (const auto& v : BuildMesh(plane).vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  MeshKey quad{MeshShape::Quad, 0, 0.0f};
  for (const auto& v : BuildMesh(quad).vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

TEST(MeshBuilder, ConeTipIsUpAndWedgeRisesToTheBack) {
  MeshData cone = BuildMesh({MeshShape::Cone, 16, 0.0f});
  for (const auto& v : cone.vertices) {
    if (v.position.y > 0.49f) {
      EXPECT_NEAR(glm::length(glm::vec2(v.position.x, v.position.z)), 0, 1e-5);
    }
  }
  MeshData wedge = BuildMesh({MeshShape::Wedge, 0, 0.0f});
  for (const auto& v : wedge.vertices) {
    if (v.position.y > 0.49f) {
      EXPECT_NEAR(v.position.z, -0.5f, 1e-6f);
    }
  }
}

TEST(MeshBuilder, KeysMergeEquivalentRenderersAndTameBadParameters) {
  eng::MeshRenderer a, b;
  a.shape = b.shape = MeshShape::Box;
  a.segments = 7;
  b.segments = 99;
  EXPECT_EQ(platform::sdl::MakeMeshKey(a), platform::sdl::MakeMeshKey(b));  // a box has no segments

  eng::MeshRenderer torus;
  torus.shape = MeshShape::Torus;
  torus.segments = -5;
  torus.tubeRadius = std::nanf("");
  MeshKey k = platform::sdl::MakeMeshKey(torus);
  EXPECT_EQ(k.segments, 3);
  EXPECT_TRUE(std::isfinite(k.tubeRadius));
  EXPECT_FALSE(BuildMesh(k).indices.empty());

  torus.segments = 100000;
  torus.tubeRadius = 7.0f;
  k = platform::sdl::MakeMeshKey(torus);
  EXPECT_EQ(k.segments, 128);
  EXPECT_FLOAT_EQ(k.tubeRadius, 0.25f);
}

// The corner radius is the rounded box's own parameter: at its largest the outline is a circle,
// and a renderer's wild value is tamed into range instead of breaking the outline.
TEST(MeshBuilder, RoundedBoxCornersFollowTheirRadius) {
  MeshData round = BuildMesh({MeshShape::RoundedBox, 64, 0.5f});
  EXPECT_NEAR(SignedVolume(round), kPi * 0.25, kPi * 0.25 * 0.01);
  MeshData sharp = BuildMesh({MeshShape::RoundedBox, 64, 0.01f});
  EXPECT_NEAR(SignedVolume(sharp), 1.0, 1e-3);

  eng::MeshRenderer tile;
  tile.shape = MeshShape::RoundedBox;
  tile.tubeRadius = 3.0f;
  EXPECT_FLOAT_EQ(platform::sdl::MakeMeshKey(tile).tubeRadius, 0.5f);
  tile.tubeRadius = std::nanf("");
  EXPECT_FLOAT_EQ(platform::sdl::MakeMeshKey(tile).tubeRadius, 0.12f);
  tile.segments = 1;
  EXPECT_FALSE(BuildMesh(platform::sdl::MakeMeshKey(tile)).indices.empty());
}

}  // namespace
