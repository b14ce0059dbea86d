// The effects in the built game: the pop-up layer and its pool, the platform with its colours,
// height and bob, the laser beams that free themselves, and the damage numbers that rocket hits
// and laser shots put up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/damage_pop_up.h"
#include "game/battlefield/damage_pop_ups_controller.h"
#include "game/battlefield/disabler.h"
#include "game/battlefield/laser_strike.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/platform_colorizer.h"
#include "game/battlefield/platform_position_corrector.h"
#include "game/battlefield/pool.h"
#include "game/battlefield/rocket.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_pool.h"
#include "game/battlefield/shake_platform.h"
#include "game/core/double_extension.h"
#include "game/game_world.h"
#include "game/ui/timer_hider.h"

namespace game {
namespace effects_scene_test {

using test::GameWorld;

DamagePopUpsController* PopUps(GameWorld& w) {
  return w.ui().DamagePopUpsController();
}

// The pop-ups that are showing a number now.
std::vector<DamagePopUp*> Showing(GameWorld& w) {
  std::vector<DamagePopUp*> out;
  // The pool also keeps the hidden labels, so being active is what marks one as in use. Empty
  // references are skipped.
  for (const eng::Ref<DamagePopUp>& p : PopUps(w)->popUpPool)
    if (p && p->gameObject()->activeSelf()) out.push_back(p.get());
  return out;
}

// Checks that the labels start hidden, sit directly under the controller's object and carry the
// component that hides them again. A label without it would stay on screen after its first use.
TEST(EffectsSceneTest, ThePopUpLayerHoldsAPoolOfSelfHidingLabels) {
  GameWorld w;
  ASSERT_NE(w.castle(), nullptr);
  DamagePopUpsController* popUps = PopUps(w);
  ASSERT_NE(popUps, nullptr);
  EXPECT_EQ(popUps->gameObject(), w.ui().damagePopUps.get());
  // Without this an empty pool would pass, because the loop below would check nothing.
  ASSERT_FALSE(popUps->popUpPool.empty());
  for (const eng::Ref<DamagePopUp>& p : popUps->popUpPool) {
    ASSERT_TRUE(p);
    SCOPED_TRACE(p->gameObject()->name);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->transform()->parent(), popUps->transform());
    auto* label = p->GetComponent<eng::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->bold);
    EXPECT_GT(p->velocity.y, 0.0f) << "numbers rise";
    auto* disabler = p->GetComponent<Disabler>();
    ASSERT_NE(disabler, nullptr);
    // Accepts any lifetime from 0.5 to 1.5 seconds, so small tuning of the effect does not break
    // the test.
    EXPECT_NEAR(disabler->time, 1.0f, 0.5f);
  }
}

TEST(EffectsSceneTest, ThePlatformWearsTheCastlesColoursSinksOnNarrowScreensAndBobs) {
  GameWorld w;
  ASSERT_NE(w.castle(), nullptr);
  eng::GameObject* stage = w.engine().FindAnyByName("Stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_NE(stage->GetComponent<PlatformPositionCorrector>(), nullptr);
  EXPECT_NE(stage->GetComponent<ShakePlatform>(), nullptr);
  // The deck under the board and its two insets wear the castle's colours.
  eng::GameObject* platform = w.engine().FindAnyByName("Platform");
  ASSERT_NE(platform, nullptr);
  for (const char* part : {"Deck", "Board", "PadRail"}) {
    SCOPED_TRACE(part);
    eng::Transform* t = platform->transform().Find(part);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->gameObject()->GetComponent<PlatformColorizer>(), nullptr);
    // The colours are read from the renderer's material, so the test sees what is drawn and not
    // merely that a colouring component exists. They are compared with the current castle, so no
    // fixed colours are needed here.
    const eng::Material& m = t->gameObject()->GetComponent<eng::MeshRenderer>()->material;
    EXPECT_EQ(m.GetColor(eng::Material::kColor1), w.castle()->color1);
    EXPECT_EQ(m.GetColor(eng::Material::kColor2), w.castle()->color2);
    EXPECT_EQ(m.GetColor(eng::Material::kEmission), w.castle()->emissionColor);
  }
  // The bob is running: the stage is somewhere on its way up or down, and keeps moving.
  const float y = stage->transform().position().y;
  w.StepSeconds(0.5f);
  EXPECT_NE(stage->transform().position().y, y);
}

