/*
 * Checks transforms on small hierarchies whose poses can be worked out by hand. Each test builds
 * its own engine and gets its objects from it, so no state passes between tests and the raw
 * pointers stay good until the test ends. Poses are set through one space and read back through
 * another, and compared within a tolerance because rotations bring rounding; parents, children and
 * sibling order are compared exactly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/engine.h"

namespace transform_test {

bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(Transform, WorldPoseComposesThroughParents) {
  eng::Engine e;
  auto* p = e.CreateObject("P");
  auto* c = e.CreateObject("C", &p->transform());
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalEulerAngles({0, 90, 0});
  p->transform().SetLocalScale(glm::vec3(2));
  c->transform().SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(Near(c->transform().position(), {12, 0, 0}));  // +Z turned to +X, scaled by 2
  // Minus the parent's position this is (0, 4, 0); a turn about Y leaves it alone, and dividing by
  // the scale 2 gives (0, 2, 0).
  c->transform().SetPosition({10, 4, 0});
  EXPECT_TRUE(Near(c->transform().localPosition(), {0, 2, 0}));
}

TEST(Transform, EulerAnglesRoundTrip) {
  eng::Engine e;
  auto& t = e.CreateObject("T")->transform();
  // Angles must come back in the form they were given: 270, for example, and not -90.
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {10, 200, 350}, {80, 10, 20}};
  for (const auto& angles : cases) {
    t.SetLocalEulerAngles(angles);
    EXPECT_TRUE(Near(t.localEulerAngles(), angles, 1e-2f)) << angles.x << "," << angles.y << "," << angles.z;
  }
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
  eng::Engine e;
  auto* p = e.CreateObject("P");
  p->transform().SetLocalPosition({5, 0, 0});
  auto* c = e.CreateObject("C");
  c->transform().SetLocalPosition({1, 1, 1});
  // Keeping the world pose makes the local position (-4, 1, 1).
  c->transform().SetParent(&p->transform(), true);
  EXPECT_TRUE(Near(c->transform().position(), {1, 1, 1}));
  // Detaching with the world pose kept makes the local position (1, 1, 1) again. The next call
  // keeps that local value, so the world position becomes 5 + 1 = 6 in x.
  c->transform().SetParent(nullptr, true);
  c->transform().SetParent(&p->transform(), false);
  EXPECT_TRUE(Near(c->transform().position(), {6, 1, 1}));
}

TEST(Transform, ReparentingUnderAnInactiveParentDisablesAndRefusesCycles) {
  eng::Engine e;
  auto* off = e.CreateObject("Off");
  off->SetActive(false);
  auto* c = e.CreateObject("C");
  c->transform().SetParent(&off->transform());
  EXPECT_FALSE(c->activeInHierarchy());
  off->transform().SetParent(&c->transform());  // would be a cycle
  EXPECT_EQ(off->transform().parent(), nullptr);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
  eng::Engine e;
  auto& t = e.CreateObject("T")->transform();
  t.SetLocalPosition({0, 0, -10});
  t.LookAt({0, 0, 0});
  EXPECT_TRUE(Near(t.forward(), {0, 0, 1}));
  t.LookAt({10, 0, -10});
  EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
}

TEST(Transform, SiblingOrderAndFindByPath) {
  eng::Engine e;
  auto* root = e.CreateObject("Root");
  auto* a = e.CreateObject("A", &root->transform());
  auto* b = e.CreateObject("B", &root->transform());
  e.CreateObject("Leaf", &b->transform());
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
  b->transform().SetSiblingIndex(0);
  EXPECT_EQ(root->transform().GetChild(0), &b->transform());
  // A is already last after B moved to the front, so the order must stay B, A.
  a->transform().SetAsLastSibling();
  EXPECT_EQ(root->transform().GetChild(1), &a->transform());
  ASSERT_NE(root->transform().Find("B/Leaf"), nullptr);
  EXPECT_EQ(root->transform().Find("B/Nope"), nullptr);
  // Find takes a path below the root, while Path includes the root's own name.
  EXPECT_EQ(root->transform().Find("B/Leaf")->gameObject()->Path(), "Root/B/Leaf");
}

}  // namespace
