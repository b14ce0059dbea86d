// Input: per-frame pointer and back-key state, and routing of presses to colliders and the UI.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_ids.h"
#include "engine/physics.h"

namespace input_test {

using eng::BoxCollider;
using eng::Engine;
using eng::GameObject;
using eng::Input;
using eng::PointerEventData;

// Pushes pointer, back-key and letter-key events into a running engine and checks the flags game
// code reads and the hooks that fire. Pushed events wait until engine.Frame() hands them out, so
// expectations on delivery come after a Frame(). PointerProbe reports through Say() into the
// fixture's trace and leaves the last event in g_last: Take() gives the order of calls, g_last the
// details of the latest one. FakeUi sits in front of the scene as an interceptor and keeps a trace
// of its own, which shows which side got a press.
std::vector<std::string>* g_trace = nullptr;
PointerEventData g_last;

// The event is copied even when no trace is set, and Take() does not reset it: after a frame that
// delivers nothing, g_last still describes an earlier event.
void Say(const std::string& s, const PointerEventData& d) {
  if (g_trace) g_trace->push_back(s);
  g_last = d;
}

class PointerProbe : public eng::Cloneable<PointerProbe> {
 public:
  void OnPointerDown(const PointerEventData& d) override { Say(name() + ":down", d); }
  void OnDrag(const PointerEventData& d) override { Say(name() + ":drag", d); }
  void OnPointerUp(const PointerEventData& d) override { Say(name() + ":up", d); }
  void OnPointerClick(const PointerEventData& d) override { Say(name() + ":click", d); }
};

// Samples the input flags where game code reads them: fixed step and frame update.
class FlagProbe : public eng::Component {
 public:
  // Both hooks take the same sample, so the two lists show whether fixed steps and the frame
  // update agree on the flags.
  void FixedUpdate() override { fixed.push_back(Sample()); }
  void Update() override { frame.push_back(Sample()); }
  // One character per flag, in a fixed place: pointer pressed, held, released, back key pressed,
  // back key released. "DH-b-" means the pointer went down and is held, and the back key went
  // down.
  std::string Sample() const {
    const Input& in = engine().Sys<Input>();
    std::string s;
    s += in.GetPointerDown() ? "D" : "-";
    s += in.GetPointer() ? "H" : "-";
    s += in.GetPointerUp() ? "U" : "-";
    s += in.BackKeyDown() ? "b" : "-";
    s += in.BackKeyUp() ? "B" : "-";
    return s;
  }
  std::vector<std::string> fixed, frame;
};

class FakeUi : public eng::PointerInterceptor {
 public:
  // The result decides who owns the press. True claims it together with its moves and release;
  // false passes it on to the next interceptor and finally to the scene. The call is recorded
  // either way.
  bool PointerDown(int id, glm::vec2) override {
    trace.push_back("ui:down" + std::to_string(id));
    return takes;
  }
  void PointerMove(int, glm::vec2) override { trace.push_back("ui:move"); }
  void PointerUp(int, glm::vec2) override { trace.push_back("ui:up"); }
  bool takes = true;
  std::vector<std::string> trace;
};

using V = std::vector<std::string>;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    GameObject* cam = engine.CreateObject("Main Camera");
    camera = cam->AddComponent<eng::Camera>();  // at the origin, looking along +Z
  }
  // Runs before the members are destroyed, and trace is destroyed before engine. With the pointer
  // cleared, no late Say() can write into a dead vector.
  void TearDown() override { g_trace = nullptr; }

  GameObject* Target(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(2)) {
    GameObject* go = engine.CreateObject(name);
    go->transform().SetLocalPosition(pos);
    go->AddComponent<BoxCollider>()->size = size;
    go->AddComponent<PointerProbe>();
    return go;
  }
  // The screen pixel that shows a world point.
  glm::vec2 At(glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world)); }
  V Take() {
    V t = trace;
    trace.clear();
    return t;
  }
  Input& input() { return engine.Sys<Input>(); }

  Engine engine;
  eng::Camera* camera = nullptr;
  std::vector<std::string> trace;
};

