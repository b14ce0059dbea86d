// The frame's per-phase passes: who is visited, in which order, while the scene changes under
// the pass (components starting, stepping out of Update, destroyed at once).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace frame_phases_test {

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

TEST_F(FramePhasesTest, DestroyingAtOnceDuringAPassWaitsForTheEndOfTheFrameAndSaysSo) {
  // An immediate destroy inside a pass once freed what the pass was still walking (a
  // component destroying its own object in Update was a use-after-free). It now waits for the
  // frame's end, as Destroy does, and the warning names the fix.
  struct Case {
    const char* name;
    bool inStart;
    bool byItself;  // the victim destroys its own object
    const char* walk;
  } cases[] = {{"during Update", false, false, "during Update"},
               {"during Start", true, false, "during Start"},
               {"its own object, during its Update", false, true, "during Update"},
               {"its own object, during its Start", true, true, "during Start"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    eng::Engine e;
    auto make = [&](const std::string& tag) {
      return e.CreateObject(tag)->AddComponent<Actor>(tag);
    };
    Actor* a = make("a");
    Actor* victim = make("v");
    make("c");
    if (!k.inStart) e.Frame(0.01f);
    trace.clear();
    eng::GameObject* doomed = victim->gameObject();
    auto kill = [&e, doomed] { e.DestroyImmediate(doomed); };
    Actor* killer = k.byItself ? victim : a;
    (k.inStart ? killer->onStart : killer->onUpdate) = kill;
    const std::uint64_t since = eng::Log::NextSeq();
    e.Frame(0.01f);
    const V want = k.inStart
                       ? V{"a:Start", "v:Start", "c:Start", "a:Update", "v:Update", "c:Update"}
                       : V{"a:Update", "v:Update", "c:Update"};
    EXPECT_EQ(Take(), want);
    EXPECT_EQ(e.Find("v"), nullptr) << "gone by the end of the frame";
    std::string warning;
    for (const eng::LogEntry& line : eng::Log::Since(since))
      if (line.level == eng::LogLevel::Warning) warning = line.text;
    EXPECT_NE(warning.find(std::string("DestroyImmediate('v') ") + k.walk), std::string::npos)
        << warning;
    EXPECT_NE(warning.find("Call Destroy() inside a frame"), std::string::npos) << warning;
  }
}

TEST_F(FramePhasesTest, DestroyingAtOnceOutsideAFrameIsImmediateAndSilent) {
  Actor* a = Make("a");
  engine.Frame(0.01f);
  trace.clear();
  const std::uint64_t since = eng::Log::NextSeq();
  engine.DestroyImmediate(a->gameObject());
  EXPECT_EQ(engine.FindAnyByName("a"), nullptr);
  EXPECT_TRUE(eng::Log::Since(since).empty());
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
