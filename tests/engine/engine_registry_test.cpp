// The current engine and the state each engine keeps for the static facades.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scenes.h"

namespace engine_registry_test {

// Records which engine the facades resolved to while its hooks ran.
class WhoIsCurrent : public eng::Component {
 public:
  void Update() override { seen.push_back(eng::Engine::Current()); }
  std::vector<eng::Engine*> seen;
};

// A slot type private to these tests. The registry finds slots by type and makes one on first
// request, so an engine that never touched it reads 0.
struct Counter {
  int value = 0;
};

bool HasLine(const char* text) {
  return eng::Log::Contains(text);
}

// When the current engine goes, the newest one still alive takes over; destroying another changes
// nothing. In "middle last", removing 0 leaves 2 current, and removing 2 hands over to 1.
TEST(CurrentEngineTest, EnginesDestroyedInAnyOrderNeverLeaveADanglingCurrent) {
  struct Case {
    const char* what;
    std::vector<int> destroyOrder;  // indexes into three engines made 0, 1, 2
    std::vector<int> currentAfter;  // Current() after each destruction, -1 for none
  };
  const Case cases[] = {
      {"newest first", {2, 1, 0}, {1, 0, -1}},
      {"oldest first", {0, 1, 2}, {2, 2, -1}},
      {"middle first", {1, 2, 0}, {2, 0, -1}},
      {"middle last", {0, 2, 1}, {2, 1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<eng::Engine>> engines;
    // Addresses kept for comparison after their engines are gone; they are never dereferenced.
    std::vector<eng::Engine*> raw;
    for (int i = 0; i < 3; ++i) {
      engines.push_back(std::make_unique<eng::Engine>());
      raw.push_back(engines.back().get());
      EXPECT_EQ(eng::Engine::Current(), raw.back()) << "a new engine is current";
    }
    for (std::size_t k = 0; k < c.destroyOrder.size(); ++k) {
      // Reset in place rather than erased, so the indexes in destroyOrder keep pointing at the
      // same engines.
      engines[static_cast<std::size_t>(c.destroyOrder[k])].reset();
      const int want = c.currentAfter[k];
      EXPECT_EQ(eng::Engine::Current(), want < 0 ? nullptr : raw[static_cast<std::size_t>(want)])
          << "after destroying engine " << c.destroyOrder[k];
    }
  }
}

TEST(CurrentEngineTest, AScopeAndTheEnginesOwnCallsMakeItCurrentForTheirTime) {
  eng::Engine older;
  auto* probe = older.CreateObject("Probe")->AddComponent<WhoIsCurrent>();
  eng::Engine newer;
  ASSERT_EQ(eng::Engine::Current(), &newer);

  // The newer engine is current here, so the probe sees the older one only if Frame switches
  // engines for its duration.
  older.Frame(0.02f);
  older.Frame(0.02f);
  EXPECT_EQ(probe->seen, (std::vector<eng::Engine*>{&older, &older})) << "Frame runs in its engine";
  EXPECT_EQ(eng::Engine::Current(), &newer) << "and hands back the current one";

  {
    eng::EngineScope scope(older);
    EXPECT_EQ(eng::Engine::Current(), &older);
    {
      eng::EngineScope inner(newer);
      EXPECT_EQ(eng::Engine::Current(), &newer);
    }
    EXPECT_EQ(eng::Engine::Current(), &older) << "scopes nest";
  }
  EXPECT_EQ(eng::Engine::Current(), &newer);
}

TEST(CurrentEngineTest, TeardownHooksRunInTheirOwnEngineAndAScopeOutlivingItsEngineIsHarmless) {
  auto older = std::make_unique<eng::Engine>();
  auto* probe = older->CreateObject("Probe")->AddComponent<WhoIsCurrent>();
  eng::Engine* const olderRaw = older.get();
  // Written through Catch::out while the engine is torn down, so it has to outlive the reset
  // below.
  eng::Engine* seenAtDestroy = nullptr;
  struct Catch : eng::Component {
    eng::Engine** out = nullptr;
    void OnDestroy() override { *out = eng::Engine::Current(); }
  };
  probe->gameObject()->AddComponent<Catch>()->out = &seenAtDestroy;
  eng::Engine newer;
  {
    eng::EngineScope scope(*older);
    older.reset();  // the engine goes while a scope still names it
    EXPECT_EQ(eng::Engine::Current(), &newer);
  }
  EXPECT_EQ(seenAtDestroy, olderRaw) << "OnDestroy resolved through its own engine";
  // Leaving the scope must not bring back the engine it was opened on, nor disturb the one that
  // took over.
  EXPECT_EQ(eng::Engine::Current(), &newer);
}

// Two engines side by side: nothing the facades keep is shared.
TEST(RegistryTest, TwoEnginesSideBySideShareNothing) {
  eng::Engine a;
  eng::Engine b;
  {
    eng::EngineScope scope(a);
    eng::CurrentRegistry().Get<Counter>().value = 5;
    eng::Log::Info("REGISTRY TEST: only in a");
    EXPECT_TRUE(eng::Layers::Define(30, "OnlyInA"));
    eng::SceneManager::RegisterReader("OnlyInA", [](eng::GameObject&, const nlohmann::json&,
                                                    eng::SceneReadContext&) { return true; });
    eng::Prefs().SetInt("onlyInA", 1);
  }
  {
    eng::EngineScope scope(b);
    EXPECT_EQ(eng::CurrentRegistry().Get<Counter>().value, 0);
    EXPECT_FALSE(HasLine("REGISTRY TEST: only in a")) << "each engine keeps its own log";
    // A fresh log numbers from 0, so this also shows that creating the engine and entering its
    // scope wrote nothing. It has to come before anything that might log in b.
    EXPECT_EQ(eng::Log::NextSeq(), 0u);
    EXPECT_EQ(eng::Layers::NameToLayer("OnlyInA"), -1);
    EXPECT_EQ(eng::Layers::NameToLayer("UI"), eng::Layers::kUI)
        << "the fixed layers are everyone's";
    EXPECT_TRUE(eng::Layers::Define(30, "OnlyInB")) << "the same index is free in b";
    EXPECT_FALSE(eng::SceneManager::HasReader("OnlyInA"));
    EXPECT_EQ(eng::Prefs().GetInt("onlyInA", 0), 0);
  }
  // Back in a after b claimed layer 30 for itself: the name read below must still be a's.
  eng::EngineScope scope(a);
  EXPECT_EQ(eng::CurrentRegistry().Get<Counter>().value, 5);
  EXPECT_TRUE(HasLine("REGISTRY TEST: only in a"));
  EXPECT_EQ(eng::Layers::LayerToName(30), "OnlyInA");
  EXPECT_TRUE(eng::SceneManager::HasReader("OnlyInA"));
}

TEST(RegistryTest, WithNoEngineTheFacadesUseTheDetachedRegistry) {
  // A precondition on the whole test program: an engine left alive by an earlier test would take
  // the lines meant for the detached registry.
  ASSERT_EQ(eng::Engine::Current(), nullptr);
  eng::Log::Info("REGISTRY TEST: no engine");
  EXPECT_TRUE(HasLine("REGISTRY TEST: no engine"));
  EXPECT_EQ(&eng::CurrentRegistry(), &eng::Registry::Detached());
  {
    eng::Engine e;
    EXPECT_FALSE(HasLine("REGISTRY TEST: no engine")) << "an engine starts with a log of its own";
    // A book handed over is the very same log (the app keeps one across restarts).
    e.registry().Adopt(eng::Registry::Detached().Share<eng::LogBook>());
    EXPECT_TRUE(HasLine("REGISTRY TEST: no engine"));
    eng::Log::Info("REGISTRY TEST: adopted");
  }
  EXPECT_TRUE(HasLine("REGISTRY TEST: adopted"));
}

TEST(RegistryTest, SlotsOutliveTheWorldsTeardown) {
  struct Writer : eng::Component {
    void OnDestroy() override { ++engine().registry().Get<Counter>().value; }
  };
  auto e = std::make_unique<eng::Engine>();
  e->CreateObject("W")->AddComponent<Writer>();
  // Shared ownership keeps the counter readable after the engine is destroyed. It is taken before
  // the reset, so the value goes from 0 to 1 only if OnDestroy still reaches this same slot; if
  // the slots were dropped before the objects, it would stay 0.
  std::shared_ptr<Counter> kept = e->registry().Share<Counter>();
  e.reset();
  EXPECT_EQ(kept->value, 1) << "OnDestroy wrote into a live slot";
}

}  // namespace
