/*
 * Exercises a per-type shortcut to a component in the current engine's scene: the first lookup
 * searches active objects and later ones return the remembered result. Two empty-bodied component
 * types show that the memory is separate for each type. What is remembered outlives a single call,
 * so the tests check the moments when it must be dropped, which are the destruction of an instance
 * and the end of an engine.
 */
#include "game/core/singleton.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace game {
namespace singleton_test {

class Manager : public Singleton<Manager> {
 public:
  int id = 0;
};

class OtherManager : public Singleton<OtherManager> {};

TEST(SingletonTest, InstanceIsFoundLazilyAndRemembered) {
  eng::Engine engine;
  EXPECT_EQ(Manager::Instance(), nullptr);  // nothing in the scene yet, and no error
  auto* first = engine.CreateObject("first")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  engine.CreateObject("second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(OtherManager::Instance(), nullptr);  // one remembered instance per type
}

TEST(SingletonTest, InactiveComponentsAreNotFound) {
  eng::Engine engine;
  eng::GameObject* holder = engine.CreateObject("holder");
  holder->AddComponent<Manager>();
  holder->SetActive(false);
  EXPECT_EQ(Manager::Instance(), nullptr);
  // The failed lookup above must not be remembered: once the object is active, the next call has
  // to search again.
  holder->SetActive(true);
  EXPECT_NE(Manager::Instance(), nullptr);
}

TEST(SingletonTest, DestroyingAnyInstanceForgetsTheRememberedOne) {
  eng::Engine engine;
  auto* first = engine.CreateObject("first")->AddComponent<Manager>();
  auto* second = engine.CreateObject("second")->AddComponent<Manager>();
  // The ids tell the instances apart after the lookup, when the memory has been cleared in
  // between.
  first->id = 1;
  second->id = 2;
  ASSERT_EQ(Manager::Instance(), first);
  // Destroying the one not remembered still clears the reference; the next lookup finds first.
  engine.DestroyImmediate(second->gameObject());
  EXPECT_EQ(Manager::Instance()->id, 1);
  engine.DestroyImmediate(first->gameObject());
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto* third = engine.CreateObject("third")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), third);
}

TEST(SingletonTest, AnInstanceFromAFinishedEngineIsAbsent) {
  {
    // The inner block ends this engine before the next one starts; a pointer kept beyond it would
    // dangle.
    eng::Engine engine;
    engine.CreateObject("m")->AddComponent<Manager>();
    ASSERT_NE(Manager::Instance(), nullptr);
  }
  eng::Engine next;
  EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace
}  // namespace game
