// The battlefield's feedback: the swell-and-fade pulse every effect is drawn with, the merge
// burst, the laser's beam and hit flash, and the cooldown ring the laser leaves on the castle.
#include <gtest/gtest.h>

#include <cmath>

#include "app/automation_driver.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/effect_pulse.h"
#include "game/battlefield/laser_strike.h"
#include "game/battlefield/pool.h"
#include "game/game_world.h"
#include "game/scene/battlefield_builder.h"
#include "game/scene/laser_builder.h"
#include "game/ui/laser_cooldown_dial.h"

namespace game::feedback_effects_test {
namespace feedback_effects_test {

// Frame counts in these tests rest on this step: a 0.3 s pulse takes 18 of them, and 6 frames are
// 0.1 s.
constexpr float kFrame = 1.0f / 60.0f;

// One pulsing ball with a coloured, glowing mesh on a bare engine.
struct PulseScene {
  // The mesh gets its colour and glow before the pulse is added, and the object is switched off
  // last, so nothing shows until a test calls Play or SetActive.
  PulseScene() {
    eng::Log::SetStderr(false);
    object = engine.CreateObject("flash");
    mesh = object->AddComponent<eng::MeshRenderer>(eng::MeshShape::Sphere, kColor);
    mesh->material.SetColor(eng::Material::kEmission, kGlow);
    pulse = object->AddComponent<EffectPulse>();
    pulse->duration = 0.3f;
    pulse->fromScale = glm::vec3(1.0f);
    pulse->toScale = glm::vec3(4.0f);
    object->SetActive(false);
  }
  // Runs whole frames one after another instead of one long step, so a test can look at the pulse
  // between any two of them.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  // Alpha is 0.8, not 1, so a pulse that started from full opacity instead of the mesh's own alpha
  // would fail the comparisons with kColor.a.
  static constexpr glm::vec4 kColor{1.0f, 0.9f, 0.5f, 0.8f};
  static constexpr glm::vec4 kGlow{1.0f, 0.5f, 0.2f, 1.0f};
  eng::Engine engine;
  // These pointers are borrowed: the objects are created through the engine above and must not be
  // used after it is gone.
  eng::GameObject* object = nullptr;
  eng::MeshRenderer* mesh = nullptr;
  EffectPulse* pulse = nullptr;
};

TEST(EffectPulseTest, SwellsAndFadesFromItsStartToItsEndAndThenSwitchesOff) {
  PulseScene s;
  // No frame runs between Play and the next four checks, so Play itself has to switch the object
  // on and apply the start scale and colours.
  s.pulse->Play();
  ASSERT_TRUE(s.object->activeSelf());
  EXPECT_EQ(s.object->transform().localScale(), glm::vec3(1.0f)) << "drawn at its start at once";
  EXPECT_FLOAT_EQ(s.mesh->material.color1().a, PulseScene::kColor.a);
  EXPECT_EQ(glm::vec3(s.mesh->material.emission()), glm::vec3(PulseScene::kGlow));

  // Each frame is compared with the one before, so both curves must be strictly monotonic: a
  // single frame of standstill fails too.
  float lastScale = 1.0f, lastAlpha = PulseScene::kColor.a;
  // The loop stops after frame 17, which leaves the completing 18th frame to be stepped and
  // checked on its own.
  for (int frame = 1; frame < 18; ++frame) {  // 0.3 s is 18 frames
    s.Step(1);
    SCOPED_TRACE(frame);
    ASSERT_TRUE(s.object->activeSelf()) << "still showing before its time is up";
    const float scale = s.object->transform().localScale().x;
    const float alpha = s.mesh->material.color1().a;
    EXPECT_GT(scale, lastScale);
    EXPECT_LT(alpha, lastAlpha);
    EXPECT_EQ(glm::vec3(s.mesh->material.color1()), glm::vec3(PulseScene::kColor)) << "same hue";
    lastScale = scale;
    lastAlpha = alpha;
  }
  EXPECT_GT(lastScale, 3.5f) << "it swells fast and eases out";
  s.Step(1);
  EXPECT_FALSE(s.object->activeSelf()) << "off on the frame that completes its time";
  EXPECT_FALSE(s.pulse->playing());
  // The end values have to be applied on the same frame that switches the object off; stopping one
  // step short would leave a scale below 4 and some alpha.
  EXPECT_EQ(s.object->transform().localScale(), glm::vec3(4.0f));
  EXPECT_FLOAT_EQ(s.mesh->material.color1().a, 0.0f);
  EXPECT_EQ(glm::vec3(s.mesh->material.emission()), glm::vec3(0.0f)) << "its glow goes with it";

  // Played again, it starts over from its own colours, not from where it faded to.
  s.pulse->Play();
  // The material stands at alpha 0 from the first run, so a pulse that took its base colour from
  // the mesh now would stay invisible on every replay.
  EXPECT_FLOAT_EQ(s.mesh->material.color1().a, PulseScene::kColor.a);
  s.Step(6);
  // Six frames in, a third of the pulse is over; Play must drop that progress and not wait for the
  // running pulse to end.
  s.pulse->Play();  // a second merge on the same spot restarts it
  EXPECT_EQ(s.object->transform().localScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(s.pulse->elapsed(), 0.0f);
}

TEST(EffectPulseTest, APooledCopyFadesItsOwnMeshesAndAPulseOnEnableReplaysWhoeverSwitchesItOn) {
  PulseScene s;
  // With these two flags SetActive(true) takes the place of Play, and the object stays on after
  // the fade, so switching it off is left to someone else.
  s.pulse->playOnEnable = true;
  s.pulse->deactivateAtEnd = false;
  s.object->SetActive(true);  // as a pool hands a beam out
  // Nine frames are half of the 0.3 s, so the original is copied below while its material is
  // partly faded.
  s.Step(9);
  EXPECT_TRUE(s.pulse->playing());
  const float fadedOriginal = s.mesh->material.color1().a;
  EXPECT_LT(fadedOriginal, PulseScene::kColor.a);

  eng::GameObject* copy = s.engine.Instantiate(s.object);
  auto* copyMesh = copy->GetComponent<eng::MeshRenderer>();
  // Twenty frames outlast a full pulse of 18, so the copy is finished whether it starts afresh or
  // carries on from the half-way point.
  s.Step(20);
  EXPECT_TRUE(copy->activeSelf()) << "a beam's Disabler frees it, not the pulse";
  EXPECT_FLOAT_EQ(copyMesh->material.color1().a, 0.0f) << "the copy faded its own mesh";
  // The original has finished by now, 29 frames in, and is still on; it has to go off first,
  // because only a change from off to on can trigger the replay.
  s.object->SetActive(false);
  s.object->SetActive(true);
  EXPECT_FLOAT_EQ(s.mesh->material.color1().a, PulseScene::kColor.a)
      << "switched on again, the original starts afresh from its own colours";
}

TEST(EffectPulseTest, TakesNoRandomNumbers) {
  PulseScene s;
  // Held by value, so it keeps the generator's state from before the pulse while the engine goes
  // on using its own.
  const eng::Random before = s.engine.random();
  s.pulse->Play();
  // Thirty frames cover the whole pulse and 12 idle frames after it, so a draw at the start,
  // during the fade or at the end would show.
  s.Step(30);
  eng::Random after = s.engine.random();
  // Drawing a number changes a generator, so the const snapshot is copied first; equal next
  // numbers from both then mean that nothing was drawn in between.
  eng::Random expected = before;
  EXPECT_EQ(after.Range(0.0f, 1.0f), expected.Range(0.0f, 1.0f))
      << "effects must not shift what the seed decides (shakes, sound variance, adverts)";
}

// The whole game: a merge and a laser shot as the player makes them.
test::GameWorldOptions LaserBought() {
  test::GameWorldOptions o;
  // This only replaces the laser's level table with one fixed level; a test still has to call
  // SetBoosterLevel to own the laser.
  o.boosters = [](nlohmann::json& b) {
    for (auto& entry : b["BoosterList"])
      if (entry["m_type"] == "Laser")
        entry["m_levelData"] = nlohmann::json::parse(R"([
          {"m_level": 1, "m_multiplier": 150, "m_price": 100}])");
  };
  return o;
}

// Looks at direct children only and returns the first with that name, or null. Switched-off
// children count as well, which the checks made before an effect plays depend on.
eng::GameObject* Child(eng::GameObject* parent, const char* name) {
  for (eng::Transform* t : parent->transform().children())
    if (t->gameObject()->name == name) return t->gameObject();
  return nullptr;
}

TEST(MergeBurstTest, AMergeFlashesAShockRingAndRaysOverTheNewRocketAndTheyAreGoneSoonAfter) {
  test::GameWorld w;
  Cell* from = w.gc().cells[0]->cell;
  Cell* to = w.gc().cells[1]->cell;
  ASSERT_TRUE(from && to);
  // Two rockets with ID 0 are a matching pair, and merging them gives the ID 1 that is expected
  // after the drag.
  from->PlaceRocket(0);
  to->PlaceRocket(0);
  ASSERT_NE(from->PSMerge, nullptr);
  // Taken from the source cell before the drag, because the merge moves this same object under the
  // target cell; the pointer stays good for the checks on both sides.
  eng::GameObject* burst = from->PSMerge->gameObject();
  const char* parts[] = {"MergeFlash", "MergeRing", "MergeRays"};
  for (const char* part : parts) {
    ASSERT_NE(Child(burst, part), nullptr) << part;
    EXPECT_FALSE(Child(burst, part)->activeSelf()) << part << " waits for a merge";
  }

  // Dragged as a finger drags it: grabbed on its body, let go with it drawn over the other.
  app::AutomationDriver driver(*w.app);
  const nlohmann::json drag =
      driver.Handle({{"cmd", "drag"}, {"from", "cell:0"}, {"to", "cell:1"}});
  ASSERT_TRUE(drag.value("ok", false)) << drag.dump();
  // An empty cell reads as -1, so a failed merge is reported as a wrong ID instead of crashing on
  // a null rocket.
  ASSERT_EQ(to->rocketData() ? to->rocketData()->ID : -1, 1) << "the two merged";
  EXPECT_EQ(from->PSMerge->transform()->parent(), to->transform()) << "over the new rocket";
  for (const char* part : parts) {
    SCOPED_TRACE(part);
    EXPECT_TRUE(Child(burst, part)->activeSelf());
    EXPECT_TRUE(Child(burst, part)->GetComponent<EffectPulse>()->playing());
  }
  w.StepSeconds(scene::kMergeRingSeconds + 0.05f);  // the longest of the three
  for (const char* part : parts) EXPECT_FALSE(Child(burst, part)->activeSelf()) << part;
}

TEST(LaserFeedbackTest, AShotDrawsAThickBeamThatThinsAwayAndAFlashAtTheHit) {
  test::GameWorld w(LaserBought());
  w.SetBoosterLevel(BoostersType::Laser, 1);
  LaserStrike* laser = w.gc().laserStrike;
  ASSERT_NE(laser, nullptr);
  ASSERT_TRUE(laser->hitFlash);
  w.Tap(w.ScreenOf(w.CastlePoint()));
  ASSERT_EQ(w.bus->Count(GameEvent::LASER_SHOT), 1);

  eng::GameObject* beam = nullptr;
  // The pool keeps every beam in its list, used or not, so the one in flight is told apart by
  // being switched on.
  for (const eng::Ref<eng::GameObject>& b : laser->fxPool->objects)
    if (b && b->activeSelf()) beam = b.get();
  ASSERT_NE(beam, nullptr);
  // Local x is the beam's thickness and z its length; the thinning below is measured against this
  // value, taken right after the shot.
  const float thick = beam->transform().localScale().x;
  EXPECT_GT(thick, 1.0f) << "the beam has body at the shot";
  EXPECT_FLOAT_EQ(beam->transform().localScale().z, 1.0f) << "it keeps its length";
  EXPECT_LT(glm::distance(laser->hitFlash->transform().position(), laser->hit.point), 1e-3f);
  for (const char* part : {"ball", "ring"}) {
    SCOPED_TRACE(part);
    eng::GameObject* flash = Child(laser->hitFlash.get(), part);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->activeSelf());
  }

