// The scene's batching and level of detail: what the one-draw-call scene must keep true of each
// mesh (facing, colours, order) and how coarse a round shape may get.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <limits>

#include "platform/sdl/mesh_batch.h"
#include "platform/sdl/mesh_detail.h"
#include "platform/sdl/view_frustum.h"

namespace sdl_mesh_batch_test {

using eng::MeshShape;
using platform::sdl::BuildMesh;
using platform::sdl::DetailKey;
using platform::sdl::DetailKeyOnScreen;
using platform::sdl::MeshBatch;
using platform::sdl::MeshKey;
using platform::sdl::ScreenRadiusPixels;
using platform::sdl::ViewFrustum;

// Positive when every triangle of the batch faces away from the origin-centred solid it wraps.
double SignedVolume(const MeshBatch& b, glm::vec3 centre) {
  double v = 0.0;
  const auto& ix = b.indices();
  for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
    glm::dvec3 p = b.vertices()[ix[i]].position - centre;
    glm::dvec3 q = b.vertices()[ix[i + 1]].position - centre;
    glm::dvec3 r = b.vertices()[ix[i + 2]].position - centre;
    v += glm::dot(p, glm::cross(q, r)) / 6.0;
  }
  return v;
}

TEST(MeshBatch, MirroredModelsStillFaceOutwardsWithUnitNormals) {
  const glm::vec3 at(3.0f, 1.0f, -2.0f);
  for (glm::vec3 scale : {glm::vec3(2.0f, 1.0f, 1.0f), glm::vec3(-2.0f, 1.0f, 1.0f),
                          glm::vec3(-1.0f, -1.0f, -1.0f)}) {
    MeshBatch batch;
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
    ASSERT_TRUE(batch.Add(BuildMesh({MeshShape::Sphere, 16, 0.0f}), model, eng::Material()));
    EXPECT_GT(SignedVolume(batch, at), 0.0) << scale.x << "," << scale.y << "," << scale.z;
    for (const auto& v : batch.vertices()) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      // A sphere's normal points away from its centre, whatever the mirror.
      EXPECT_GT(glm::dot(v.normal, v.position - at), -1e-4f);
    }
  }
}

TEST(MeshBatch, DoubleSidedPlanesGetABackFaceAndFlatModelsNothing) {
  MeshBatch batch;
  const platform::sdl::MeshData plane = BuildMesh({MeshShape::Plane, 0, 0.0f});
  ASSERT_TRUE(batch.Add(plane, glm::mat4(1.0f), eng::Material()));
  EXPECT_EQ(batch.triangleCount(), 2 * plane.indices.size() / 3);
  int up = 0, down = 0;
  for (const auto& v : batch.vertices()) (v.normal.y > 0.5f ? up : down)++;
  EXPECT_EQ(up, down);

  const std::size_t before = batch.indices().size();
  EXPECT_FALSE(
      batch.Add(plane, glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 1.0f)), eng::Material()));
  EXPECT_FALSE(
      batch.Add(plane, glm::mat4(std::numeric_limits<float>::quiet_NaN()), eng::Material()));
  EXPECT_EQ(batch.indices().size(), before);
}

TEST(MeshBatch, BakesTheGradientAndAlphaAndKeepsTheOrderOfAdding) {
  MeshBatch batch;
  eng::Material m(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), glm::vec4(0.0f, 0.0f, 1.0f, 0.5f));
  m.SetColor("_EmissionColor", glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
  ASSERT_TRUE(batch.Add(BuildMesh({MeshShape::Box, 0, 0.0f}), glm::mat4(1.0f), m, 0.5f));
  const std::size_t firstCount = batch.indices().size();
  ASSERT_TRUE(batch.Add(BuildMesh({MeshShape::Box, 0, 0.0f}),
                        glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f)), m));
  for (std::size_t i = 0; i < batch.vertices().size(); ++i) {
    const auto& v = batch.vertices()[i];
    const bool first = i < 24;  // a box has 24 corners, four per face
    const glm::vec4 expected = v.position.y > 0.0f
                                   ? glm::vec4(1.0f, 0.0f, 0.0f, first ? 0.5f : 1.0f)
                                   : glm::vec4(0.0f, 0.0f, 1.0f, first ? 0.25f : 0.5f);
    EXPECT_EQ(v.color, expected);
    EXPECT_EQ(v.emission, glm::vec3(0.2f, 0.3f, 0.4f));
  }
  for (std::size_t i = 0; i < batch.indices().size(); ++i)
    EXPECT_EQ(batch.vertices()[batch.indices()[i]].position.x > 5.0f, i >= firstCount);
}

