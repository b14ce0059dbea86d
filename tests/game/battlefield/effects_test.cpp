// The battlefield's finishing touches as components on small hand-made scenes: the platform's
// height, bob and castle colours, the pulsing graphic, the model hider's border, the timed
// self-deactivation, the floating damage numbers and their pool, the UI follower and the
// world-to-canvas conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "castle_test_support.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/tween.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/damage_pop_up.h"
#include "game/battlefield/damage_pop_ups_controller.h"
#include "game/battlefield/disabler.h"
#include "game/battlefield/flicker.h"
#include "game/battlefield/follow_object.h"
#include "game/battlefield/model_hider.h"
#include "game/battlefield/pe_destory_timed.h"
#include "game/battlefield/platform_colorizer.h"
#include "game/battlefield/platform_position_corrector.h"
#include "game/battlefield/shake_platform.h"
#include "game/battlefield/world_to_screen.h"
#include "game/core/double_extension.h"

namespace game {
namespace effects_test {

using test::LogWatch;

constexpr float kFrame = 1.0f / 60.0f;

// Runs the engine for the given number of frames. A count of zero runs none, so callers can pass a
// difference such as c.frames - 1 or m.frames - at.
void Step(eng::Engine& engine, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) engine.Frame(dt);
}

// A camera at the origin looking along +Z, and a root canvas over the whole screen.
struct ScreenScene {
  explicit ScreenScene(int width = 1080, int height = 1920) {
    eng::Log::SetStderr(false);
    engine.screen.SetSize(width, height);
    eng::GameObject* camObject = engine.CreateObject("Main Camera");
    camera = camObject->AddComponent<eng::Camera>();
    camera->fieldOfView = 60.0f;
    eng::GameObject* root = eng::CreateUiObject(engine, "UI");
    canvas = root->AddComponent<eng::Canvas>();
  }
  // World point shown at this viewport point, `depth` in front of the camera.
  glm::vec3 AtViewport(float vx, float vy, float depth = 50.0f) const {
    // The third component is the distance in front of the camera, not a coordinate of the
    // viewport. ScreenOf goes the other way, so a point made here at (0.3, 0.6) comes back as
    // (324, 1152) on a 1080 × 1920 screen.
    return camera->ViewportToWorldPoint({vx, vy, depth});
  }
  glm::vec2 ScreenOf(const glm::vec3& world) const {
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Without a parent the element hangs directly under the root canvas. The returned rect can be
  // moved or resized before the next frame, as the limiter and panel tests do.
  eng::RectTransform* Element(const std::string& name, eng::Transform* parent = nullptr) {
    eng::GameObject* go = eng::CreateUiObject(engine, name, parent ? parent : canvas->transform());
    auto* rect = go->GetComponent<eng::RectTransform>();
    rect->sizeDelta = {200.0f, 80.0f};
    return rect;
  }

  eng::Engine engine;
  eng::Camera* camera = nullptr;
  eng::Canvas* canvas = nullptr;
};

// The limit is inclusive, so a tolerance of 0 asks for equality. The kept-result check in the
// WorldToScreen test relies on that.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}
// Compares alpha along with the three colour channels, and names the failing index in the message.
void ExpectNear(const glm::vec4& actual, const glm::vec4& expected, float tolerance,
                const std::string& what) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

// ---- platform height ----

TEST(PlatformPositionCorrectorTest, NarrowScreensLowerThePlatformAndWiderOnesLeaveIt) {
  // The two narrow rows lie on one line: from aspect 0.5625 to 0.46154 the drop grows by 3.53366,
  // which is 35 units per unit of aspect. That line reaches zero near 0.56313, so 1125 x 1997 at
  // 0.56334 already stays put.
  struct Case {
    int width, height;
    float drop;  // how far it moves down
  };
  const Case cases[] = {
      {1080, 1920, 0.0220955f},  // 9:16, just below the reference aspect
      {1080, 2340, 3.5557520f},  // 9:19.5
      {1125, 1997, 0.0f},        // 0.56334: a hair wider than the reference
      {1536, 2048, 0.0f},        // 3:4 tablet
      {1920, 1080, 0.0f},        // landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    eng::Engine engine;
    // The size has to be set before the corrector is added: the position is read straight after
    // AddComponent, with no frame in between.
    engine.screen.SetSize(c.width, c.height);
    // Under a moved, scaled parent, so the move is checked in the world, not in local units.
    eng::GameObject* parent = engine.CreateObject("Board");
    // With this parent a world height of 79 is a local height of (79 - 10) / 2 = 34.5. A drop
    // written into the local height unscaled would show up doubled in the world, about 7.11
    // instead of 3.556 on the 9:19.5 screen.
    parent->transform().SetLocalPosition({3.0f, 10.0f, -2.0f});
    parent->transform().SetLocalScale(glm::vec3(2.0f));
    eng::GameObject* platform = engine.CreateObject("Platform", &parent->transform());
    platform->transform().SetPosition({1.0f, 79.0f, -7.5f});
    platform->AddComponent<PlatformPositionCorrector>();
    const glm::vec3 p = platform->transform().position();
    EXPECT_NEAR(p.y, 79.0f - c.drop, 1e-4f);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, -7.5f, 1e-5f);
  }
}

TEST(PlatformPositionCorrectorTest, AnEmptyScreenIsLoggedAndMovesNothing) {
  eng::Log::SetStderr(false);
  eng::Engine engine;
  // With a height of zero, width divided by height gives no usable aspect, so the corrector has to
  // notice this before it computes a drop.
  engine.screen.SetSize(1080, 0);
  // The watch starts before AddComponent because the message is expected from that call itself; no
  // frame is run in this test.
  LogWatch log;
  eng::GameObject* platform = engine.CreateObject("Platform");
  platform->transform().SetLocalPosition({0.0f, 79.0f, 0.0f});
  platform->AddComponent<PlatformPositionCorrector>();
  EXPECT_EQ(platform->transform().localPosition(), glm::vec3(0.0f, 79.0f, 0.0f));
  EXPECT_EQ(log.Count(EffectsLog::CorrectorScreenHasNoAspect), 1);
}

// ---- platform bobbing ----

TEST(ShakePlatformTest, BobsAQuarterUnitUpAndBackEveryThreeSecondsForEver) {
  eng::Log::SetStderr(false);
  eng::Engine engine;
  eng::GameObject* platform = engine.CreateObject("Platform");
  platform->transform().SetLocalPosition({2.0f, 79.0f, -7.5f});
  const glm::quat rest = platform->transform().localRotation();
  platform->AddComponent<ShakePlatform>();

  // 180 frames are 3 s, the length of one way; a full cycle up and down takes 360. The last mark,
  // frame 1260, is seven ways after the start and therefore at the top again, which shows that the
  // loop does not run out.
  struct Mark {
    int frame;  // frames of 1/60 s since the first
    float y;
  };
  int at = 0;
  for (const Mark m : {Mark{180, 79.25f}, Mark{360, 79.0f}, Mark{540, 79.25f}, Mark{720, 79.0f},
                       Mark{3 * 360 + 180, 79.25f}}) {
    SCOPED_TRACE("frame " + std::to_string(m.frame));
    // Marks are absolute frame numbers, so just the difference is run: 180 for the second mark,
    // 540 for the last. They must stay in rising order.
    Step(engine, m.frame - at);
    at = m.frame;
    const eng::Transform& t = platform->transform();
    EXPECT_NEAR(t.position().y, m.y, 1e-4f);
    EXPECT_FLOAT_EQ(t.position().x, 2.0f);
    EXPECT_FLOAT_EQ(t.position().z, -7.5f);
    // Each half ends its shake on the rotation it started from.
    EXPECT_GT(std::abs(glm::dot(t.localRotation(), rest)), 1.0f - 1e-6f);
  }
  // Half way up it is in between, and the shake has tilted it a little, never much.
  Step(engine, 90);
  const eng::Transform& t = platform->transform();
  EXPECT_GT(t.position().y, 79.05f);
  EXPECT_LT(t.position().y, 79.2f);
  // Multiplying by the inverse of the rest rotation leaves just the turn away from rest, whatever
  // the rest rotation was. Its angle comes in radians and is compared in degrees.
  const float tilt = glm::degrees(glm::angle(glm::inverse(rest) * t.localRotation()));
  EXPECT_LT(tilt, 1.0f);
}

// ---- flicker ----

TEST(FlickerTest, PulsesToTheTargetColourAndBackForEver) {
  ScreenScene s;
  eng::RectTransform* rect = s.Element("glow");
  auto* image = rect->gameObject()->AddComponent<eng::Image>();
  const glm::vec4 from{1.0f, 1.0f, 1.0f, 1.0f};
  const glm::vec4 to{1.0f, 0.5f, 0.0f, 0.2f};
  image->color = from;
  // The target colour and time are set after the component is added, so the pulse must not be
  // built from them before the first frame.
  auto* flicker = rect->gameObject()->AddComponent<Flicker>();
  flicker->targetColor = to;
  flicker->time = 0.5f;

  Step(s.engine, 30);  // 0.5 s
  // The test does not assign sr; the component has to find the image on its own object.
  EXPECT_EQ(flicker->sr.get(), image);
  ExpectNear(image->color, to, 1e-5f, "at the target after one way");
  Step(s.engine, 30);
  ExpectNear(image->color, from, 1e-5f, "back after the return");
  // A quarter of a second into a half-second way, green must be strictly between its ends, 1.0 and
  // 0.5. A colour that jumped from end to end would fail here.
  Step(s.engine, 15);
  EXPECT_LT(image->color.g, 1.0f);
  EXPECT_GT(image->color.g, 0.5f);
  // By now 390 frames have run, which is 13 ways of 30 frames. An odd number of ways ends at the
  // target colour, an even one would end at the start colour.
  Step(s.engine, 15 + 60 * 5);
  ExpectNear(image->color, to, 1e-4f, "still pulsing after several loops");
}

// ---- model hider ----

TEST(ModelHiderTest, TheModelIsOnExactlyWhileItStandsAboveTheTopBorder) {
  eng::Log::SetStderr(false);
  eng::Engine engine;
  // The hider sits on an object of its own, so switching the model off leaves the hider's object
  // on and able to bring the model back.
  eng::GameObject* hiderObject = engine.CreateObject("Hider");
  eng::GameObject* border = engine.CreateObject("TopBorder");
  border->transform().SetLocalPosition({0.0f, 10.0f, 0.0f});
  eng::GameObject* model = engine.CreateObject("Model");
  auto* hider = hiderObject->AddComponent<ModelHider>();
  hider->model = model;
  hider->topBorder = border;

  struct Case {
    float y;
    bool active;
  };
  // Crossing both ways, and the border itself counts as not above.
  for (const Case c : {Case{12.0f, true}, Case{10.0f, false}, Case{9.0f, false},
                       Case{10.001f, true}, Case{-5.0f, false}}) {
    SCOPED_TRACE("model at " + std::to_string(c.y));
    model->transform().SetLocalPosition({0.0f, c.y, 0.0f});
    Step(engine, 1);
    EXPECT_EQ(model->activeSelf(), c.active);
  }
  // The border's world height counts, not its local one.
  eng::GameObject* lift = engine.CreateObject("Lift");
  lift->transform().SetLocalPosition({0.0f, -20.0f, 0.0f});
  // Passing false keeps the local position, so the border's local height stays 10 while its world
  // height becomes -20 + 10 = -10.
  border->transform().SetParent(&lift->transform(), false);  // now at world height -10
  // The same height of -5 switched the model off in the last case above. It is above the border
  // now just because the border's world height fell to -10.
  model->transform().SetLocalPosition({0.0f, -5.0f, 0.0f});
  Step(engine, 1);
  EXPECT_TRUE(model->activeSelf());
}

TEST(ModelHiderTest, AMissingModelIsLoggedOnceAndNothingElseHappens) {
  eng::Log::SetStderr(false);
  eng::Engine engine;
  LogWatch log;
  // Neither the model nor the border is assigned. Ten frames with a count of one show that the
  // warning is not repeated each frame.
  engine.CreateObject("Hider")->AddComponent<ModelHider>();
  Step(engine, 10);
  EXPECT_EQ(log.Count(EffectsLog::ModelHiderIncomplete), 1);
}

// ---- self-deactivation ----

TEST(DisablerTest, SwitchesItsObjectOffOnTheFrameThatCompletesItsTime) {
  // The frame count is the time divided by the frame time, and at least one: 0.35 s at 1/60 s
  // gives 21, while zero and negative times give 1. Steps like 0.1 are not exact in binary, so the
  // countdown must not let rounding add or lose a frame.
  struct Case {
    float time;
    float dt;
    int frames;  // frames until it is off
  };
  const Case cases[] = {
      {1.0f, 1.0f / 60.0f, 60}, {0.35f, 1.0f / 60.0f, 21}, {1.0f, 0.02f, 50},
      {1.0f, 0.1f, 10},         {0.3f, 0.1f, 3},           {0.0f, 1.0f / 60.0f, 1},
      {-1.0f, 1.0f / 60.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.time) + " dt " + std::to_string(c.dt));
    eng::Engine engine;
    eng::GameObject* effect = engine.CreateObject("Effect");
    // The object is off while the component is added and its time set, so the first round starts
    // like the second one, by switching on with the full time in place.
    effect->SetActive(false);
    effect->AddComponent<Disabler>()->time = c.time;
    // Twice: switching on again starts the count from the full time.
    for (int round = 0; round < 2; ++round) {
      effect->SetActive(true);
      // For the one-frame cases this runs nothing, and the check below then says that switching on
      // alone does not switch the object off again.
      Step(engine, c.frames - 1, c.dt);
      EXPECT_TRUE(effect->activeSelf()) << "round " << round;
      Step(engine, 1, c.dt);
      EXPECT_FALSE(effect->activeSelf()) << "round " << round;
    }
  }
}

