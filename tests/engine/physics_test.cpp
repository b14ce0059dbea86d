// Physics queries: layers, ray casts against boxes and spheres, and trigger contacts.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace physics_test {

using eng::BoxCollider;
using eng::Engine;
using eng::GameObject;
using eng::LayerMask;
using eng::Layers;
using eng::Physics;
using eng::Ray;
using eng::RaycastHit;
using eng::SphereCollider;

// Checks layer names and masks, ray casts, shape overlap and trigger contacts against small scenes
// with hand-computed answers. Two parameter tables hold the geometry: a row builds or places its
// colliders in a fresh engine, and one shared test body asks the question and compares. The
// fixture tests cover what depends on the scene as a whole, such as ordering, filtering, enabling,
// cloning and destruction. Trigger tests also need time to pass: probes write into a list owned by
// the fixture while the engine runs a fixed step, and the test then takes the list and compares
// it. Layer names are defined through static calls rather than on an engine, so they are not tied
// to one test's scene.
constexpr float kEps = 1e-4f;
const Ray kForward{{0, 0, 0}, {0, 0, 1}};

// Takes degrees. The calls here turn about a single axis, so the order in which glm combines the
// three angles does not affect them.
glm::quat Euler(float x, float y, float z) {
  return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

// The size is the full edge length: the default 2 reaches 1 to either side, so a box at z 10 has
// its near face at z 9. The engine owns the returned object.
GameObject* Box(Engine& e, const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(2)) {
  GameObject* go = e.CreateObject(name);
  go->transform().SetLocalPosition(pos);
  go->AddComponent<BoxCollider>()->size = size;
  return go;
}

// The default radius 1 gives the same reach along the axes as the default box, so a sphere at z 10
// is also first met at z 9.
GameObject* Sphere(Engine& e, const std::string& name, glm::vec3 pos, float radius = 1) {
  GameObject* go = e.CreateObject(name);
  go->transform().SetLocalPosition(pos);
  go->AddComponent<SphereCollider>()->radius = radius;
  return go;
}

// ---------------------------------------------------------------- layers

TEST(LayersTest, BuiltInNamesAreFixedAndUserLayersAreDefinedOnce) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::NameToLayer("Water"), 4);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  // Index 3 is in range but unnamed, and gives the same empty string as the out-of-range 32 and -1
  // below.
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Layers::LayerToName(32), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");

  EXPECT_TRUE(Layers::Define(20, "PhysTestPlane"));
  EXPECT_TRUE(Layers::Define(20, "PhysTestPlane"));  // idempotent
  EXPECT_EQ(Layers::NameToLayer("PhysTestPlane"), 20);
  EXPECT_EQ(Layers::LayerToName(20), "PhysTestPlane");

  // Renaming, reusing a name, built-ins and bad indices are refused and change nothing.
  EXPECT_FALSE(Layers::Define(20, "PhysTestOther"));
  EXPECT_TRUE(eng::Log::Contains(eng::LayersLog::AlreadyNamed, eng::LogLevel::Error));
  // One name on two layers would leave NameToLayer without a single answer.
  EXPECT_FALSE(Layers::Define(21, "PhysTestPlane"));
  EXPECT_FALSE(Layers::Define(0, "Ground"));
  EXPECT_FALSE(Layers::Define(32, "Far"));
  EXPECT_FALSE(Layers::Define(22, ""));
  // The refused calls must leave no trace: 20 keeps its first name, 21 stays free and 0 is still
  // Default.
  EXPECT_EQ(Layers::LayerToName(20), "PhysTestPlane");
  EXPECT_EQ(Layers::LayerToName(21), "");
  EXPECT_EQ(Layers::LayerToName(0), "Default");
}

TEST(LayersTest, GetMaskSetsOneBitPerKnownNameAndWarnsOnUnknownOnes) {
  // The highest layer a 32-bit mask can hold, which makes it the case where the sign bit gets
  // used.
  ASSERT_TRUE(Layers::Define(31, "PhysTestTop"));
  EXPECT_EQ(LayerMask::GetMask({"Default", "Water"}), (1 << 0) | (1 << 4));
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"UI"}), 1 << 5);
  // Bit 31 makes the int mask negative, so it is compared as unsigned.
  EXPECT_EQ(static_cast<unsigned>(LayerMask::GetMask({"PhysTestTop"})), 1u << 31);
  EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"PhysTestTop"}), 31));
  // The unknown name adds no bit, although NameToLayer gives -1 for such names, which would be no
  // valid shift count.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Nowhere"}), 1);
  EXPECT_TRUE(eng::Log::Contains(eng::LayersLog::UnknownName, eng::LogLevel::Warning));
  // Even a full mask does not contain layer 32. Shifting a 32-bit value by 32 is undefined in C++,
  // so the range has to be checked first.
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, 32));
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, Layers::kIgnoreRaycast));
}