// The renderer leaves out only triangles lying wholly below or wholly above the unseen heights, in
// world space (the model turns the mesh over first); a triangle reaching across is kept whole, and
// a height that is no number leaves the mesh whole.
TEST(MeshBatch, LeavesOutOnlyTrianglesWhollyBeyondTheUnseenHeights) {
  const platform::sdl::MeshData sphere = BuildMesh({MeshShape::Sphere, 16, 0.0f});
  const glm::mat4 model = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 5.0f, 0.0f)),
                                      2.0f, glm::vec3(1.0f, 0.0f, 0.3f));
  MeshBatch whole;
  ASSERT_TRUE(whole.Add(sphere, model, eng::Material()));
  constexpr float kAll = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float unseenBelow, unseenAbove;
    bool keepsAll, keepsNone;
  };
  const Case cases[] = {{-kAll, kAll, true, false},  {kNaN, kNaN, true, false},
                        {4.6f, kAll, false, false},  {5.0f, kAll, false, false},
                        {5.6f, kAll, false, true},   {-kAll, 5.4f, false, false},
                        {-kAll, 4.4f, false, true},  {4.9f, 5.1f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unseenBelow) + " " + std::to_string(c.unseenAbove));
    MeshBatch cut;
    ASSERT_TRUE(cut.Add(sphere, model, eng::Material(), 1.0f, c.unseenBelow, c.unseenAbove));
    // Every triangle of the whole mesh is either kept, in order, or lies wholly below.
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 2 < whole.indices().size(); i += 3) {
      const auto y = [&](std::size_t k) { return whole.vertices()[whole.indices()[i + k]].position.y; };
      const bool below = y(0) < c.unseenBelow && y(1) < c.unseenBelow && y(2) < c.unseenBelow;
      const bool above = y(0) > c.unseenAbove && y(1) > c.unseenAbove && y(2) > c.unseenAbove;
      if (below || above) continue;
      ASSERT_LT(kept + 2, cut.indices().size());
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(cut.vertices()[cut.indices()[kept + k]].position,
                  whole.vertices()[whole.indices()[i + k]].position);
      kept += 3;
    }
    EXPECT_EQ(kept, cut.indices().size());
    EXPECT_EQ(cut.triangleCount() == whole.triangleCount(), c.keepsAll);
    EXPECT_EQ(cut.empty(), c.keepsNone);
  }
}

TEST(MeshDetail, RoundShapesGetCoarserWhenSmallButNeverFinerThanAsked) {
  struct Case {
    MeshShape shape;
    int wanted;
    float radiusPixels;
    int expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {MeshShape::Sphere, 24, 2.0f, 6},      {MeshShape::Sphere, 24, 20.0f, 8},
      {MeshShape::Cylinder, 128, 50.0f, 12}, {MeshShape::Cone, 24, 1000.0f, 24},
      {MeshShape::Sphere, 24, inf, 24},      {MeshShape::Torus, 8, 0.0f, 6},
      {MeshShape::Capsule, 5, 0.0f, 5},      {MeshShape::Sphere, 24, std::nanf(""), 24},
  };
  for (const Case& c : cases) {
    MeshKey key{c.shape, c.wanted, c.shape == MeshShape::Torus ? 0.1f : 0.0f};
    const MeshKey got = DetailKey(key, c.radiusPixels);
    EXPECT_EQ(got.segments, c.expected) << c.wanted << " at " << c.radiusPixels << " px";
    EXPECT_EQ(got.shape, key.shape);
    EXPECT_EQ(got.tubeRadius, key.tubeRadius);
  }
  const MeshKey box{MeshShape::Box, 0, 0.0f};
  EXPECT_EQ(DetailKey(box, 1.0f), box);
}