  // Steps add up from the shot: this one ends just past the flash, the next 0.07 s later. The beam
  // must be above half its thickness at the first point and below it at the second.
  w.StepSeconds(scene::kLaserFlashSeconds + 0.02f);
  ASSERT_TRUE(beam->activeSelf());
  EXPECT_GT(beam->transform().localScale().x, 0.5f * thick) << "its body lasts most of its life";
  EXPECT_FALSE(Child(laser->hitFlash.get(), "ball")->activeSelf()) << "the flash is short";
  w.StepSeconds(0.07f);
  ASSERT_TRUE(beam->activeSelf());
  EXPECT_LT(beam->transform().localScale().x, 0.5f * thick) << "then thins away";
  // Waiting a whole beam lifetime more, on top of the time already run, puts the check past the
  // end whatever the exact lengths are.
  w.StepSeconds(scene::kLaserBeamSeconds);
  EXPECT_FALSE(beam->activeSelf()) << "back in the pool";
}

TEST(LaserFeedbackTest, TheCooldownRingShowsTheLasersOwnCooldownAndGoesWhenItMayFireAgain) {
  test::GameWorld w(LaserBought());
  w.SetBoosterLevel(BoostersType::Laser, 1);
  LaserStrike* laser = w.gc().laserStrike;
  eng::GameObject* holder = w.engine().FindAnyByName(LaserCooldownDial::kName);
  ASSERT_NE(holder, nullptr);
  auto* dial = holder->GetComponent<LaserCooldownDial>();
  ASSERT_NE(dial, nullptr);
  w.Step();
  EXPECT_FALSE(dial->dial->activeSelf()) << "nothing shows while the laser is ready";

  // Set before the shot, so the ring must read the laser's own cooldownTime; one that used a fixed
  // length would drift from the expected fill.
  laser->cooldownTime = 0.5f;  // the ring follows whatever the scene gives the laser
  w.Tap(w.ScreenOf(w.CastlePoint()));
  ASSERT_EQ(w.bus->Count(GameEvent::LASER_SHOT), 1);
  int frames = 0;
  // The limit of 120 frames, four times the 30 expected, ends the loop if the timer never runs
  // down.
  while (laser->cooldownTimer > 0.0f && frames < 120) {
    SCOPED_TRACE(frames);
    ASSERT_TRUE(dial->dial->activeSelf()) << "shown for the whole cooldown";
    // The ring fills up as the wait shrinks: with 0.2 s left of 0.5 s the fill is 1 - 0.4 = 0.6.
    EXPECT_NEAR(dial->fill->fillAmount(), 1.0f - laser->cooldownTimer / laser->cooldownTime,
                1e-5f);
    w.Step();
    ++frames;
  }
  // About 30 frames are expected, and the tolerance accepts 28 to 32, since the count starts only
  // after the tap has been handled.
  EXPECT_NEAR(frames * kFrame, 0.5f, 2.5f * kFrame);
  EXPECT_FALSE(dial->dial->activeSelf()) << "gone on the frame the laser is ready";

  // A tap now fires at once: the ring never hid a cooldown that was still running.
  w.Tap(w.ScreenOf(w.CastlePoint()));
  // The count covers the whole test, so 2 means exactly one new shot.
  EXPECT_EQ(w.bus->Count(GameEvent::LASER_SHOT), 2);
  EXPECT_TRUE(dial->dial->activeSelf());
  EXPECT_NEAR(dial->fill->fillAmount(), 1.0f - laser->cooldownTimer / laser->cooldownTime, 1e-5f);
}

}  // namespace
}  // namespace game::feedback_effects_test