// ---------------------------------------------------------------- single-collider ray tests

struct RayCase {
  const char* name;
  std::function<void(Engine&)> build;  // makes one collider named "T"
  Ray ray;
  float maxDistance;
  bool hit;
  // Read only when a hit is expected; rows that miss leave it 0.
  float distance;
  // Zero in a row that hits means the direction is not checked, only that the normal has length 1.
  // The edge hit uses this, since either adjoining face could supply the normal.
  glm::vec3 normal;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes when a case fails.
void PrintTo(const RayCase& c, std::ostream* os) {
  *os << c.name;
}

class RayTableTest : public ::testing::TestWithParam<RayCase> {};

// Casts once into a scene with a single collider, using the full mask so that layers play no part,
// then checks that distance, point, normal and owner agree with one another.
TEST_P(RayTableTest, HitsAtTheExpectedDistanceWithTheOutwardNormal) {
  const RayCase& c = GetParam();
  Engine engine;
  c.build(engine);
  RaycastHit hit;
  const bool got = engine.Sys<Physics>().Raycast(c.ray, c.maxDistance, LayerMask::kEverything, hit);
  // Asserted rather than expected, because a wrong answer here would make the hit's fields below
  // meaningless.
  ASSERT_EQ(got, c.hit) << c.name;
  if (!c.hit) return;
  EXPECT_NEAR(hit.distance, c.distance, kEps) << c.name;
  // Distances are in world units, so the direction is brought to length 1 first. With {0, 0, 5}
  // the expected point would otherwise lie at z 45 instead of 9.
  const glm::vec3 dir = glm::normalize(c.ray.direction);
  EXPECT_LT(glm::length(hit.point - (c.ray.origin + dir * c.distance)), kEps) << c.name;
  if (c.normal != glm::vec3(0)) {
    EXPECT_LT(glm::length(hit.normal - c.normal), kEps) << c.name;
  }
  EXPECT_NEAR(glm::length(hit.normal), 1.0f, kEps) << c.name;
  ASSERT_NE(hit.gameObject, nullptr);
  EXPECT_EQ(hit.gameObject->name, "T");
  // Asking for the base type finds the box or the sphere alike, as each object built by the table
  // has one collider.
  EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<eng::Collider>());
}