TEST_F(InputTest, FlagsLastOneFrameAndAreSeenByItsFixedSteps) {
  auto* probe = engine.CreateObject("probe")->AddComponent<FlagProbe>();
  // Zero time starts the probe and runs one Update but no fixed step. That is the blank sample at
  // the head of frame, which fixed lacks.
  engine.Frame(0.0f);  // Start

  input().PushPointerDown(0, {10, 20});
  input().PushBackKeyDown();
  engine.Frame(0.04f);  // two fixed steps
  input().PushPointerMove(0, {15, 25});
  engine.Frame(0.02f);
  input().PushPointerUp(0, {30, 40});
  input().PushBackKeyUp();
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  // Steps of 0.02 s give 2 + 1 + 1 + 1 = 5 fixed samples. Both steps of the 0.04 s frame must see
  // the press; clearing the flags after the first step would turn the second sample into "-H---".
  EXPECT_EQ(probe->fixed, (V{"DH-b-", "DH-b-", "-H---", "--U-B", "-----"}));
  EXPECT_EQ(probe->frame, (V{"-----", "DH-b-", "-H---", "--U-B", "-----"}));
  EXPECT_EQ(input().PointerPosition(), glm::vec2(30, 40));

  // Pressed and released within one frame: both edges show, nothing is held.
  input().PushPointerDown(0, {1, 1});
  input().PushPointerUp(0, {1, 1});
  engine.Frame(0.02f);
  EXPECT_EQ(probe->frame.back(), "D-U--");
  EXPECT_FALSE(input().GetPointerDown());  // cleared at the end of that frame
}

// Four boxes lie on one ray. The two closest to the camera must be passed over, one as a trigger
// and one for its layer, which leaves "near" ahead of "far".
TEST_F(InputTest, APressGoesToTheNearestNonTriggerCollider) {
  Target("far", {0, 0, 20});
  Target("near", {0, 0, 10});
  GameObject* zone = Target("zone", {0, 0, 5});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  GameObject* ignored = Target("ignored", {0, 0, 3});
  ignored->layer = eng::Layers::kIgnoreRaycast;

  input().PushPointerDown(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"near:down"}));
  EXPECT_EQ(input().PressTarget()->name, "near");
  EXPECT_NEAR(g_last.worldPosition.z, 9.0f, 1e-3f);
  EXPECT_EQ(g_last.collider, engine.Find("near")->GetComponent<BoxCollider>());
  EXPECT_EQ(g_last.pressPosition, g_last.position);
}

TEST_F(InputTest, TheCameraCullingMaskLimitsWhatAPressCanHit) {
  ASSERT_TRUE(eng::Layers::Define(9, "InputTestHidden"));
  Target("far", {0, 0, 20});
  Target("hidden", {0, 0, 10})->layer = 9;
  // The mask is every layer except 9, so the ray passes through the box at z = 10 and reaches the
  // one at z = 20.
  camera->cullingMask = ~eng::LayerMask::GetMask({"InputTestHidden"});
  input().PushPointerDown(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"far:down"}));
}

