// Looking components up by type: the per-type lists the engine keeps must give what a walk over
// every live component would, in creation order, however the world changed since the last ask.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace find_objects_test {

class Base : public eng::Component {};
class Derived : public Base {};
// A second base after Component: the found pointer must be the interface part, not the object's
// start.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
class TaggedPart : public eng::Component, public Tagged {};

// Destroys another object from inside a lookup-heavy hook, as game code does.
class Killer : public eng::Component {
 public:
  eng::GameObject* victim = nullptr;
  void Update() override {
    if (victim) engine().DestroyImmediate(victim);
    victim = nullptr;
    seenAfter = engine().FindObjectsOfType<Base>().size();
  }
  std::size_t seenAfter = 0;
};

TEST(FindObjects, FollowsAddsDestroysAndActivityInCreationOrder) {
  eng::Engine engine;
  auto* a = engine.CreateObject("a")->AddComponent<Base>();
  auto* bObject = engine.CreateObject("b");
  auto* b = bObject->AddComponent<Derived>();
  EXPECT_EQ(engine.FindObjectsOfType<Base>(), (std::vector<Base*>{a, b}));
  EXPECT_EQ(engine.FindObjectsOfType<Derived>(), (std::vector<Derived*>{b}));
  EXPECT_EQ(engine.FindObjectOfType<Derived>(), b);

  auto* c = engine.CreateObject("c")->AddComponent<Base>();  // added after the lists were built
  EXPECT_EQ(engine.FindObjectsOfType<Base>(), (std::vector<Base*>{a, b, c}));

  bObject->SetActive(false);
  EXPECT_EQ(engine.FindObjectsOfType<Base>(), (std::vector<Base*>{a, c}));
  EXPECT_EQ(engine.FindObjectsOfType<Base>(true), (std::vector<Base*>{a, b, c}));
  EXPECT_EQ(engine.FindObjectOfType<Derived>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Derived>(true), b);

  engine.Destroy(a->gameObject());  // deferred: gone from lookups once the frame ends
  engine.Frame(0.02f);
  EXPECT_EQ(engine.FindObjectsOfType<Base>(true), (std::vector<Base*>{b, c}));
  engine.DestroyImmediate(bObject);
  EXPECT_EQ(engine.FindObjectsOfType<Base>(true), (std::vector<Base*>{c}));
  engine.Frame(0.02f);  // the freed entries are compacted away; what is left stays found
  EXPECT_EQ(engine.FindObjectsOfType<Base>(true), (std::vector<Base*>{c}));
}

TEST(FindObjects, CrossCastsToASecondBaseAndSurvivesDestructionMidFrame) {
  eng::Engine engine;
  auto* part = engine.CreateObject("t")->AddComponent<TaggedPart>();
  const std::vector<Tagged*> found = engine.FindObjectsOfType<Tagged>();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], static_cast<Tagged*>(part));
  EXPECT_EQ(found[0]->tag, 7);

  auto* killer = engine.CreateObject("k")->AddComponent<Killer>();
  engine.CreateObject("x")->AddComponent<Base>();
  killer->victim = engine.CreateObject("v");
  killer->victim->AddComponent<Base>();
  EXPECT_EQ(engine.FindObjectsOfType<Base>().size(), 2u);
  engine.Frame(0.02f);  // Start, then Update destroys the victim and looks again
  engine.Frame(0.02f);
  EXPECT_EQ(killer->seenAfter, 1u);
  EXPECT_EQ(engine.FindObjectsOfType<Base>().size(), 1u);
}

}  // namespace