const float kInf = Physics::kInfinity;
const float kRoot2 = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTableTest,
    ::testing::Values(
        RayCase{"box ahead",
                [](Engine& e) {
                  // Half of the size 2 is 1, so the near face is at 10 - 1 = 9 and its normal
                  // points back along the ray.
                  Box(e, "T", {0, 0, 10});
                },
                kForward,
                kInf,
                true,
                9,
                {0, 0, -1}},
        RayCase{"box beside the ray",
                [](Engine& e) {
                  // The box covers x 2 to 4 and the ray stays at x 0.
                  Box(e, "T", {3, 0, 10});
                },
                kForward,
                kInf,
                false,
                0,
                {}},
        RayCase{"box behind the origin",
                [](Engine& e) {
                  // The line through the ray does cross this box, but only at z -11 to -9, so
                  // crossings at negative distances must not count.
                  Box(e, "T", {0, 0, -10});
                },
                kForward,
                kInf,
                false,
                0,
                {}},
        RayCase{"box beyond max distance",
                [](Engine& e) {
                  // The face at 9 is just past the limit of 8.9, even though the ray's line meets
                  // the box.
                  Box(e, "T", {0, 0, 10});
                },
                kForward,
                8.9f,
                false,
                0,
                {}},
        RayCase{"box exactly at max distance",
                [](Engine& e) {
                  // The limit is inclusive: a face at 9 is still hit with a maximum distance of 9.
                  Box(e, "T", {0, 0, 10});
                },
                kForward,
                9.0f,
                true,
                9,
                {0, 0, -1}},
        RayCase{"origin inside the box",
                [](Engine& e) {
                  // The box covers z -0.5 to 1.5, so the ray starts inside. The far face at 1.5 is
                  // not reported as a hit.
                  Box(e, "T", {0, 0, 0.5f});
                },
                kForward,
                kInf,
                false,
                0,
                {}},
        RayCase{"box hit from the side",
                [](Engine& e) {
                  Box(e, "T", {10, 0, 0});
                },
                Ray{{0, 0, 0}, {1, 0, 0}},
                kInf,
                true,
                9,
                {-1, 0, 0}},
        RayCase{"unnormalised direction still measures world units",
                [](Engine& e) {
                  // The distance must be 9 world units, not 9 / 5 = 1.8 multiples of the direction
                  // given.
                  Box(e, "T", {0, 0, 10});
                },
                Ray{{0, 0, 0}, {0, 0, 5}},
                kInf,
                true,
                9,
                {0, 0, -1}},
        RayCase{"box centre offset is scaled and rotated",
                [](Engine& e) {
                  GameObject* go = Box(e, "T", {0, 0, 0});
                  go->transform().SetLocalScale(glm::vec3(2));
                  go->transform().SetLocalRotation(Euler(0, 90, 0));  // local +Z -> world +X
                  // Scaled by 2 and turned, the centre lands at (10, 0, 0). The size 1 also
                  // doubles, so the near face is at x 10 - 1 = 9.
                  go->GetComponent<BoxCollider>()->center = {0, 0, 5};
                  go->GetComponent<BoxCollider>()->size = glm::vec3(1);
                },
                Ray{{0, 0, 0}, {1, 0, 0}},
                kInf,
                true,
                9,
                {-1, 0, 0}},
        RayCase{"long box turned across the ray",
                [](Engine& e) {
                  GameObject* go = Box(e, "T", {0, 0, 10}, {1, 1, 6});
                  // The 6-long side now covers x -3 to 3 and catches the ray at x 2.5. The depth
                  // is 1, so the face is at 10 - 0.5 = 9.5.
                  go->transform().SetLocalRotation(Euler(0, 90, 0));  // long side along x
                },
                Ray{{2.5f, 0, 0}, {0, 0, 1}},
                kInf,
                true,
                9.5f,
                {0, 0, -1}},
        RayCase{"long box not turned misses the same ray",
                [](Engine& e) {
                  // Unturned, the box covers only x -0.5 to 0.5. Together with the case above this
                  // shows that it is the rotation that makes the hit.
                  Box(e, "T", {0, 0, 10}, {1, 1, 6});
                },
                Ray{{2.5f, 0, 0}, {0, 0, 1}},
                kInf,
                false,
                0,
                {}},
        RayCase{"box turned 45 degrees is hit on its edge",
                [](Engine& e) {
                  // Half the diagonal of a 2 by 2 square is the root of 2, so the edge facing the
                  // ray stands at about z 8.586.
                  Box(e, "T", {0, 0, 10})->transform().SetLocalRotation(Euler(0, 45, 0));
                },
                Ray{{0, 0.5f, 0}, {0, 0, 1}},
                kInf,
                true,
                10 - kRoot2,
                {}},
        RayCase{"scaled parent widens the box",
                [](Engine& e) {
                  GameObject* parent = e.CreateObject("P");
                  parent->transform().SetLocalScale({3, 1, 1});
                  GameObject* go = Box(e, "T", {0, 0, 0}, glm::vec3(1));
                  // Passing false keeps the local values, so the parent's scale applies: the unit
                  // box widens to x -1.5 to 1.5 and the ray at x 1.4 hits it. Without that scale
                  // it would end at x 0.5.
                  go->transform().SetParent(&parent->transform(), false);
                  go->transform().SetLocalPosition({0, 0, 10});  // world z 10 (no z scale)
                },
                Ray{{1.4f, 0, 0}, {0, 0, 1}},
                kInf,
                true,
                9.5f,
                {0, 0, -1}},
        RayCase{"sphere ahead",
                [](Engine& e) {
                  Sphere(e, "T", {0, 0, 10});
                },
                kForward,
                kInf,
                true,
                9,
                {0, 0, -1}},
        RayCase{"sphere grazed off centre",
                [](Engine& e) {
                  // At 0.6 off centre the surface lies sqrt(1 - 0.36) = 0.8 before the centre, so
                  // the hit is at z 9.2. The normal runs from the centre to that point, giving
                  // (0.6, 0, -0.8).
                  Sphere(e, "T", {0, 0, 10});
                },
                Ray{{0.6f, 0, 0}, {0, 0, 1}},
                kInf,
                true,
                10 - 0.8f,
                {0.6f, 0, -0.8f}},
        RayCase{"sphere just missed",
                [](Engine& e) { Sphere(e, "T", {0, 0, 10}); },
                Ray{{1.01f, 0, 0}, {0, 0, 1}},
                kInf,
                false,
                0,
                {}},
        RayCase{"origin inside the sphere",
                [](Engine& e) { Sphere(e, "T", {0, 0, 0.5f}); },
                kForward,
                kInf,
                false,
                0,
                {}},
        RayCase{
            "sphere radius follows the largest scale axis",
            [](Engine& e) { Sphere(e, "T", {0, 0, 10})->transform().SetLocalScale({1, 2, 0.5f}); },
            kForward,
            kInf,
            true,
            8,
            {0, 0, -1}}),
    [](const ::testing::TestParamInfo<RayCase>& info) {
      std::string s = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in these names, so "box ahead"
      // becomes "box_ahead". Two rows must not end up with the same name. The cast matters because
      // isalnum is undefined for negative char values.
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// ---------------------------------------------------------------- queries over the scene

class PhysicsTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so it relies on Define returning true when the same name
  // is given to the same layer again.
  void SetUp() override { ASSERT_TRUE(Layers::Define(8, "Building")); }
  // Turns a query into one string to compare: the name of the nearest object hit, or "none" for a
  // miss. By default it sees all layers and triggers too.
  std::string NearestName(const Ray& ray = kForward, float max = kInf,
                          int mask = LayerMask::kEverything, bool triggers = true) {
    RaycastHit hit;
    if (!physics().Raycast(ray, max, mask, hit, triggers)) return "none";
    return hit.gameObject->name;
  }
  Physics& physics() { return engine.Sys<Physics>(); }
  Engine engine;
};