// Walks the whole pool, since each beam carries its own components and a single one set up
// differently would behave differently in play.
TEST(EffectsSceneTest, EveryLaserBeamSwitchesItselfOffWithADisablerOnly) {
  GameWorld w;
  ASSERT_NE(w.gc().laserStrike, nullptr);
  Pool* pool = w.gc().laserStrike->fxPool.get();
  ASSERT_NE(pool, nullptr);
  ASSERT_FALSE(pool->objects.empty());
  for (const eng::Ref<eng::GameObject>& beam : pool->objects) {
    ASSERT_TRUE(beam);
    SCOPED_TRACE(beam->name);
    EXPECT_NE(beam->GetComponent<Disabler>(), nullptr);
    EXPECT_EQ(beam->GetComponent<TimerHider>(), nullptr) << "one way of switching off";
  }
}

test::GameWorldOptions LaserBought() {
  test::GameWorldOptions o;
  o.drawsFrames = true;  // the damage number's place on screen is watched
  o.settings = [](nlohmann::json& s) { s["BASE_LASER_DAMAGE"] = 10; };
  o.boosters = [](nlohmann::json& b) {
    for (auto& entry : b["BoosterList"])
      if (entry["m_type"] == "Laser")
        entry["m_levelData"] = nlohmann::json::parse(R"([
          {"m_level": 1, "m_multiplier": 150, "m_price": 100}])");
  };
  return o;
}

TEST(EffectsSceneTest, ALaserShotPutsItsDamageUpAtTheHitPoint) {
  GameWorld w(LaserBought());
  ASSERT_NE(w.castle(), nullptr);
  w.SetBoosterLevel(BoostersType::Laser, 1);
  const float hp = w.castle()->GetHP();
  w.Tap(w.ScreenOf(w.CastlePoint()));
  ASSERT_EQ(w.bus->Count(GameEvent::LASER_SHOT), 1);
  // The damage is taken from the castle's own loss of hit points, so the expected text does not
  // depend on how the damage is worked out.
  const float dealt = hp - w.castle()->GetHP();
  ASSERT_GT(dealt, 0.0f);

  const std::vector<DamagePopUp*> shown = Showing(w);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->GetComponent<eng::Text>()->text,
            "-" + DoubleExtension::ToShortenedString(dealt));
  // The position is checked twice: the label must remember the hit point in the world, and its
  // rectangle must lie within one pixel of that point on the screen.
  const glm::vec3 point = w.gc().laserStrike->hit.point;
  EXPECT_LT(glm::distance(shown[0]->m_pos, point), 1e-3f);
  const glm::vec2 at = shown[0]->GetComponent<eng::RectTransform>()->ScreenPosition();
  EXPECT_LT(glm::distance(at, w.ScreenOf(point)), 1.0f);

  // It rises and is gone after its second.
  w.StepSeconds(0.5f);
  EXPECT_GT(shown[0]->GetComponent<eng::RectTransform>()->ScreenPosition().y, at.y);
  // Brings the total to 1.1 seconds, just past the label's lifetime.
  w.StepSeconds(0.6f);
  EXPECT_TRUE(Showing(w).empty());
}

TEST(EffectsSceneTest, ARocketHitPutsItsDamageUpWhereTheRocketBurst) {
  GameWorld w;
  ASSERT_NE(w.castle(), nullptr);
  RocketManager* rm = w.gc().GetRocketManager();
  ASSERT_NE(rm->Record(0), nullptr);
  Launcher* pad = w.gc().launchers[0];
  pad->PlaceRocket(rm->Record(0));
  pad->Activate(0.1f);
  const float hp = w.castle()->GetHP();
  // Goes frame by frame for at most 480 frames, 8 seconds at 60 a second, and stops at the first
  // impact. The label is then still fresh, and the loss of hit points belongs to that one rocket.
  for (int i = 0; i < 8 * 60 && w.bus->Count(GameEvent::ROCKET_IMPACT) == 0; ++i) w.Step();
  ASSERT_EQ(w.bus->Count(GameEvent::ROCKET_IMPACT), 1);
  const float dealt = hp - w.castle()->GetHP();
  ASSERT_GT(dealt, 0.0f);

  const std::vector<DamagePopUp*> shown = Showing(w);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->GetComponent<eng::Text>()->text,
            "-" + DoubleExtension::ToShortenedString(dealt));
  // The rocket that burst is the pad's one with its body hidden (the next may be lifting off).
  Rocket* burst = nullptr;
  for (const eng::Ref<Rocket>& r : pad->pool->rockets)
    if (r && r->body && !r->body->activeSelf()) burst = r.get();
  // Stops here if no rocket has its body hidden, since its position is needed below.
  ASSERT_NE(burst, nullptr);
  // Shown at the rocket's position; at most one fixed step of drift since.
  const float drift = glm::length(shown[0]->velocity) * 0.021f;
  // The allowance is the label's speed times 0.021 seconds, slightly more than a fixed step of
  // 0.02. At a speed of 2 units a second it would come to 0.042 units.
  EXPECT_LE(glm::distance(shown[0]->m_pos, burst->transform()->position()), drift);
}

}  // namespace
}  // namespace game