TEST_F(InputTest, DragAndReleaseStayWithThePressedObjectWhereverThePointerGoes) {
  Target("a", {-3, 0, 10});
  Target("b", {3, 0, 10});
  input().PushPointerDown(0, At({-3, 0, 10}));
  engine.Frame(0.02f);
  const glm::vec3 pressWorld = g_last.worldPosition;

  input().PushPointerMove(0, At({0, 5, 10}));  // over nothing
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"a:down", "a:drag"}));
  EXPECT_EQ(g_last.worldPosition, pressWorld);  // no fresh hit: unchanged
  // The delta is in screen pixels from the previous pointer position, which here is still the
  // press.
  EXPECT_EQ(g_last.delta, At({0, 5, 10}) - At({-3, 0, 10}));
  EXPECT_EQ(g_last.pressPosition, At({-3, 0, 10}));

  input().PushPointerMove(0, At({3, 0, 10}));  // over b
  input().PushPointerUp(0, At({3, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"a:drag", "a:up"}));  // no click: released over another object
  // The position now comes from the hit on b, though a receives the event. In a perspective view
  // the ray to x = 3 at z = 10 meets b's front face at z = 9 with x = 2.7, hence the wide
  // tolerance.
  EXPECT_NEAR(g_last.worldPosition.x, 3.0f, 0.5f);
  // The move just before the release already brought the pointer to this pixel, so nothing is left
  // to report.
  EXPECT_EQ(g_last.delta, glm::vec2(0));
  EXPECT_EQ(input().PressTarget(), nullptr);

  // Back over the pressed object at release: a click.
  input().PushPointerDown(0, At({3, 0, 10}));
  input().PushPointerMove(0, At({0, 5, 10}));
  // Two moves in one frame give two drags: they are delivered one by one, not merged. Leaving the
  // object in between does not cost it the click; only the place of release counts.
  input().PushPointerMove(0, At({3.5f, 0, 10}));
  input().PushPointerUp(0, At({3.5f, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"b:down", "b:drag", "b:drag", "b:up", "b:click"}));

  // Moves after the release go nowhere.
  input().PushPointerMove(0, At({3, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_TRUE(Take().empty());
}

// Interceptors are asked in the order they were added. The first declines and hears no more of the
// press; the second takes it and gets the move and release, with the pointer id passed through.
TEST_F(InputTest, AnInterceptorThatTakesAPressKeepsItFromTheScene) {
  Target("a", {0, 0, 10});
  FakeUi first, second;
  first.takes = false;
  input().AddInterceptor(&first);
  input().AddInterceptor(&second);
  input().PushPointerDown(3, At({0, 0, 10}));
  input().PushPointerMove(3, At({0, 1, 10}));
  input().PushPointerUp(3, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(first.trace, (V{"ui:down3"}));
  EXPECT_EQ(second.trace, (V{"ui:down3", "ui:move", "ui:up"}));

  // Nobody takes it: the scene does.
  second.takes = false;
  input().PushPointerDown(0, At({0, 0, 10}));
  input().PushPointerUp(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"a:down", "a:up", "a:click"}));

  // An interceptor removed in the middle of its press hears nothing more, nor does the scene.
  second.takes = true;
  // The declined press before this was also recorded in second.trace, so it has to go before the
  // next part is checked.
  second.trace.clear();
  input().PushPointerDown(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  input().RemoveInterceptor(&second);
  input().PushPointerMove(0, At({0, 1, 10}));
  input().PushPointerUp(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(second.trace, (V{"ui:down0"}));
  EXPECT_TRUE(Take().empty());
  // The interceptor is registered by address and is a local of this test, while the fixture's
  // engine lives on after the body ends.
  input().RemoveInterceptor(&first);
}

// Covers both ways a pressed object can drop out before the release. In neither case may the
// events pass to another object, even one now standing in the same spot.
TEST_F(InputTest, ADestroyedOrDeactivatedTargetIsSentNothing) {
  GameObject* a = Target("a", {0, 0, 10});
  input().PushPointerDown(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"a:down"}));
  engine.Destroy(a);
  engine.Frame(0.02f);
  Target("replacement", {0, 0, 10});  // may even reuse the address
  input().PushPointerMove(0, At({0, 0.5f, 10}));
  input().PushPointerUp(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_TRUE(Take().empty());

  GameObject* r = engine.Find("replacement");
  input().PushPointerDown(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  // The object still exists, so this checks activity rather than lifetime: neither up nor click
  // may follow the down.
  r->SetActive(false);
  input().PushPointerUp(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"replacement:down"}));
}

// Destroys its own object as soon as it is pressed, and adds a component while at it.
class SelfDestroyer : public eng::Component {
 public:
  void OnPointerDown(const PointerEventData&) override {
    gameObject()->AddComponent<PointerProbe>();
    engine().DestroyImmediate(gameObject());
  }
};

// A handler destroying its object at once would free it under the dispatch: the destroy waits
// for the frame's end, with a warning, and the object's other handlers still hear this frame.
TEST_F(InputTest, HandlersMayDestroyTheirObjectWhileTheEventIsBeingDelivered) {
  GameObject* go = engine.CreateObject("bomb");
  go->transform().SetLocalPosition({0, 0, 10});
  go->AddComponent<BoxCollider>();
  go->AddComponent<SelfDestroyer>();
  go->AddComponent<PointerProbe>();
  input().PushPointerDown(0, At({0, 0, 10}));
  input().PushPointerUp(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  // The first probe hears the whole press; the one added by the down handler, the rest of it.
  EXPECT_EQ(Take(), (V{"bomb:down", "bomb:up", "bomb:up", "bomb:click", "bomb:click"}));
  EXPECT_EQ(engine.FindAnyByName("bomb"), nullptr);
  EXPECT_TRUE(eng::Log::Contains("DestroyImmediate('bomb') during the input dispatch",
                                 eng::LogLevel::Warning));
}

TEST_F(InputTest, OnePointerAtATimeAndStrayEventsAreLoggedAndIgnored) {
  Target("a", {-3, 0, 10});
  Target("b", {3, 0, 10});
  const std::uint64_t before = eng::Log::NextSeq();
  input().PushPointerDown(1, At({-3, 0, 10}));
  input().PushPointerDown(2, At({3, 0, 10}));  // second finger: ignored
  input().PushPointerMove(2, At({3, 1, 10}));
  input().PushPointerUp(2, At({3, 0, 10}));
  input().PushPointerDown(2, At({3, 0, 10}));  // and again, outlasting the first finger
  input().PushPointerUp(1, At({-3, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"a:down", "a:up", "a:click"}));
  EXPECT_FALSE(input().GetPointer());
  input().PushPointerMove(2, At({3, 1, 10}));
  input().PushPointerUp(2, At({3, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(input().GetPointerUp());
  EXPECT_EQ(input().PointerPosition(), At({-3, 0, 10}));
  EXPECT_TRUE(eng::Log::Since(before).empty());  // all of that was ordinary multi-touch

  input().PushPointerUp(0, {5, 5});
  input().PushPointerDown(4, {5, 5});
  input().PushPointerDown(4, {6, 6});
  engine.Frame(0.02f);
  EXPECT_TRUE(
      eng::Log::Contains(eng::InputLog::ReleasedWhileUp, eng::LogLevel::Warning));
  EXPECT_TRUE(
      eng::Log::Contains(eng::InputLog::PressedWhileDown, eng::LogLevel::Warning));
  EXPECT_EQ(input().PointerPosition(), glm::vec2(5, 5));
  input().PushPointerUp(4, {5, 5});
  engine.Frame(0.02f);
  EXPECT_TRUE(Take().empty());

  // Hover moves only update the position.
  input().PushPointerMove(0, {7, 8});
  engine.Frame(0.02f);
  EXPECT_EQ(input().PointerPosition(), glm::vec2(7, 8));
  EXPECT_FALSE(input().GetPointer());
}

TEST_F(InputTest, WithoutAMainCameraPressesReachNoCollider) {
  Target("a", {0, 0, 10});
  camera->SetEnabled(false);
  input().PushPointerDown(0, {540, 960});
  input().PushPointerUp(0, {540, 960});
  engine.Frame(0.02f);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(eng::Log::Contains(eng::InputLog::NoMainCamera, eng::LogLevel::Warning));
}

// The release pushed from inside the down handler must wait a frame. Until then the pointer counts
// as held, and up and click arrive together in the second frame.
TEST_F(InputTest, EventsPushedDuringAFrameWaitForTheNext) {
  // A handler that pushes events must not see them delivered within its own dispatch.
  class Pusher : public eng::Component {
   public:
    void OnPointerDown(const PointerEventData& d) override {
      engine().Sys<Input>().PushPointerUp(d.pointerId, d.position);
    }
  };
  GameObject* a = Target("a", {0, 0, 10});
  a->AddComponent<Pusher>();
  input().PushPointerDown(0, At({0, 0, 10}));
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"a:down"}));
  EXPECT_TRUE(input().GetPointer());
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (V{"a:up", "a:click"}));
}

TEST_F(InputTest, LetterKeysAreDownForTheFrameAfterTheyArePushedInEitherCase) {
  // Samples in Update, where game code reads keys.
  class KeyProbe : public eng::Component {
   public:
    void Update() override {
      const Input& in = engine().Sys<Input>();
      std::string s;
      for (char c : {'s', 'B', 'x'}) s += in.GetKeyDown(c) ? c : '-';
      seen.push_back(s);
    }
    V seen;
  };
  auto* probe = engine.CreateObject("keys")->AddComponent<KeyProbe>();
  input().PushKeyDown('S');
  input().PushKeyDown('b');
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(probe->seen, (V{"sB-", "---"}));

  input().PushKeyDown('1');
  engine.Frame(0.02f);
  EXPECT_EQ(probe->seen.back(), "---");
  EXPECT_FALSE(input().GetKeyDown('1'));
  EXPECT_TRUE(eng::Log::Contains(eng::InputLog::KeyNotALetter, eng::LogLevel::Warning));
}

}  // namespace