// If the count simply went on, 45 + 59 = 104 frames would be far beyond the 60 that make a second.
// The object is still on after them because the second switch-on started over.
TEST(DisablerTest, SwitchingOnAgainBeforeTheEndRestartsTheCount) {
  eng::Engine engine;
  eng::GameObject* effect = engine.CreateObject("Effect");
  auto* disabler = effect->AddComponent<Disabler>();
  disabler->time = 1.0f;
  Step(engine, 45);
  effect->SetActive(false);
  effect->SetActive(true);
  // Read without a frame in between: the timer is refilled by the switching on itself.
  EXPECT_FLOAT_EQ(disabler->timer, 1.0f);
  Step(engine, 59);
  EXPECT_TRUE(effect->activeSelf());
  Step(engine, 1);
  EXPECT_FALSE(effect->activeSelf());
}

TEST(PEDestoryTimedTest, DoesNothingToItsObject) {
  eng::Engine engine;
  eng::GameObject* effect = engine.CreateObject("Effect");
  effect->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  effect->AddComponent<PEDestoryTimed>();
  // 600 frames are 10 s; the object has to stay on and in place throughout.
  Step(engine, 600);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(effect->transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

// ---- damage numbers ----

// A pop-up layer on the root canvas with `count` pop-ups built like the game's: a label, a
// DamagePopUp and a Disabler, switched off.
struct PopUpScene : ScreenScene {
  // The controller is handed its pool by the test, in the order of creation. The tests rely on
  // that order, since the first free entry is the one that gets used.
  explicit PopUpScene(int count, glm::vec3 velocity = {0.0f, 10.0f, 0.0f}) {
    eng::RectTransform* layer = Element("DamagePopUps");
    layer->Stretch();
    controller = layer->gameObject()->AddComponent<DamagePopUpsController>();
    for (int i = 0; i < count; ++i) {
      eng::RectTransform* rect = Element("DamagePopUp" + std::to_string(i), layer->transform());
      // Being switched off is what marks a pop-up as free. The Disabler added below gives it back
      // to the pool after one second, or 60 frames of 1/60 s.
      rect->gameObject()->SetActive(false);
      rect->gameObject()->AddComponent<eng::Text>();
      auto* popUp = rect->gameObject()->AddComponent<DamagePopUp>();
      popUp->velocity = velocity;
      rect->gameObject()->AddComponent<Disabler>()->time = 1.0f;
      controller->popUpPool.emplace_back(popUp);
    }
  }
  static std::string TextOf(const DamagePopUp* p) { return p->GetComponent<eng::Text>()->text; }
  static glm::vec2 ScreenPositionOf(const DamagePopUp* p) {
    return p->GetComponent<eng::RectTransform>()->ScreenPosition();
  }
  DamagePopUpsController* controller = nullptr;
};

TEST(DamagePopUpsTest, AHitShowsMinusTheShortenedDamageWhereItLandsOnScreen) {
  // The rows pick the edges of the shortening: 1500 is still written out, 12.345 thousand is
  // rounded to two decimals, 999.999 thousand rounds up to 1000k without moving on to the next
  // suffix, and 2.5b carries no trailing zero.
  struct Case {
    float damage;
    const char* text;
  };
  for (const Case c : {Case{1500.0f, "-1500"}, Case{12345.0f, "-12.35k"}, Case{999999.0f, "-1000k"},
                       Case{2.5e9f, "-2.5b"}}) {
    SCOPED_TRACE(c.text);
    PopUpScene s(1);
    // The formatter is checked by itself first, so a failure here points to the text and not to
    // the pop-up.
    EXPECT_EQ("-" + DoubleExtension::ToShortenedString(c.damage), c.text);
    const glm::vec3 hit = s.AtViewport(0.3f, 0.6f);
    // No frame is run after this call, so activation, text and screen position must all be done by
    // Show itself.
    s.controller->Show(c.damage, hit);
    DamagePopUp* popUp = s.controller->popUpPool[0].get();
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
    EXPECT_EQ(PopUpScene::TextOf(popUp), c.text);
    EXPECT_EQ(popUp->m_pos, hit);
    ExpectNear(PopUpScene::ScreenPositionOf(popUp), {0.3f * 1080.0f, 0.6f * 1920.0f}, 0.05f,
               "placed at once");
  }
}

TEST(DamagePopUpsTest, TheNumberDriftsOnTheFixedStepAndIsRedrawnWhereItLands) {
  PopUpScene s(1, {2.0f, 10.0f, 0.0f});
  const glm::vec3 hit = s.AtViewport(0.5f, 0.5f);
  s.controller->Show(100.0f, hit);
  DamagePopUp* popUp = s.controller->popUpPool[0].get();
  // Frames of 1/60 s against fixed steps of 0.02 s: 3 frames make 2 steps, 6 make 5.
  struct Mark {
    // The number of steps is the elapsed time divided by 0.02 s, rounded down: 2 frames are 0.0333
    // s and make 1 step, 30 frames are 0.5 s and make 25. Time left over carries into later
    // frames.
    int frames;
    int steps;
  };
  int at = 0;
  for (const Mark m : {Mark{1, 0}, Mark{2, 1}, Mark{3, 2}, Mark{6, 5}, Mark{30, 25}}) {
    SCOPED_TRACE(std::to_string(m.frames) + " frames");
    Step(s.engine, m.frames - at);
    at = m.frames;
    // After 25 steps the offset is 0.5 s of velocity, (1, 5, 0). Frames without a fixed step must
    // leave the point where it was.
    const glm::vec3 expected = hit + glm::vec3(2.0f, 10.0f, 0.0f) * (0.02f * m.steps);
    EXPECT_NEAR(glm::distance(popUp->m_pos, expected), 0.0f, 1e-4f);
    ExpectNear(PopUpScene::ScreenPositionOf(popUp), s.ScreenOf(popUp->m_pos), 0.05f,
               "redrawn at the new point");
  }
  // The number started at the middle of a 1920 high screen, so 960 is its starting height.
  EXPECT_GT(PopUpScene::ScreenPositionOf(popUp).y, 960.0f + 1.0f) << "rising on screen";
}

TEST(DamagePopUpsTest, ThePoolGrowsByOneOnlyWhenEveryPopUpIsInUse) {
  PopUpScene s(2);
  const glm::vec3 hit = s.AtViewport(0.5f, 0.5f);
  s.controller->Show(1.0f, hit);
  s.controller->Show(2.0f, hit);
  ASSERT_EQ(s.controller->popUpPool.size(), 2u);

  // Both pop-ups are still on, as no frame has run, so this call has to add a copy. Its own hit
  // point, at (216, 384) on the screen, tells its placement apart from that of the pop-up it was
  // copied from.
  s.controller->Show(3.0f, s.AtViewport(0.2f, 0.2f));
  ASSERT_EQ(s.controller->popUpPool.size(), 3u);
  DamagePopUp* added = s.controller->popUpPool[2].get();
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added, s.controller->popUpPool[0].get());
  EXPECT_EQ(added->transform()->parent(), s.controller->transform());
  EXPECT_TRUE(added->gameObject()->activeSelf());
  // The copy writes into its own label, not into the one it was copied from.
  EXPECT_EQ(PopUpScene::TextOf(added), "-3");
  EXPECT_EQ(PopUpScene::TextOf(s.controller->popUpPool[0].get()), "-1");
  EXPECT_EQ(PopUpScene::TextOf(s.controller->popUpPool[1].get()), "-2");
  ExpectNear(PopUpScene::ScreenPositionOf(added), {0.2f * 1080.0f, 0.2f * 1920.0f}, 0.05f,
             "the copy is placed too");
  // The copy needs its own Disabler, or it would stay on and never become free again.
  EXPECT_NE(added->GetComponent<Disabler>(), nullptr);

  // Once they have switched themselves off, the first free one is used again.
  Step(s.engine, 60);
  for (const auto& p : s.controller->popUpPool) EXPECT_FALSE(p->gameObject()->activeSelf());
  s.controller->Show(4.0f, hit);
  EXPECT_EQ(s.controller->popUpPool.size(), 3u);
  EXPECT_EQ(PopUpScene::TextOf(s.controller->popUpPool[0].get()), "-4");
  EXPECT_TRUE(s.controller->popUpPool[0]->gameObject()->activeSelf());
}

TEST(DamagePopUpsTest, AnEmptyPoolIsLoggedAndShowsNothing) {
  struct Case {
    const char* what;
    bool destroyAll;
  };
  // In the second case the pool still has two entries, but both refer to destroyed pop-ups. It
  // must behave like a pool with no entries at all.
  for (const Case c : {Case{"empty", false}, Case{"all destroyed", true}}) {
    SCOPED_TRACE(c.what);
    PopUpScene s(c.destroyAll ? 2 : 0);
    if (c.destroyAll) {
      for (const auto& p : s.controller->popUpPool) s.engine.Destroy(p->gameObject());
      Step(s.engine, 1);
    }
    LogWatch log;
    s.controller->Show(10.0f, s.AtViewport(0.5f, 0.5f));
    EXPECT_EQ(s.controller->GetFreePopUp(), nullptr);
    // One message comes from Show and one from the direct call to GetFreePopUp.
    EXPECT_EQ(log.Count(EffectsLog::NoPopUpToShow), 2);
    Step(s.engine, 2);
  }
}

TEST(DamagePopUpsTest, ADestroyedEntryIsPassedOverAndTheFirstLiveOneIsCopied) {
  PopUpScene s(2);
  s.engine.Destroy(s.controller->popUpPool[0]->gameObject());
  Step(s.engine, 1);
  // The dead entry at index 0 is skipped and the live one at index 1 is used. With that one busy,
  // the next call copies it and appends the copy at index 2; the dead entry is neither refilled
  // nor removed, so the size becomes 3.
  s.controller->Show(5.0f, s.AtViewport(0.5f, 0.5f));
  EXPECT_EQ(PopUpScene::TextOf(s.controller->popUpPool[1].get()), "-5");
  s.controller->Show(6.0f, s.AtViewport(0.5f, 0.5f));
  ASSERT_EQ(s.controller->popUpPool.size(), 3u);
  EXPECT_EQ(PopUpScene::TextOf(s.controller->popUpPool[2].get()), "-6");
}

// ---- following a 3D object ----

TEST(FollowObjectTest, TheStepFactorIsDampTimesFrameTimeWithinZeroAndOne) {
  // The factor is the share of the remaining way covered in one frame: 6 × 0.1 = 0.6, with 1
  // meaning arrival. NaN needs care because comparisons with it are false, so a plain clamp would
  // let it through into the position.
  struct Case {
    float damp, dt, factor;
  };
  for (const Case c : {Case{6.0f, 0.1f, 0.6f}, Case{10.0f, 0.1f, 1.0f}, Case{100.0f, 0.1f, 1.0f},
                       Case{-3.0f, 0.1f, 0.0f}, Case{0.0f, 0.1f, 0.0f}, Case{5.0f, 0.0f, 0.0f},
                       Case{NAN, 0.1f, 0.0f}}) {
    SCOPED_TRACE("damp " + std::to_string(c.damp) + " dt " + std::to_string(c.dt));
    EXPECT_FLOAT_EQ(FollowObject::StepFactor(c.damp, c.dt), c.factor);
  }
}

// The target is shown at (810, 960) and the bar starts at the screen's centre, (540, 960), which
// leaves 270 pixels of purely horizontal way.
struct FollowScene : ScreenScene {
  FollowScene() {
    target = engine.CreateObject("Castle");
    target->transform().SetLocalPosition(AtViewport(0.75f, 0.5f));
    follower = Element("hpBar");
    follow = follower->gameObject()->AddComponent<FollowObject>();
    follow->target = target;
  }
  glm::vec2 Where() const { return follower->ScreenPosition(); }
  eng::GameObject* target = nullptr;
  eng::RectTransform* follower = nullptr;
  FollowObject* follow = nullptr;
};

TEST(FollowObjectTest, EasesTowardsTheTargetOnScreenAndSnapsWithoutOvershoot) {
  struct Case {
    float damp;
    float fraction;  // of the way covered by one frame of 0.1 s
  };
  for (const Case c : {Case{2.0f, 0.2f}, Case{10.0f, 1.0f}, Case{1000.0f, 1.0f}}) {
    SCOPED_TRACE("damp " + std::to_string(c.damp));
    FollowScene s;
    s.follow->damp = c.damp;
    const glm::vec2 start = s.Where();  // the middle of the screen
    const glm::vec2 goal = s.ScreenOf(s.target->transform().position());
    Step(s.engine, 1, 0.1f);
    // newPos holds the goal itself, not the eased position, so it is the same for all damp values.
    ExpectNear(s.follow->newPos, goal, 0.01f, "aimed at the target");
    // With damp 2 the bar covers 0.2 of 270 pixels and stands at x = 594. With damp 1000 the raw
    // product is 100, and without the cap at 1 the bar would fly far past the target.
    ExpectNear(s.Where(), start + (goal - start) * c.fraction, 0.05f, "one frame's move");
  }
}

TEST(FollowObjectTest, TheLimiterCapsTheHeightAndAMissingTargetStopsIt) {
  FollowScene s;
  // At 1/60 s per frame this still gives a factor above 1, which is capped, so one frame is enough
  // to arrive and the positions below can be checked without easing.
  s.follow->damp = 1000.0f;
  // Unlimited, the bar would go to 0.9 × 1920 = 1728, which is above the limiter's 1460.
  s.target->transform().SetLocalPosition(s.AtViewport(0.5f, 0.9f));
  eng::RectTransform* limiter = s.Element("topLimit");
  limiter->anchoredPosition = {0.0f, 500.0f};  // 960 + 500 on a 1080 × 1920 screen
  s.follow->topPosLimiter = limiter->gameObject();
  Step(s.engine, 1);
  ExpectNear(s.Where(), {540.0f, 1460.0f}, 0.05f, "held under the limiter");

  s.target->transform().SetLocalPosition(s.AtViewport(0.5f, 0.2f));
  Step(s.engine, 1);
  ExpectNear(s.Where(), {540.0f, 0.2f * 1920.0f}, 0.05f, "below the limiter it follows freely");

  s.engine.Destroy(s.target);
  // One frame lets the destruction take effect before the resting position is read.
  Step(s.engine, 1);
  const glm::vec2 left = s.Where();
  Step(s.engine, 5);
  ExpectNear(s.Where(), left, 1e-4f, "stays where it was");
}

// ---- world to canvas ----

TEST(WorldToScreenTest, GivesCanvasUnitsFromTheCanvasCentre) {
  struct Case {
    const char* what;
    int width, height;
    float vx, vy;
  };
  const Case cases[] = {
      {"centre", 1080, 1920, 0.5f, 0.5f},       {"top right", 1080, 1920, 1.0f, 1.0f},
      {"off centre", 1080, 1920, 0.25f, 0.75f}, {"tall screen", 1080, 2340, 0.1f, 0.9f},
      {"small screen", 540, 960, 0.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenScene s(c.width, c.height);
    const glm::vec2 size = s.canvas->canvasSize();
    const glm::vec2 result = WorldToScreen::Convert(s.AtViewport(c.vx, c.vy), s.canvas);
    // The viewport runs from 0 to 1 from the lower left corner, while canvas units count from the
    // centre, hence the half size taken off. The point (0.25, 0.75) becomes a quarter of the width
    // to the left and a quarter of the height up.
    const glm::vec2 expected(c.vx * size.x - size.x * 0.5f, c.vy * size.y - size.y * 0.5f);
    ExpectNear(result, expected, 0.05f, "result");
    ExpectNear(WorldToScreen::LastViewportPos(), {c.vx, c.vy}, 1e-4f, "kept viewport point");
    ExpectNear(WorldToScreen::LastResult(), result, 0.0f, "kept result");
  }
}

TEST(WorldToScreenTest, ANestedCanvasUsesItsOwnRectangle) {
  ScreenScene s;
  eng::RectTransform* panel = s.Element("Panel");
  panel->sizeDelta = {500.0f, 300.0f};
  auto* nested = panel->gameObject()->AddComponent<eng::Canvas>();
  // The lower right corner of the viewport maps to (500 - 250, 0 - 150). The panel's own size is
  // used, not that of the root canvas around it.
  const glm::vec2 result = WorldToScreen::Convert(s.AtViewport(1.0f, 0.0f), nested);
  ExpectNear(result, {250.0f, -150.0f}, 0.05f, "corner of the panel's rectangle");
}

TEST(WorldToScreenTest, WithoutCanvasOrCameraItLogsAndGivesTheCentre) {
  ScreenScene s;
  // A successful conversion comes first so that the kept result is not zero. The last check can
  // then tell that the failed calls returned zero without overwriting it.
  const glm::vec2 kept = WorldToScreen::Convert(s.AtViewport(0.9f, 0.9f), s.canvas);
  LogWatch log;
  EXPECT_EQ(WorldToScreen::Convert({1.0f, 2.0f, 3.0f}, nullptr), glm::vec2(0.0f));
  // Destroyed immediately, because the next conversion follows without a frame. s.camera must not
  // be used after this.
  s.engine.DestroyImmediate(s.camera->gameObject());
  EXPECT_EQ(WorldToScreen::Convert({1.0f, 2.0f, 3.0f}, s.canvas), glm::vec2(0.0f));
  EXPECT_EQ(log.Count(EffectsLog::ConvertWithoutCanvas), 1);
  EXPECT_EQ(log.Count(EffectsLog::ConvertWithoutCamera), 1);
  EXPECT_EQ(WorldToScreen::LastResult(), kept);
}

// ---- platform colours ----

class PlatformColorizerTest : public test::Battlefield {
 protected:
  // The base class must be set up first, as it provides the engine. The renderer is added before
  // the colorizer, which looks for it on its own object when added.
  void SetUp() override {
    test::Battlefield::SetUp();
    eng::GameObject* platform = engine.CreateObject("Platform");
    renderer = platform->AddComponent<eng::MeshRenderer>(eng::MeshShape::Box, kStart);
    colorizer = platform->AddComponent<PlatformColorizer>();
  }
  glm::vec4 Get(std::string_view property) const { return renderer->material.GetColor(property); }
  void ExpectColours(const Castle* castle, float tolerance, const std::string& what) const {
    ExpectNear(Get(eng::Material::kColor1), castle->color1, tolerance, what + " _Color1");
    ExpectNear(Get(eng::Material::kColor2), castle->color2, tolerance, what + " _Color2");
    ExpectNear(Get(eng::Material::kEmission), castle->emissionColor, tolerance,
               what + " _EmissionColor");
  }
  // Frames until CASTLE_DESTROYED has been delivered, counting the frame that delivered it.
  void StepUntilDestroyed() {
    // The journal is emptied before the step, so a CASTLE_DESTROYED left from earlier cannot end
    // the wait. Returning on the very frame of delivery matters, since the fade test counts its
    // frames from there.
    for (int i = 0; i < 120; ++i) {
      journal->Take();
      Step();
      for (const std::string& line : journal->Take())
        if (line == "CASTLE_DESTROYED") return;
    }
    FAIL() << "no change-over";
  }

  static constexpr glm::vec4 kStart{0.1f, 0.2f, 0.3f, 1.0f};
  eng::MeshRenderer* renderer = nullptr;
  PlatformColorizer* colorizer = nullptr;
};

TEST_F(PlatformColorizerTest, TakesTheFirstCastlesColoursAtOnceAndFadesToTheNextOnes) {
  // The colorizer must point at the renderer's own material; painting a copy would not change what
  // is drawn.
  EXPECT_EQ(colorizer->material, &renderer->material);
  gc->loadedData.castleLevel = 0;
  castleManager->Init();
  Step();
  Castle* first = castleManager->GetCastle();
  ASSERT_NE(first, nullptr);
  // A tolerance of zero after a single frame rules out a fade for the first castle.
  ExpectColours(first, 0.0f, "instantly after the first load");

  first->Hit(first->GetHP());
  castleManager->NextCastle();
  StepUntilDestroyed();
  Castle* next = castleManager->GetCastle();
  ASSERT_NE(next, first);
  // If both castles had the same colour, the delay and fade checks below could not tell them
  // apart.
  ASSERT_NE(next->color1, first->color1);
  // Frame counts from the frame that began the change-over, 1/60 s each.
  Step(179);  // 3 s: the delay is over, the fade has not moved yet
  ExpectColours(first, 1e-6f, "through the delay");
  Step(120);  // 5 s: half way through the fade
  const glm::vec4 mid = Get(eng::Material::kColor1);
  // Alpha is left out. The three colour channels must differ between the two castles, or the
  // midpoint could not be unequal to both; the bounds leave the easing curve open.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(mid[i], first->color1[i]);
    EXPECT_NE(mid[i], next->color1[i]);
    EXPECT_GE(mid[i], std::min(first->color1[i], next->color1[i]));
    EXPECT_LE(mid[i], std::max(first->color1[i], next->color1[i]));
  }
  Step(119);  // one frame short of 7 s
  EXPECT_NE(Get(eng::Material::kColor1), next->color1);
  Step(1);
  ExpectColours(next, 1e-6f, "at 3 s + 4 s");
  Step(60);
  ExpectColours(next, 1e-6f, "and stays");
}

TEST_F(PlatformColorizerTest, WithoutACastleOrARendererNothingIsPaintedAndItIsLogged) {
  LogWatch log;
  // The events are raised by hand without loading a castle, so the colorizers are called while
  // there are no colours to take.
  EventManager::TriggerEvent(GameEvent::CASTLE_MANAGER_INIT);
  EventManager::TriggerEvent(GameEvent::CASTLE_DESTROYED, EventArgs{"ignored"});
  // Ten seconds is longer than the 3 s delay and 4 s fade together, so a fade started in error
  // would have shown by now.
  Step(600);
  EXPECT_EQ(Get(eng::Material::kColor1), kStart);
  // Each colorizer, this one and the scene's own, warns once per event.
  const int colorizers = static_cast<int>(engine.FindObjectsOfType<PlatformColorizer>().size());
  EXPECT_EQ(log.Count(EffectsLog::ColorizerHasNoCastle), 2 * colorizers);

  eng::GameObject* bare = engine.CreateObject("Bare");
  // There is no renderer on this object, and the warning comes from adding the component. It stays
  // in the scene during the load below, which checks that it does not keep the other colorizer
  // from painting.
  bare->AddComponent<PlatformColorizer>();
  EXPECT_EQ(log.Count(EffectsLog::ColorizerHasNoRenderer), 1);
  gc->loadedData.castleLevel = 0;
  castleManager->Init();
  Step();
  ASSERT_NE(castleManager->GetCastle(), nullptr);
  ExpectColours(castleManager->GetCastle(), 0.0f, "the platform with a renderer still paints");
}

}  // namespace
}  // namespace game