TEST_F(PhysicsTest, NearestOfSeveralWinsWhateverTheCreationOrder) {
  Box(engine, "far", {0, 0, 30});
  Sphere(engine, "near", {0, 0, 10});
  Box(engine, "middle", {0, 0, 20});
  // Covers x 4 to 6, so it is closer than the others but off the ray.
  Box(engine, "aside", {5, 0, 5});
  EXPECT_EQ(NearestName(), "near");
  EXPECT_EQ(NearestName(kForward, 5.0f), "none");

  const auto all = physics().RaycastAll(kForward, kInf, LayerMask::kEverything);
  // The list comes back sorted by distance: 9, 19 and 29, unlike the creation order of far, near,
  // middle.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject->name, "near");
  EXPECT_EQ(all[1].gameObject->name, "middle");
  EXPECT_EQ(all[2].gameObject->name, "far");
  EXPECT_NEAR(all[2].distance, 29, kEps);
  // A limit of 20 keeps the faces at 9 and 19 and drops the one at 29.
  EXPECT_EQ(physics().RaycastAll(kForward, 20.0f, LayerMask::kEverything).size(), 2u);
}

TEST_F(PhysicsTest, LayerMaskAndTriggerFlagChooseWhatCanBeHit) {
  GameObject* castle = Box(engine, "castle", {0, 0, 20});
  castle->layer = Layers::NameToLayer("Building");
  GameObject* zone = Box(engine, "zone", {0, 0, 10});
  // The zone stands in front of the others, so it hides them unless triggers are left out.
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Box(engine, "ground", {0, 0, 30});

  EXPECT_EQ(NearestName(), "zone");
  EXPECT_EQ(NearestName(kForward, kInf, LayerMask::kEverything, false), "castle");
  EXPECT_EQ(NearestName(kForward, kInf, LayerMask::GetMask({"Building"})), "castle");
  // The zone is on the default layer as well, so the mask alone would still find it; turning
  // triggers off is what lets the ray reach the ground.
  EXPECT_EQ(NearestName(kForward, kInf, LayerMask::GetMask({"Default"}), false), "ground");
  EXPECT_EQ(NearestName(kForward, kInf, LayerMask::kNothing), "none");
  // The castle passes the mask, but its face at 19 is beyond the limit of 15.
  EXPECT_EQ(NearestName(kForward, 15.0f, LayerMask::GetMask({"Building"})), "none");
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsCount) {
  GameObject* root = engine.CreateObject("root");
  GameObject* near = Box(engine, "near", {0, 0, 10});
  // Passing true keeps the world position, so the box stays at z 10 under its new parent.
  near->transform().SetParent(&root->transform(), true);
  Box(engine, "far", {0, 0, 20});
  auto* col = near->GetComponent<BoxCollider>();
  EXPECT_EQ(physics().ColliderCount(), 2u);

  col->SetEnabled(false);
  EXPECT_EQ(NearestName(), "far");
  col->SetEnabled(true);
  EXPECT_EQ(NearestName(), "near");

  near->SetActive(false);
  EXPECT_EQ(NearestName(), "far");
  near->SetActive(true);
  root->SetActive(false);  // an inactive parent switches the child off too
  EXPECT_EQ(NearestName(), "far");
  root->SetActive(true);
  EXPECT_EQ(NearestName(), "near");

  engine.Destroy(near);
  EXPECT_EQ(NearestName(), "near");  // destruction is deferred to the end of the frame
  // A frame of zero length is enough to carry out the pending destruction.
  engine.Frame(0.0f);
  EXPECT_EQ(NearestName(), "far");
  EXPECT_EQ(physics().ColliderCount(), 1u);
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformAndClonesCollideToo) {
  GameObject* box = Box(engine, "box", {0, 0, 10});
  box->GetComponent<BoxCollider>()->isTrigger = true;
  box->GetComponent<BoxCollider>()->size = {1, 2, 3};
  // No frame runs between the move and the queries, so they must use the transform as it is now.
  // With depth 3 the near face is at 40 - 1.5 = 38.5, beyond the first limit of 30.
  box->transform().SetLocalPosition({0, 0, 40});
  EXPECT_EQ(NearestName(kForward, 30.0f), "none");
  EXPECT_EQ(NearestName(), "box");

  GameObject* copy = engine.Instantiate(box);
  copy->name = "copy";
  copy->transform().SetLocalPosition({0, 0, 5});
  auto* cc = copy->GetComponent<BoxCollider>();
  ASSERT_NE(cc, nullptr);
  EXPECT_TRUE(cc->isTrigger);
  EXPECT_EQ(cc->size, glm::vec3(1, 2, 3));
  EXPECT_EQ(NearestName(), "copy");
  // Half of the size (1, 2, 3) around (0, 0, 5) gives corners (-0.5, -1, 3.5) and (0.5, 1, 6.5).
  const eng::Bounds b = cc->bounds();
  EXPECT_LT(glm::length(b.min - glm::vec3(-0.5f, -1, 3.5f)), kEps);
  EXPECT_LT(glm::length(b.max - glm::vec3(0.5f, 1, 6.5f)), kEps);
}

