// Lifecycle order: who is told what, and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace lifecycle_test {

// Where probes write their calls. It is set only while a test body runs; TearDown clears it before
// the fixture's engine is destroyed, so calls made during that destruction are dropped.
std::vector<std::string>* g_trace = nullptr;

class Probe : public eng::Cloneable<Probe> {
 public:
  explicit Probe(std::string tag = "") : tag_(std::move(tag)) {}
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void Update() override { Say("Update"); }
  void FixedUpdate() override { Say("FixedUpdate"); }
  void LateUpdate() override { Say("LateUpdate"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
  void OnApplicationPause(bool p) override { Say(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Say("Quit"); }
  // Clones carry the same tag as their source, which is why the Instantiate test expects "r" and
  // "k" again from the copies.
  std::string tag_;

 private:
  void Say(const char* what) {
    if (g_trace) g_trace->push_back(tag_ + ":" + what);
  }
};

// Looks up a sibling during Awake, as game components do.
class Finder : public eng::Component {
 public:
  // The result depends on when Awake runs: a Finder added ahead of the first Probe finds one only
  // if its Awake is held back until both exist.
  void Awake() override { found = engine().FindObjectOfType<Probe>() != nullptr; }
  bool found = false;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  // Hands over the calls recorded since the last Take and empties the trace, so each expectation
  // covers one step. A bare Take() throws away the calls made by the setup.
  std::vector<std::string> Take() {
    auto t = trace;
    trace.clear();
    return t;
  }
  std::vector<std::string> trace;
  eng::Engine engine;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentOutsideBatchAwakesAndEnablesAtOnceStartsOnNextFrame) {
  auto* go = engine.CreateObject("A");
  go->AddComponent<Probe>("a");
  EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable"}));
  engine.Frame(0.01f);  // below the fixed step: no FixedUpdate
  EXPECT_EQ(Take(), (V{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, BatchRunsEveryAwakeBeforeAnyStartAndAfterAllObjectsExist) {
  engine.BeginBatch();
  // The Finder is created first on purpose of order: outside a batch its Awake would run at once,
  // with no Probe to find.
  auto* finder = engine.CreateObject("F")->AddComponent<Finder>();
  engine.CreateObject("A")->AddComponent<Probe>("a");
  engine.CreateObject("B")->AddComponent<Probe>("b");
  EXPECT_TRUE(Take().empty());
  engine.EndBatch();
  EXPECT_TRUE(finder->found);
  // The phases do not interleave by object: both Awakes come before the first OnEnable, each in
  // creation order. Start still waits for a frame.
  EXPECT_EQ(Take(), (V{"a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable"}));
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedUpdateRunsZeroOrSeveralTimesPerFrameFromTheAccumulator) {
  engine.CreateObject("A")->AddComponent<Probe>("a");
  // A frame of no length gets the first-frame calls out of the way and leaves the accumulator at
  // zero, so the sums below start clean.
  engine.Frame(0.0f);
  Take();
  // Runs one frame and counts its fixed steps; each comparison adds 1 for a FixedUpdate entry and
  // 0 for the other calls.
  auto count = [&](float dt) {
    engine.Frame(dt);
    int n = 0;
    for (auto& s : Take()) n += s == "a:FixedUpdate";
    return n;
  };
  EXPECT_EQ(count(0.01f), 0);
  EXPECT_EQ(count(0.01f), 1);  // 0.02 accumulated
  EXPECT_EQ(count(0.05f), 2);  // 0.05 → two steps, 0.01 carried
  // The 0.01 carried from the line above plus this 0.01 makes one full step of 0.02 and leaves
  // nothing over.
  EXPECT_EQ(count(0.01f), 1);
  // One third of a second holds 16.67 steps of 0.02, so 16 run, not the 500 that ten seconds would
  // ask for.
  EXPECT_EQ(count(10.0f), 16);  // a stall is capped at maximumDeltaTime (1/3 s)
}

TEST_F(LifecycleTest, FixedUpdateSeesTheFixedStepAsDeltaTime) {
  struct Reader : eng::Component {
    void FixedUpdate() override { dt = engine().time().deltaTime; }
    float dt = 0;
  };
  auto* r = engine.CreateObject("R")->AddComponent<Reader>();
  engine.Frame(0.0f);
  engine.Frame(0.05f);
  // Inside the hook deltaTime reads as the fixed step; once the frame is over it is the frame's
  // own 0.05 again. Code that reads the time must therefore allow for the phase it runs in.
  EXPECT_FLOAT_EQ(r->dt, 0.02f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
}

TEST_F(LifecycleTest, ActiveFlagsFollowTheHierarchy) {
  auto* parent = engine.CreateObject("P");
  auto* child = engine.CreateObject("C", &parent->transform());
  child->AddComponent<Probe>("c");
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the object's own flag and is untouched by the parent; activeInHierarchy also
  // needs the ancestors to be on.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (V{"c:OnDisable"}));
  // The child is already inactive through its parent, so clearing its own flag sends no second
  // OnDisable. It does decide what happens when the parent returns.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(Take().empty());  // the child itself is still off
  child->SetActive(true);
  EXPECT_EQ(Take(), (V{"c:OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
  auto* go = engine.CreateObject("A");
  go->SetActive(false);
  go->AddComponent<Probe>("a");
  // Long enough for a fixed step as well, so the empty trace covers that hook too.
  engine.Frame(0.02f);
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartUntilEnabled) {
  auto* p = engine.CreateObject("A")->AddComponent<Probe>("a");
  // Awake and OnEnable already ran when the component was added. The Take below drops them, and
  // after enabling again only OnEnable is repeated, with no second Awake.
  p->SetEnabled(false);
  Take();
  engine.Frame(0.01f);
  EXPECT_TRUE(Take().empty());
  p->SetEnabled(true);
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadAbsentAfter) {
  auto* go = engine.CreateObject("A");
  auto* p = go->AddComponent<Probe>("a");
  // Raw pointers cannot tell that their target is gone. After the frame that destroys the object,
  // the test asks only these two refs and does not touch go or p.
  eng::Ref<Probe> ref(p);
  eng::Ref<eng::GameObject> goRef(go);
  engine.Frame(0.01f);
  Take();
  struct Killer : eng::Component {
    eng::Ref<eng::GameObject> victim;
    bool sawAlive = false;
    void Update() override {
      if (!victim) return;  // gone since the end of the frame that destroyed it
      engine().Destroy(victim.get());
      engine().Destroy(victim.get());  // twice is harmless
      // Destroy only marks the object: right after both calls the ref still resolves and the
      // object still reports itself alive. It goes at the end of the frame.
      sawAlive = victim->IsAlive();
    }
  };
  auto* k = engine.CreateObject("K")->AddComponent<Killer>();
  // Set after AddComponent but in time, because Update does not run before the next Frame.
  k->victim = go;
  engine.Frame(0.01f);  // Killer starts and destroys during Update
  EXPECT_TRUE(k->sawAlive);
  auto t = Take();
  // Guards the t.size() - 2 index below. OnDisable and OnDestroy must be the last two entries,
  // after the frame's ordinary calls.
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[t.size() - 2], "a:OnDisable");
  EXPECT_EQ(t.back(), "a:OnDestroy");
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_EQ(engine.Find("A"), nullptr);
  // The Killer runs again here, finds its ref empty and returns; nothing more is heard from the
  // destroyed probe.
  engine.Frame(0.01f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
  auto* parent = engine.CreateObject("P");
  auto* child = engine.CreateObject("C", &parent->transform());
  child->AddComponent<Probe>("c");
  eng::Ref<eng::GameObject> childRef(child);
  engine.Destroy(parent);
  // A frame of no length is enough, since the deferred destroy depends on reaching the frame's end
  // and not on time passing.
  engine.Frame(0.0f);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ApplicationEventsReachEveryAwakeComponent) {
  engine.CreateObject("A")->AddComponent<Probe>("a");
  auto* b = engine.CreateObject("B");
  b->AddComponent<Probe>("b");
  b->SetActive(false);  // awake but inactive: still told
  Take();
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  engine.SendApplicationQuit();
  // Events go out one at a time to both components, in creation order, before the next event is
  // sent.
  EXPECT_EQ(Take(), (V{"a:Pause", "b:Pause", "a:Resume", "b:Resume", "a:Quit", "b:Quit"}));
}

TEST_F(LifecycleTest, InstantiateClonesTheTreeAndRemapsInnerReferences) {
  struct Holder : eng::Cloneable<Holder> {
    eng::Transform* inner = nullptr;
    eng::Transform* outer = nullptr;
    // Only inner goes through the map, so the clone's copy points into the clone. A component that
    // holds pointers into its own tree has to remap each of them here, or the copy keeps pointing
    // at the source's objects.
    void RemapReferences(const eng::CloneMap& m) override { m.Remap(inner); }
  };
  auto* outside = engine.CreateObject("Outside");
  auto* root = engine.CreateObject("Row");
  root->transform().SetLocalPosition({1, 2, 3});
  auto* label = engine.CreateObject("Label", &root->transform());
  auto* h = root->AddComponent<Holder>();
  h->inner = &label->transform();
  h->outer = &outside->transform();
  auto* parent = engine.CreateObject("List");
  parent->transform().SetLocalPosition({10, 0, 0});

  // Without the third argument the local position (1, 2, 3) is kept, so under a parent at x = 10
  // the clone stands at x = 11. With true below, the world position stays (1, 2, 3) and the local
  // one has to give way.
  auto* clone = engine.Instantiate(root, &parent->transform());
  ASSERT_NE(clone, nullptr);
  auto* hc = clone->GetComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  // The lookup starts at the clone, so this is the copied Label and not the one under root.
  EXPECT_EQ(hc->inner, clone->transform().Find("Label"));
  EXPECT_EQ(hc->outer, &outside->transform());
  EXPECT_EQ(clone->transform().localPosition(), glm::vec3(1, 2, 3));  // local pose kept
  EXPECT_EQ(clone->transform().position(), glm::vec3(11, 2, 3));

  auto* kept = engine.Instantiate(root, &parent->transform(), true);
  EXPECT_EQ(kept->transform().position(), glm::vec3(1, 2, 3));  // world pose kept
}

TEST_F(LifecycleTest, InstantiateRunsAwakeAfterTheWholeCloneExists) {
  auto* root = engine.CreateObject("Row");
  root->AddComponent<Probe>("r");
  engine.CreateObject("Kid", &root->transform())->AddComponent<Probe>("k");
  Take();
  engine.Instantiate(root);
  // Had the root been woken before its child was copied, r:OnEnable would come ahead of k:Awake.
  EXPECT_EQ(Take(), (V{"r:Awake", "k:Awake", "r:OnEnable", "k:OnEnable"}));
}

TEST_F(LifecycleTest, UncloneableComponentIsLeftOutWithAnError) {
  // Derives from Component directly and not from Cloneable, so the engine has no way to copy it.
  // The object itself is still cloned.
  struct Plain : eng::Component {};
  auto* root = engine.CreateObject("Row");
  root->AddComponent<Plain>();
  auto* clone = engine.Instantiate(root);
  EXPECT_EQ(clone->GetComponent<Plain>(), nullptr);
}

TEST_F(LifecycleTest, FindByNameAndPathSeesOnlyActiveObjects) {
  auto* ui = engine.CreateObject("UI");
  auto* hud = engine.CreateObject("HUD", &ui->transform());
  engine.CreateObject("btnShop", &hud->transform());
  EXPECT_NE(engine.Find("btnShop"), nullptr);
  EXPECT_NE(engine.Find("UI/HUD/btnShop"), nullptr);
  // btnShop keeps its own flag on and drops out of Find only because an ancestor is off.
  // FindAnyByName ignores activity and still returns it.
  hud->SetActive(false);
  EXPECT_EQ(engine.Find("btnShop"), nullptr);
  EXPECT_NE(engine.FindAnyByName("btnShop"), nullptr);
  EXPECT_EQ(engine.Find("UI/Nope"), nullptr);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : eng::Component {
    // Limits the spawning to one probe; otherwise the second frame would bring another Awake and
    // OnEnable into the trace.
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      engine().CreateObject("N")->AddComponent<Probe>("n");
    }
  };
  engine.CreateObject("S")->AddComponent<Spawner>();
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"n:Awake", "n:OnEnable"}));  // no LateUpdate before its Start
  engine.Frame(0.01f);
  EXPECT_EQ(Take(), (V{"n:Start", "n:Update", "n:LateUpdate"}));
}

}  // namespace
