// World values of transforms and colliders are kept between reads. These tests change the local
// pose in every way the game does (local and world setters, re-parenting, a parent higher up)
// and check each read against the world value worked out afresh from the locals.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

namespace transform_cache_test {

// The world matrix from the local fields alone, parent first, without any cache.
glm::mat4 Fresh(const eng::Transform& t) {
  // glm::translate and glm::scale multiply on the right, so m = T * R * S: a point is scaled, then
  // turned, then moved. The tests compare with ==, so even the order of the float operations
  // matters here.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  m = glm::scale(m, t.localScale());
  return t.parent() ? Fresh(*t.parent()) * m : m;
}

// Multiplies the local rotations, parent first. Taking the rotation out of the world matrix would
// go wrong here, because the middle object's uneven scale skews it.
glm::quat FreshRotation(const eng::Transform& t) {
  return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// A three-level hierarchy plus a separate root to re-parent under. Members are initialised in
// declaration order, so engine has to come first and each parent before its child.
struct Chain {
  eng::Engine engine;
  eng::GameObject* top = engine.CreateObject("top");
  eng::GameObject* mid = engine.CreateObject("mid", &top->transform());
  eng::GameObject* leaf = engine.CreateObject("leaf", &mid->transform());
  eng::GameObject* other = engine.CreateObject("other");
  // The middle gets both a rotation and an uneven scale, so a missed update anywhere above the
  // leaf shows in the leaf's world position.
  Chain() {
    top->transform().SetLocalPosition({1, 2, 3});
    mid->transform().SetLocalEulerAngles({10, 20, 30});
    mid->transform().SetLocalScale({2, 1, 0.5f});
    leaf->transform().SetLocalPosition({0, 0, 4});
    other->transform().SetLocalPosition({-5, 0, 0});
  }
};

TEST(TransformCache, EveryReadFollowsTheLatestLocalPoseUpTheChain) {
  struct Case {
    const char* what;
    // May be empty, as in the last case; calling an empty std::function throws, hence the check
    // before the call.
    std::function<void(Chain&)> change;
    // Whether the leaf's stamp has to change. The cases that leave the pose as it was pass false.
    bool moves = true;
  };
  const Case cases[] = {
      {"the leaf's own position, written directly",
       [](Chain& c) {
         c.leaf->transform().SetLocalPosition({1.5f, 0, 4});
       }},
      {"the top's position, two parents up",
       [](Chain& c) {
         c.top->transform().SetLocalPosition({7, -1, 0});
       }},
      {"the middle's rotation, by its Euler setter",
       [](Chain& c) {
         c.mid->transform().SetLocalEulerAngles({0, 90, 0});
       }},
      {"the middle's scale, one axis",
       [](Chain& c) {
         c.mid->transform().SetLocalScale({2, 3, 0.5f});
       }},
      {"a world position set on the leaf",
       [](Chain& c) {
         // The setter turns a world position into a local one through the parents; Fresh then
         // rebuilds the world value from that local one.
         c.leaf->transform().SetPosition({4, 4, 4});
       }},
      {"re-parenting the middle, keeping its local pose",
       [](Chain& c) { c.mid->transform().SetParent(&c.other->transform(), false); }},
      {"re-parenting the leaf to the root level",
       [](Chain& c) { c.leaf->transform().SetParent(nullptr, false); }},
      {"a zero turned into a negative zero",
       [](Chain& c) {
         c.top->transform().SetLocalPosition({-0.0f, 2, 3});
       }},
      {"the top moving after only the middle was read again",
       [](Chain& c) {
         // Reading the middle brings its own value up to date but not the leaf's. The top then
         // moves, so the leaf must notice a change two levels up as well as its own.
         c.leaf->transform().SetLocalPosition({0, 1, 4});
         (void)c.mid->transform().position();
         c.top->transform().SetLocalPosition({0, 0, 0});
       }},
      {"the same bits written again",
       [](Chain& c) {
         // These are the values Chain() set, so writing them again must not count as a change.
         c.top->transform().SetLocalPosition({1, 2, 3});
         c.mid->transform().SetLocalScale({2, 1, 0.5f});
       },
       false},
      {"nothing at all", nullptr, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new chain per case keeps one change from leaking into the next.
    Chain c;
    const eng::Transform& leaf = c.leaf->transform();
    // Fill every cache first, so a stale value would be there to be returned.
    (void)leaf.LocalToWorld();
    (void)leaf.position();
    (void)leaf.rotation();
    (void)leaf.lossyScale();
    // Taken after the reads above, so the stamp belongs to the values now cached.
    const std::uint64_t before = leaf.WorldStamp();
    if (k.change) k.change(c);
    // Reads local fields only, so it cannot refresh a stale cache before the checks below.
    const glm::mat4 fresh = Fresh(leaf);
    EXPECT_EQ(leaf.LocalToWorld(), fresh);
    // glm matrices are stored by column; column 3 holds the translation.
    EXPECT_EQ(leaf.position(), glm::vec3(fresh[3]));
    EXPECT_EQ(leaf.rotation(), FreshRotation(leaf));
    EXPECT_EQ(leaf.TransformPoint({1, 1, 1}), glm::vec3(fresh * glm::vec4(1, 1, 1, 1)));
    if (k.moves)
      EXPECT_NE(leaf.WorldStamp(), before) << "a changed pose gets a new stamp";
    else
      EXPECT_EQ(leaf.WorldStamp(), before) << "an unchanged pose keeps its stamp";
  }
}

TEST(ColliderCache, ShapesFollowTheirTransformsAndTheirOwnSize) {
  eng::Engine e;
  eng::GameObject* parent = e.CreateObject("parent");
  eng::GameObject* boxObject = e.CreateObject("box", &parent->transform());
  auto* box = boxObject->AddComponent<eng::BoxCollider>();
  eng::GameObject* ballObject = e.CreateObject("ball");
  auto* ball = ballObject->AddComponent<eng::SphereCollider>();
  auto& physics = e.Sys<eng::Physics>();
  const eng::Ray down{{0, 10, 0}, {0, -1, 0}};
  eng::RaycastHit hit;

  // The box's top is half its unit height above the origin, at 0.5. ASSERT stops the test on a
  // miss, since hit would then hold nothing worth reading.
  ASSERT_TRUE(physics.Raycast(down, 100, eng::LayerMask::kEverything, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_FLOAT_EQ(hit.point.y, 0.5f);

  parent->transform().SetLocalPosition({0, 2, 0});  // the parent moves: so does the box
  ASSERT_TRUE(physics.Raycast(down, 100, eng::LayerMask::kEverything, hit));
  // The parent's 2 plus the half height 0.5.
  EXPECT_FLOAT_EQ(hit.point.y, 2.5f);

  box->size.y = 3.0f;  // the box grows without its transform moving
  // Now 2 + 3 / 2 = 3.5. Only the size changed, so a shape cached on the transform's stamp alone
  // would still answer 2.5. The bounds must agree with the ray.
  ASSERT_TRUE(physics.Raycast(down, 100, eng::LayerMask::kEverything, hit));
  EXPECT_FLOAT_EQ(hit.point.y, 3.5f);
  EXPECT_FLOAT_EQ(box->bounds().max.y, 3.5f);

  parent->transform().SetLocalPosition({10, 2, 0});  // out of the ray's way: the ball is hit now
  // The ball sits at the origin, so its top is at its radius, 2.
  ball->radius = 2.0f;
  ASSERT_TRUE(physics.Raycast(down, 100, eng::LayerMask::kEverything, hit));
  EXPECT_EQ(hit.collider, ball);
  EXPECT_FLOAT_EQ(hit.point.y, 2.0f);
}

// A trigger that moves into a resting box and out again: the contact begins once per entry,
// whatever axis the colliders are spread along.
TEST(ColliderCache, MovingTriggersEnterRestingBoxesOncePerEntry) {
  // Counts begin events only; nothing is recorded while a contact lasts or when it ends.
  struct Counter : eng::Component {
    int entered = 0;
    void OnTriggerEnter(eng::Collider*) override { ++entered; }
  };
  // Repeated per axis, since a search that sorts colliders along one axis sees the same row spread
  // out in one run and stacked in the others.
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE("spread along axis " + std::to_string(axis));
    eng::Engine e;
    std::vector<eng::GameObject*> rests;
    for (int i = 0; i < 5; ++i) {
      eng::GameObject* rest = e.CreateObject("rest" + std::to_string(i));
      glm::vec3 at(0.0f);
      // Centres at 0, 3, 6, 9 and 12 leave gaps of 2 between unit boxes, so the mover can touch
      // only one at a time.
      at[axis] = 3.0f * static_cast<float>(i);
      rest->transform().SetLocalPosition(at);
      rest->AddComponent<eng::BoxCollider>();
      rests.push_back(rest);
    }
    eng::GameObject* mover = e.CreateObject("mover");
    mover->AddComponent<eng::BoxCollider>()->isTrigger = true;
    auto* counter = mover->AddComponent<Counter>();
    glm::vec3 at(0.0f);
    // Well past the last box at 12, so the first frames must report nothing.
    at[axis] = 20.0f;
    mover->transform().SetLocalPosition(at);
    for (int step = 0; step < 2; ++step) e.Frame(0.02f);
    EXPECT_EQ(counter->entered, 0);
    at[axis] = 6.0f;  // onto the third box
    mover->transform().SetLocalPosition(at);
    e.Frame(0.02f);
    // A second frame in the same place: staying in contact is not another entry.
    e.Frame(0.02f);
    EXPECT_EQ(counter->entered, 1);
    at[axis] = 20.0f;
    mover->transform().SetLocalPosition(at);
    // One frame apart lets the contact end; without it the move back would look like a contact
    // that never stopped.
    e.Frame(0.02f);
    at[axis] = 6.0f;
    mover->transform().SetLocalPosition(at);
    e.Frame(0.02f);
    EXPECT_EQ(counter->entered, 2) << "out and back in is a second entry";
  }
}

}  // namespace
