// The frame's per-phase passes: who is visited, in which order, while the scene changes under
// the pass (components starting, stepping out of Update, destroyed at once).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace {

using V = std::vector<std::string>;
V* g_trace = nullptr;

void Say(const std::string& what) {
  if (g_trace) g_trace->push_back(what);
}

// Runs an action of the test inside one of its hooks, then reports the hook.
class Actor : public eng::Component {
 public:
  explicit Actor(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  std::function<void()> onStart, onUpdate;
  void Start() override {
    Say(tag + ":Start");
    if (auto fn = std::exchange(onStart, nullptr)) fn();
  }
  void Update() override {
    Say(tag + ":Update");
    if (auto fn = std::exchange(onUpdate, nullptr)) fn();
  }
  // Public for the tests: the protected switch a component uses on itself.
  void WantUpdate(bool on) { SetWantsUpdate(on); }
};

class FramePhasesTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  Actor* Make(const std::string& tag) { return engine.CreateObject(tag)->AddComponent<Actor>(tag); }
  V Take() { return std::exchange(trace, {}); }
  V trace;
  eng::Engine engine;
};

TEST_F(FramePhasesTest, HooksInheritedFromAnIntermediateBaseKeepRunningEveryFrame) {
  struct Counter : eng::Component {
    void Update() override { ++updates; }
    int updates = 0;
  };
  struct Derived : Counter {};  // Update comes from Counter
  struct LateOnly : eng::Component {
    void LateUpdate() override { ++lates; }
    int lates = 0;
  };
  auto* d = engine.CreateObject("D")->AddComponent<Derived>();
  auto* l = engine.CreateObject("L")->AddComponent<LateOnly>();
  for (int i = 0; i < 4; ++i) engine.Frame(0.05f);
  EXPECT_EQ(d->updates, 4);
  EXPECT_EQ(l->lates, 4);
}

TEST_F(FramePhasesTest, AComponentEnabledDuringTheStartPassStartsNowOnlyWhenItComesLater) {
  Actor* a = Make("a");
  Actor* b = Make("b");
  Actor* c = Make("c");
  a->SetEnabled(false);
  c->SetEnabled(false);
  // b's Start switches on one component before it and one after it in creation order.
  b->onStart = [&] {
    a->SetEnabled(true);
    c->SetEnabled(true);
  };
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"b:Start", "c:Start", "b:Update", "c:Update"}));
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"a:Start", "a:Update", "b:Update", "c:Update"}));
}

TEST_F(FramePhasesTest, ComponentsCreatedByAStartStartInTheSamePass) {
  Actor* a = Make("a");
  a->onStart = [&] { Make("n"); };
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"a:Start", "n:Start", "a:Update", "n:Update"}));
}

TEST_F(FramePhasesTest, DestroyingAtOnceDuringAPassSkipsOnlyTheVictim) {
  // Before, an immediate destroy compacted the list the pass was walking, so the pass could skip
  // a component or read past the end of the list.
  struct Case {
    const char* name;
    bool inStart;
  } cases[] = {{"during Update", false}, {"during Start", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    eng::Engine e;
    auto make = [&](const std::string& tag) {
      return e.CreateObject(tag)->AddComponent<Actor>(tag);
    };
    Actor* a = make("a");
    Actor* victim = make("v");
    make("c");
    make("d");
    if (!k.inStart) e.Frame(0.01f);
    trace.clear();
    eng::GameObject* doomed = victim->gameObject();
    auto kill = [&e, doomed] { e.DestroyImmediate(doomed); };
    (k.inStart ? a->onStart : a->onUpdate) = kill;
    e.Frame(0.01f);
    const V want = k.inStart
                       ? V{"a:Start", "c:Start", "d:Start", "a:Update", "c:Update", "d:Update"}
                       : V{"a:Update", "c:Update", "d:Update"};
    EXPECT_EQ(Take(), want);
    EXPECT_EQ(e.Find("v"), nullptr);
  }
}

TEST_F(FramePhasesTest, SteppingOutOfUpdateAndBackFollowsTheCreationOrder) {
  Actor* a = Make("a");
  Actor* b = Make("b");
  Actor* c = Make("c");
  engine.Frame(0.01f);
  Take();

  b->WantUpdate(false);
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"a:Update", "c:Update"}));

  // Back on during the pass: ahead of the running component it runs in this pass...
  a->onUpdate = [&] { b->WantUpdate(true); };
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"a:Update", "b:Update", "c:Update"}));

  // ...behind it, from the next pass on.
  a->WantUpdate(false);
  c->onUpdate = [&] { a->WantUpdate(true); };
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"b:Update", "c:Update"}));
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"a:Update", "b:Update", "c:Update"}));

  // Stepping out before the first frame holds from the Start on; the other hooks still run.
  Actor* d = Make("d");
  d->WantUpdate(false);
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"d:Start", "a:Update", "b:Update", "c:Update"}));
}

TEST_F(FramePhasesTest, AComponentSwitchedOffAndOnBeforeItsFirstFrameStartsOnce) {
  Actor* a = Make("a");
  a->SetEnabled(false);
  a->SetEnabled(true);
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  engine.Frame(0.01f);
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"a:Start", "a:Update", "a:Update"}));
}

}  // namespace