// The count must keep the round outline itself within two pixels where the mesh comes nearest
// the eye: a long thin rocket body is judged by its narrow circle, not by the sphere around its
// whole length, and a wide deck by its front corners.
TEST(MeshDetail, SegmentsFollowTheRoundOutlineNotTheLongestAxis) {
  const glm::mat4 perspective = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
  const glm::mat4 view(1.0f);
  struct Case {
    MeshShape shape;
    float tube;
    glm::vec3 scale;
    float outlineUnits;  // radius of the circle the segments approximate, before scaling
  };
  const Case cases[] = {
      {MeshShape::Cylinder, 0.0f, {0.4f, 6.0f, 0.4f}, 0.2f},    // x and z set the circle
      {MeshShape::Cone, 0.0f, {3.0f, 0.2f, 3.0f}, 1.5f},        // a flat wide cone keeps detail
      {MeshShape::Sphere, 0.0f, {1.0f, 4.0f, 1.0f}, 2.0f},      // its profile arc spans y
      {MeshShape::Capsule, 0.0f, {0.5f, 3.0f, 0.5f}, 0.75f},    // caps of radius a quarter
      {MeshShape::RoundedBox, 0.1f, {8.0f, 1.0f, 8.0f}, 0.8f},  // the corner arcs
      {MeshShape::Torus, 0.05f, {4.0f, 1.0f, 4.0f}, 2.0f},      // the ring
  };
  constexpr int kLadder[] = {6, 8, 12, 16, 24, 32, 48, 64, 96, 128};
  for (const Case& c : cases) {
    const glm::mat4 model =
        glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -10.0f}), c.scale);
    const MeshKey wanted{c.shape, 128, c.tube};
    const int got = DetailKeyOnScreen(wanted, model, view, perspective, 1000.0f).segments;
    const float longest = std::max({c.scale.x, c.scale.y, c.scale.z});
    const float radiusPx = c.outlineUnits * 500.0f / (10.0f - 0.8660254f * longest);
    const auto gap = [&](int n) { return radiusPx * (1.0f - std::cos(3.14159265f / n)); };
    EXPECT_LE(gap(got), 2.0f) << static_cast<int>(c.shape) << " got " << got;
    const int* step = std::find(std::begin(kLadder), std::end(kLadder), got);
    ASSERT_NE(step, std::end(kLadder)) << got;
    if (step != std::begin(kLadder)) {
      EXPECT_GT(gap(*(step - 1)), 2.0f) << static_cast<int>(c.shape) << " finer than needed";
    }
  }
  // The thin body: the sphere round its whole length would have asked for far more.
  const glm::mat4 thin =
      glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -10.0f}), {0.4f, 6.0f, 0.4f});
  const MeshKey cylinder{MeshShape::Cylinder, 128, 0.0f};
  EXPECT_LT(DetailKeyOnScreen(cylinder, thin, view, perspective, 1000.0f).segments,
            DetailKey(cylinder, ScreenRadiusPixels(thin, view, perspective, 1000.0f)).segments);
  // A mesh reaching the eye keeps what it asked for; shapes without segments pass through.
  const glm::mat4 atEye = glm::scale(glm::mat4(1.0f), glm::vec3(4.0f));
  EXPECT_EQ(DetailKeyOnScreen(cylinder, atEye, view, perspective, 1000.0f), cylinder);
  const MeshKey box{MeshShape::Box, 0, 0.0f};
  EXPECT_EQ(DetailKeyOnScreen(box, thin, view, perspective, 1000.0f), box);
}

TEST(MeshDetail, ScreenRadiusFollowsDistanceAndTheOrthographicScale) {
  // 90 degrees of vertical view: one unit at distance d spans half the viewport over d.
  const glm::mat4 perspective = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
  const glm::mat4 view(1.0f);  // the eye at the origin looking down -Z
  const glm::mat4 at10 = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
  const glm::mat4 at20 = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -20.0f));
  EXPECT_NEAR(ScreenRadiusPixels(at10, view, perspective, 1000.0f), 0.8660254f * 500.0f / 10.0f,
              0.01f);
  EXPECT_NEAR(ScreenRadiusPixels(at20, view, perspective, 1000.0f),
              0.5f * ScreenRadiusPixels(at10, view, perspective, 1000.0f), 0.01f);
  const glm::mat4 behind = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 5.0f));
  EXPECT_TRUE(std::isinf(ScreenRadiusPixels(behind, view, perspective, 1000.0f)));

  const glm::mat4 ortho = glm::ortho(0.0f, 500.0f, 0.0f, 1000.0f, -10.0f, 10.0f);
  const glm::mat4 big = glm::scale(glm::mat4(1.0f), glm::vec3(100.0f));
  EXPECT_NEAR(ScreenRadiusPixels(big, view, ortho, 1000.0f), 86.60254f, 0.01f);
}

TEST(ViewFrustum, DropsOnlySpheresWhollyOutsideTheView) {
  // The eye at z = 10 looking at the origin with 90 degrees of view: at the origin the view
  // reaches 10 units to each side.
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  const ViewFrustum perspective(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 50.0f) * view);
  const ViewFrustum ortho(glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 1.0f, 50.0f) * view);
  struct Case {
    const ViewFrustum* frustum;
    glm::vec3 centre;
    float radius;
    bool seen;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {&perspective, {0, 0, 0}, 0.5f, true},       // in the middle
      {&perspective, {0, 0, 20}, 1.0f, false},     // behind the eye
      {&perspective, {0, 0, 20}, 15.0f, true},     // behind, but large enough to reach in
      {&perspective, {12, 0, 0}, 1.0f, false},     // past the right edge
      {&perspective, {10.5f, 0, 0}, 1.0f, true},   // straddles the right edge
      {&perspective, {0, 0, -40.5f}, 1.0f, true},  // straddles the far plane (z = -40)
      {&perspective, {0, 0, -42}, 1.0f, false},    // beyond it
      {&ortho, {7, 0, 0}, 1.0f, false},            // an orthographic view has parallel sides
      {&ortho, {5.5f, 0, 0}, 1.0f, true},
      {&perspective, {nan, 0, 0}, 1.0f, true},  // no reason to drop what may show
      {&perspective, {0, 0, 0}, nan, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.frustum->Sees(c.centre, c.radius), c.seen)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

}  // namespace