TEST_F(PhysicsTest, BadRaysAndDistancesAreLoggedAndHitNothing) {
  // Stands in the path of a good forward ray, so the misses below come from the bad input and not
  // from an empty scene.
  Box(engine, "box", {0, 0, 10});
  RaycastHit hit;
  // A zero direction has no length to divide by, so it cannot be normalised.
  EXPECT_FALSE(physics().Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, kInf, LayerMask::kEverything, hit));
  EXPECT_TRUE(eng::Log::Contains(eng::PhysicsLog::RayNotFinite));
  EXPECT_FALSE(physics().Raycast(Ray{{0, 0, 0}, {0, NAN, 1}}, kInf, LayerMask::kEverything, hit));
  EXPECT_FALSE(physics().Raycast(kForward, -1.0f, LayerMask::kEverything, hit));
  EXPECT_TRUE(physics().RaycastAll(kForward, NAN, LayerMask::kEverything).empty());
  // The same hit went through three failed casts, and none of them may have filled it in.
  EXPECT_EQ(hit.collider, nullptr);
}

// ---------------------------------------------------------------- overlap tests

struct OverlapCase {
  const char* name;
  std::function<void(GameObject* a, GameObject* b)> place;  // both start as 2x2x2 boxes
  // A set flag replaces that box with a sphere of radius 1, which has the same reach along the
  // axes.
  bool sphereA, sphereB;
  bool overlap;
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

class OverlapTableTest : public ::testing::TestWithParam<OverlapCase> {};

// Both objects start at the origin and place then moves, turns or resizes them. The question is
// asked in both orders, because a mixed pair reaches the test once as box and sphere and once as
// sphere and box.
TEST_P(OverlapTableTest, ShapesOverlapExactly) {
  const OverlapCase& c = GetParam();
  Engine engine;
  GameObject* a = c.sphereA ? Sphere(engine, "a", {}) : Box(engine, "a", {});
  GameObject* b = c.sphereB ? Sphere(engine, "b", {}) : Box(engine, "b", {});
  c.place(a, b);
  // Taken only after place has run, so that the shape holds the final position, rotation, scale
  // and size.
  const auto sa = a->GetComponent<eng::Collider>()->worldShape();
  const auto sb = b->GetComponent<eng::Collider>()->worldShape();
  EXPECT_EQ(Physics::Overlap(sa, sb), c.overlap) << c.name;
  EXPECT_EQ(Physics::Overlap(sb, sa), c.overlap) << c.name << " (swapped)";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapTableTest,
    ::testing::Values(OverlapCase{"boxes apart",
                                  [](GameObject*, GameObject* b) {
                                    // The half sizes add up to 2, which leaves a gap of 0.1.
                                    b->transform().SetLocalPosition({2.1f, 0, 0});
                                  },
                                  false, false, false},
                      OverlapCase{"boxes touching",
                                  [](GameObject*, GameObject* b) {
                                    // Faces that just meet, at 1 + 1 = 2, count as overlapping.
                                    b->transform().SetLocalPosition({2, 0, 0});
                                  },
                                  false, false, true},
                      OverlapCase{"box corner turned into the other",
                                  [](GameObject*, GameObject* b) {
                                    // Turned 45 degrees, the box reaches 1.414 along x. 1 + 1.414
                                    // = 2.414 is more than 2.3, so its corner enters the other
                                    // box.
                                    b->transform().SetLocalPosition({2.3f, 0, 0});
                                    b->transform().SetLocalRotation(Euler(0, 0, 45));
                                  },
                                  false, false, true},
                      OverlapCase{"turned box just short",
                                  [](GameObject*, GameObject* b) {
                                    // Past the reach of 2.414, although the axis-aligned half size
                                    // plus corner differ from it by less than 0.1.
                                    b->transform().SetLocalPosition({2.5f, 0, 0});
                                    b->transform().SetLocalRotation(Euler(0, 0, 45));
                                  },
                                  false, false, false},
                      // Crossed edges: only the edge-by-edge axis (world y) separates these two.
                      OverlapCase{"crossed edges apart",
                                  [](GameObject* a, GameObject* b) {
                                    a->transform().SetLocalRotation(Euler(0, 0, 45));
                                    b->transform().SetLocalRotation(Euler(45, 0, 0));
                                    // Each box reaches 1.414 towards the other, 2.828 in all,
                                    // which is short of 2.88. On the tilted face normals they
                                    // still seem to overlap: the distance is 2.036 there against a
                                    // combined reach of 2.707.
                                    b->transform().SetLocalPosition({0, 2.88f, 0});
                                  },
                                  false, false, false},
                      OverlapCase{"crossed edges meeting",
                                  [](GameObject* a, GameObject* b) {
                                    a->transform().SetLocalRotation(Euler(0, 0, 45));
                                    b->transform().SetLocalRotation(Euler(45, 0, 0));
                                    // Now 2.7 is less than the combined reach of 2.828, so the two
                                    // edges cross into each other.
                                    b->transform().SetLocalPosition({0, 2.7f, 0});
                                  },
                                  false, false, true},
                      OverlapCase{"scaled box reaches",
                                  [](GameObject* a, GameObject* b) {
                                    a->transform().SetLocalScale({3, 1, 1});
                                    // Scaling gives the first box a reach of 3 along x, and 3 + 1
                                    // = 4 passes 3.9. Unscaled, the boxes would be well apart.
                                    b->transform().SetLocalPosition({3.9f, 0, 0});
                                  },
                                  false, false, true},
                      OverlapCase{"sphere near a box corner but outside",
                                  [](GameObject* a, GameObject*) {
                                    a->transform().SetLocalPosition({1.5f, 1.5f, 0});
                                    // The nearest point of the box is (1, 1, 0), 0.707 away, so a
                                    // radius of 0.6 falls short. The sphere's bounding box does
                                    // overlap, since 1.5 - 0.6 = 0.9 is below 1, so comparing
                                    // bounds alone would get this wrong.
                                    a->GetComponent<SphereCollider>()->radius = 0.6f;
                                  },
                                  true, false, false},
                      OverlapCase{"sphere over a box corner",
                                  [](GameObject* a, GameObject*) {
                                    a->transform().SetLocalPosition({1.5f, 1.5f, 0});
                                    // Same place as above, but 0.75 exceeds the 0.707 to the
                                    // corner.
                                    a->GetComponent<SphereCollider>()->radius = 0.75f;
                                  },
                                  true, false, true},
                      OverlapCase{"sphere inside a box", [](GameObject*, GameObject*) {}, true,
                                  false, true},
                      OverlapCase{"spheres apart",
                                  [](GameObject*, GameObject* b) {
                                    // The radii add up to 2, just less than 2.01.
                                    b->transform().SetLocalPosition({0, 0, 2.01f});
                                  },
                                  true, true, false},
                      OverlapCase{"spheres touching",
                                  [](GameObject*, GameObject* b) {
                                    // A distance equal to the sum of the radii counts as overlap,
                                    // as it does for boxes.
                                    b->transform().SetLocalPosition({0, 0, 2});
                                  },
                                  true, true, true}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) {
      std::string s = info.param.name;
      // The same naming rule as in the ray table: characters other than letters and digits become
      // underscores.
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// ---------------------------------------------------------------- trigger contacts

std::vector<std::string>* g_events = nullptr;

// Records "<own object> < <other object>" for every trigger enter it is told about.
class TriggerProbe : public eng::Cloneable<TriggerProbe> {
 public:
  // Writes its line before calling onEnter, so an event is on record even if the handler destroys
  // or disables something.
  void OnTriggerEnter(eng::Collider* other) override {
    if (g_events) g_events->push_back(name() + "<" + other->gameObject()->name);
    if (onEnter) onEnter(other);
  }
  // Optional reaction for a single test; left empty, the probe only records.
  std::function<void(eng::Collider*)> onEnter;
};

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // Runs before the fixture's members are destroyed, so nothing a probe hears while the engine
  // shuts down can reach the list.
  void TearDown() override { g_events = nullptr; }
  // Empties the list as it returns it, so each check sees only what happened since the last Take.
  std::vector<std::string> Take() {
    auto e = events;
    events.clear();
    return e;
  }
  // Returns its argument so that it can wrap Box or Sphere directly.
  GameObject* Probe(GameObject* go) {
    go->AddComponent<TriggerProbe>();
    return go;
  }
  void Step() { engine.Frame(0.02f); }  // exactly one fixed step
  std::vector<std::string> events;
  Engine engine;
};

using V = std::vector<std::string>;

TEST_F(TriggerTest, EnterFiresOnceOnBothSidesPerNewContactOnTheFixedStep) {
  GameObject* castle = Probe(Box(engine, "castle", {0, 0, 10}));
  GameObject* rocket = Probe(Sphere(engine, "rocket", {0, 0, 0}, 0.5f));
  rocket->GetComponent<SphereCollider>()->isTrigger = true;
  Step();
  EXPECT_TRUE(Take().empty());

  rocket->transform().SetLocalPosition({0, 0, 8.6f});  // touches the castle's face at z 9
  engine.Frame(0.01f);                               // no fixed step in this frame
  EXPECT_TRUE(Take().empty());
  engine.Frame(0.01f);  // the accumulator reaches one step
  // Both sides are told, and the object created first hears first. The order of the list is part
  // of the check.
  EXPECT_EQ(Take(), (V{"castle<rocket", "rocket<castle"}));
  // The overlap goes on through three more steps without a second enter event.
  for (int i = 0; i < 3; ++i) Step();
  rocket->transform().SetLocalPosition({0, 0, 9.5f});  // deeper in: the same contact
  Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(engine.Sys<Physics>().ContactCount(), 1u);

  // Moving away ends the contact, which is what makes the return below count as new.
  rocket->transform().SetLocalPosition({0, 0, 0});
  Step();
  EXPECT_EQ(engine.Sys<Physics>().ContactCount(), 0u);
  rocket->transform().SetLocalPosition({0, 0, 9});
  Step();
  EXPECT_EQ(Take(), (V{"castle<rocket", "rocket<castle"}));
  (void)castle;
}

TEST_F(TriggerTest, SolidPairsAndCollidersOfOneObjectMakeNoContact) {
  Probe(Box(engine, "wall", {0, 0, 0}));
  Probe(Box(engine, "crate", {0.5f, 0, 0}));
  GameObject* both = Probe(Box(engine, "both", {10, 0, 0}));
  // The trigger sphere sits right inside its own object's box, and the object is too far from the
  // others to meet them, so an event here could only come from the object touching itself.
  both->AddComponent<SphereCollider>()->isTrigger = true;
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, TwoTriggersMeetAndEveryComponentHearsIncludingDisabledOnes) {
  GameObject* zone = Probe(Box(engine, "zone", {0, 0, 0}, glm::vec3(4)));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  // A second probe on the same object. It is disabled but still told, which is why the same line
  // is expected twice; the rocket carries no probe and records nothing.
  zone->AddComponent<TriggerProbe>()->SetEnabled(false);
  GameObject* rocket = Sphere(engine, "rocket", {1, 0, 0}, 0.5f);
  rocket->GetComponent<SphereCollider>()->isTrigger = true;
  Step();
  EXPECT_EQ(Take(), (V{"zone<rocket", "zone<rocket"}));
}

TEST_F(TriggerTest, SwitchingAColliderOffLeavesTheContactAndBackOnEntersAgain) {
  Probe(Box(engine, "castle", {0, 0, 0}));
  GameObject* rocket = Probe(Sphere(engine, "rocket", {0, 0, 0}, 0.5f));
  auto* col = rocket->GetComponent<SphereCollider>();
  col->isTrigger = true;
  Step();
  EXPECT_EQ(Take().size(), 2u);
  col->SetEnabled(false);
  // The contact is gone as soon as the collider is switched off, before another step runs.
  EXPECT_EQ(engine.Sys<Physics>().ContactCount(), 0u);
  Step();
  col->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (V{"castle<rocket", "rocket<castle"}));
  // Deactivating the whole object must act like disabling its collider: after the return, both
  // sides hear an enter again.
  rocket->SetActive(false);
  Step();
  rocket->SetActive(true);
  Step();
  EXPECT_EQ(Take().size(), 2u);
}

// Colliders at rest are not tested again, so what changes without a move must still count.
TEST_F(TriggerTest, RestingCollidersNoticeATriggerFlagASizeAndAParentThatMoves) {
  GameObject* holder = engine.CreateObject("holder");
  GameObject* wall = Probe(Box(engine, "wall", {0, 0, 0}));
  wall->transform().SetParent(&holder->transform(), false);
  GameObject* crate = Probe(Box(engine, "crate", {0.5f, 0, 0}));
  auto* crateBox = crate->GetComponent<BoxCollider>();
  Physics& physics = engine.Sys<Physics>();
  Step();
  EXPECT_TRUE(Take().empty()) << "two solid boxes make no contact";

  // Only the flag changes here. Nothing moves, so the pair has to be tested again for this reason
  // alone.
  crateBox->isTrigger = true;
  Step();
  EXPECT_EQ(Take(), (V{"wall<crate", "crate<wall"})) << "turned into a trigger, it enters";
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_TRUE(Take().empty()) << "at rest: the same contact";
  EXPECT_EQ(physics.ContactCount(), 1u);

  crateBox->isTrigger = false;
  Step();
  EXPECT_EQ(physics.ContactCount(), 0u) << "solid again: the contact ends";
  crateBox->isTrigger = true;
  Step();
  EXPECT_EQ(Take().size(), 2u);

  // The wall's own local position is untouched, but it now covers x 4 to 6 while the crate ends at
  // 1.5.
  holder->transform().SetLocalPosition({5, 0, 0});  // the wall's parent takes it away
  Step();
  EXPECT_EQ(physics.ContactCount(), 0u);
  // Half of 8 around x 0.5 reaches 4.5, past the wall's near side at 4, with no transform changed.
  crateBox->size = glm::vec3(8.0f);  // the crate grows into the wall where it stands
  Step();
  EXPECT_EQ(Take(), (V{"wall<crate", "crate<wall"}));
  EXPECT_EQ(physics.ContactCount(), 1u);
}

TEST_F(TriggerTest, ContactsOfDestroyedObjectsAreForgotten) {
  Probe(Box(engine, "castle", {0, 0, 0}));
  GameObject* rocket = Probe(Sphere(engine, "rocket", {0, 0, 0}, 0.5f));
  rocket->GetComponent<SphereCollider>()->isTrigger = true;
  Step();
  // Drops the first rocket's enter events so that the last check sees only those of the new one.
  Take();
  engine.Destroy(rocket);
  // Destroy is deferred to the end of a frame, so this step is what removes the rocket and its
  // contact.
  Step();
  EXPECT_EQ(engine.Sys<Physics>().ContactCount(), 0u);
  // A new rocket in the very same place (maybe at the very same address) is a new contact.
  GameObject* next = Probe(Sphere(engine, "next", {0, 0, 0}, 0.5f));
  next->GetComponent<SphereCollider>()->isTrigger = true;
  Step();
  EXPECT_EQ(Take(), (V{"castle<next", "next<castle"}));
}

TEST_F(TriggerTest, AKillZoneMayDestroyWhatEntersItEvenAtOnce) {
  GameObject* zone = Probe(Box(engine, "zone", {0, 0, 0}, glm::vec3(10)));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  // The handler destroys a party to the very contact being delivered, while others are still
  // waiting their turn.
  zone->GetComponent<TriggerProbe>()->onEnter = [this](eng::Collider* other) {
    engine.DestroyImmediate(other->gameObject());
  };
  // The two spheres cover x 0.5 to 1.5 and -1.5 to -0.5, so they meet the zone but not each other.
  Probe(Sphere(engine, "a", {1, 0, 0}, 0.5f));
  Probe(Sphere(engine, "b", {-1, 0, 0}, 0.5f));
  Step();
  // Each victim lives to the end of the frame (an immediate destroy inside the contact walk
  // waits, with a warning), so it hears of the zone too.
  EXPECT_EQ(Take(), (V{"zone<a", "a<zone", "zone<b", "b<zone"}));
  EXPECT_TRUE(eng::Log::Contains(eng::EngineLog::DestroyImmediateDeferred, eng::LogLevel::Warning));
  EXPECT_TRUE(eng::Log::Contains("DestroyImmediate('a') during the fixed step"));
  // Once the frame is over the postponed destruction has happened, and the contacts went with the
  // objects.
  EXPECT_EQ(engine.FindAnyByName("a"), nullptr);
  EXPECT_EQ(engine.FindAnyByName("b"), nullptr);
  EXPECT_EQ(engine.Sys<Physics>().ContactCount(), 0u);
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, AColliderSwitchedOffByAHandlerTakesNoFurtherContactsThatStep) {
  // The rocket is enabled first, so its contact with the castle is delivered first.
  GameObject* rocket = Probe(Sphere(engine, "rocket", {0, 0, 0}, 0.5f));
  auto* col = rocket->GetComponent<SphereCollider>();
  col->isTrigger = true;
  Probe(Box(engine, "castle", {0, 0, 0}));
  GameObject* zone = Probe(Box(engine, "zone", {0, 0, 0}, glm::vec3(10)));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  rocket->GetComponent<TriggerProbe>()->onEnter = [col](eng::Collider* other) {
    // Disables the rocket while its contact with the zone is still to come in the same step.
    if (other->gameObject()->name == "castle") col->SetEnabled(false);  // explode
  };
  Step();
  // The castle still hears of the rocket, since that contact was already being delivered. The
  // rocket and zone pair is dropped, while the castle and zone, which the handler did not touch,
  // meet as usual.
  EXPECT_EQ(Take(), (V{"rocket<castle", "castle<rocket", "castle<zone", "zone<castle"}));
}

}  // namespace
