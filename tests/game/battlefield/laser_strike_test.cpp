// The laser in the built game: what a shot deals and shows, the cooldown, the states a tap may
// start and end in, and the taps that must do nothing at all; and the beam pool it draws from.
#include "game/battlefield/laser_strike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/particles.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/pool.h"
#include "game/core/constants.h"
#include "game/game_world.h"

namespace game {
namespace laser_strike_test {

using test::GameWorld;

// The tutorial's laser step, as far as the laser is concerned: it lets the laser check taps.
class LaserShotStepStandIn : public GameState {
 public:
  // Taken from the laser's own constant, so the state's name and the name the laser knows cannot
  // drift apart.
  static constexpr const char* kName = LaserStrike::kTutorialShotState;
  // The laser looks for a tap only when CheckBuildingTap is called, so the state has to pass the
  // call on; without it the tap in the tutorial test would go unnoticed.
  void Execute() override {
    if (gc() && gc()->laserStrike) gc()->laserStrike->CheckBuildingTap();
  }
};

test::GameWorldOptions LaserData() {
  test::GameWorldOptions o;
  // A round base makes the expected damage easy to follow: 10 × 150 at level 1 gives 1500.
  o.settings = [](nlohmann::json& s) { s["BASE_LASER_DAMAGE"] = 10; };
  o.boosters = [](nlohmann::json& b) {
    for (auto& entry : b["BoosterList"])
      if (entry["m_type"] == "Laser")
        entry["m_levelData"] = nlohmann::json::parse(R"([
          {"m_level": 1, "m_multiplier": 150, "m_price": 100},
          {"m_level": 2, "m_multiplier": 200, "m_price": 200}])");
  };
  return o;
}

// The game in play with the laser bought (level 1: 150 × BASE_LASER_DAMAGE 10).
struct LaserWorld {
  // Uses EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
  // constructor. Setup therefore runs on after a failure, and each test must assert Ready() before
  // it touches the laser or the castle.
  LaserWorld() {
    EXPECT_NE(world.castle(), nullptr);
    EXPECT_EQ(world.State(), "GamePlayState");
    laser = world.gc().laserStrike;
    EXPECT_NE(laser, nullptr);
    world.SetBoosterLevel(BoostersType::Laser, 1);
  }
  bool Ready() { return laser && world.castle(); }

  // Worked out anew on each call, so a tap made after a change of state uses where the castle is
  // on screen then.
  glm::vec2 CastleOnScreen() { return world.ScreenOf(world.CastlePoint()); }
  // Counts from the creation of the world, not from the last tap, so expected values add up within
  // a test.
  int Shots() { return world.bus->Count(GameEvent::LASER_SHOT); }

  // Nothing of a shot happened since the world was ready.
  void ExpectNoShot(float hpBefore, float coinsBefore) {
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(world.Plays(Constants::SOUND_ZAP), 0);
    EXPECT_EQ(world.Plays(Constants::SOUND_HIT), 0);
    EXPECT_FLOAT_EQ(world.castle()->GetHP(), hpBefore);
    EXPECT_FLOAT_EQ(world.gc().Coins(), coinsBefore);
    // At most zero, not equal to it, because an idle timer goes on counting down into negative
    // values.
    EXPECT_LE(laser->cooldownTimer, 0.0f) << "the cooldown started without a shot";
  }

  GameWorld world{LaserData()};
  // Borrowed from the world above and valid only as long as it lives.
  LaserStrike* laser = nullptr;
};

class LaserStrikeTest : public ::testing::Test, protected LaserWorld {
 protected:
  // A fatal failure here makes gtest skip the test body, so the TEST_F cases can use laser and
  // castle without checking them again.
  void SetUp() override { ASSERT_TRUE(Ready()); }
};

TEST(LaserStrikeCases, AShotDealsBaseTimesLaserTimesAdvertBoostAndPaysIt) {
  struct Case {
    bool advertBoost;
    float damage;
  };
  // Each case builds its own world, so the boost, the event count and the sound counts of one
  // cannot leak into the other. The boost doubles the damage: 1500 becomes 3000.
  for (const Case c : {Case{false, 1500.0f}, Case{true, 3000.0f}}) {
    SCOPED_TRACE(c.advertBoost ? "advert damage boost on" : "no advert boost");
    LaserWorld lw;
    ASSERT_TRUE(lw.Ready());
    GameWorld& w = lw.world;
    if (c.advertBoost) w.gc().ActivateDPSBoost();
    const float hp = w.castle()->GetHP();
    const float coins = w.gc().Coins();
    // The castle must have more health than the shot takes; otherwise the loss measured below
    // could be cut short by its death.
    ASSERT_GT(hp, c.damage);
    w.Tap(w.ScreenOf(w.CastlePoint()));
    EXPECT_FLOAT_EQ(hp - w.castle()->GetHP(), c.damage);
    // The payout equals the damage dealt, one coin for each point, so the boosted shot also pays
    // double.
    EXPECT_FLOAT_EQ(w.gc().Coins() - coins, c.damage);
    EXPECT_EQ(w.bus->Count(GameEvent::LASER_SHOT), 1);
    EXPECT_EQ(w.Plays(Constants::SOUND_ZAP), 1);
    EXPECT_EQ(w.Plays(Constants::SOUND_HIT), 1);
  }
}

TEST_F(LaserStrikeTest, AShotTurnsABeamAtTheHitAndBurstsThere) {
  world.Tap(CastleOnScreen());
  ASSERT_EQ(Shots(), 1);
  const glm::vec3 point = laser->hit.point;
  EXPECT_EQ(laser->hit.gameObject->layer, eng::Layers::NameToLayer("Building"));

  // Gathers all the active beams instead of stopping at the first, so a shot that took two from
  // the pool would fail the size check.
  std::vector<eng::GameObject*> shown;
  for (const auto& beam : laser->fxPool->objects)
    if (beam && beam->activeSelf()) shown.push_back(beam.get());
  ASSERT_EQ(shown.size(), 1u);
  eng::Transform& beam = shown[0]->transform();
  // Only x may vary, within kBeamSpread to either side; y and z must match fxPos exactly.
  EXPECT_GE(beam.localPosition().x, -LaserStrike::kBeamSpread);
  EXPECT_LE(beam.localPosition().x, LaserStrike::kBeamSpread);
  EXPECT_FLOAT_EQ(beam.localPosition().y, laser->fxPos.y);
  EXPECT_FLOAT_EQ(beam.localPosition().z, laser->fxPos.z);
  const glm::vec3 towards = glm::normalize(point - beam.position());
  // Both vectors have length one, so the dot product is the cosine of the angle between them;
  // 0.9999 allows less than one degree off the hit point.
  EXPECT_GT(glm::dot(beam.forward(), towards), 0.9999f);
  auto* animator = shown[0]->GetComponentInChildren<eng::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->TriggerCount(LaserStrike::kFireTrigger), 1);

  ASSERT_NE(laser->explosionParticles, nullptr);
  EXPECT_LT(glm::distance(laser->explosionParticles->transform()->position(), point), 1e-3f);
  EXPECT_TRUE(laser->explosionParticles->isPlaying());

  // The beam switches itself off, so the pool gets it back.
  world.StepSeconds(1.0f);
  EXPECT_FALSE(shown[0]->activeSelf());
}

TEST_F(LaserStrikeTest, OnlyTheFirstOfTwoTapsWithinTheCooldownFires) {
  const float cooldown = laser->cooldownTime;
  // A cooldown of almost nothing could run out between the two taps, and the second would then
  // rightly fire.
  ASSERT_GT(cooldown, 0.1f);
  world.Tap(CastleOnScreen());
  // The timer may already have lost a frame or two while the tap was played, hence the tolerance.
  EXPECT_NEAR(laser->cooldownTimer, cooldown, 2 * GameWorld::kFrame);
  world.Tap(CastleOnScreen());
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(world.Plays(Constants::SOUND_ZAP), 1);

  // Part of the cooldown has passed during the taps, so stepping its full length again is certain
  // to end it.
  world.StepSeconds(cooldown);
  world.Tap(CastleOnScreen());
  EXPECT_EQ(Shots(), 2);
}

TEST_F(LaserStrikeTest, TheCooldownKeepsCountingBelowZero) {
  world.StepSeconds(2.0f);
  // Two seconds without a shot bring the timer to about -2 or lower; a timer held at zero would
  // fail here. Code that asks whether the laser is ready must therefore test for zero or less.
  EXPECT_LT(laser->cooldownTimer, -1.9f);
}

// Each tap here must leave no trace: no damage, coins, sound, event or cooldown.
TEST(LaserStrikeCases, TapsThatMustDoNothing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and get their
    // world as an argument.
    void (*tap)(LaserWorld&);
  };
  const Case cases[] = {
      {"the laser is not bought",
       [](LaserWorld& t) {
         // Takes back the level 1 that the LaserWorld constructor has set.
         t.world.SetBoosterLevel(BoostersType::Laser, 0);
         t.world.Tap(t.CastleOnScreen());
       }},
      {"the tap misses the castle",
       [](LaserWorld& t) {
         t.world.Tap({30.0f, 1890.0f});
       }},
      {"the tap began with a window open and ends in play",
       [](LaserWorld& t) {
         t.world.gc().GoToBoostersShop();
         // The change of state has to be complete before the pointer goes down, or the press would
         // not clearly belong to the open window.
         t.world.Settle();
         // Inside a lambda a failed ASSERT leaves only the lambda, so ExpectNoShot still runs for
         // this case.
         ASSERT_EQ(t.world.State(), "BoostersShopState");
         t.world.PointerDown(t.CastleOnScreen());
         t.world.gc().GoToGame();
         t.world.Settle();
         ASSERT_EQ(t.world.State(), "GamePlayState");
         t.world.PointerUp(t.CastleOnScreen());
       }},
      {"the tap began in play and ends with a window open",
       [](LaserWorld& t) {
         // The reverse of the case above: the press is made in play and only the release falls
         // under the window, so checking the state at the press alone would let this shot through.
         t.world.PointerDown(t.CastleOnScreen());
         t.world.gc().GoToBoostersShop();
         t.world.Settle();
         ASSERT_EQ(t.world.State(), "BoostersShopState");
         t.world.PointerUp(t.CastleOnScreen());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the counts at zero, which ExpectNoShot compares against.
    LaserWorld t;
    ASSERT_TRUE(t.Ready());
    const float hp = t.world.castle()->GetHP();
    const float coins = t.world.gc().Coins();
    c.tap(t);
    t.ExpectNoShot(hp, coins);
  }
}

TEST_F(LaserStrikeTest, TheTutorialLaserStepAcceptsTapsToo) {
  // The state has to be added before ChangeState can switch to it.
  world.gc().AddState<LaserShotStepStandIn>();
  ASSERT_TRUE(world.gc().ChangeState<LaserShotStepStandIn>());
  world.Settle();
  ASSERT_STREQ(world.gc().GetCurrentStateName(), LaserStrike::kTutorialShotState);
  world.Tap(CastleOnScreen());
  EXPECT_EQ(Shots(), 1);
}

// ---- the pool ----

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    eng::GameObject* root = engine.CreateObject("Pool");
    // The children are made before the Pool component is added and the first frame is run, so they
    // are all in place when the pool collects them.
    for (int i = 0; i < 3; ++i) engine.CreateObject("fx" + std::to_string(i), &root->transform());
    pool = root->AddComponent<Pool>();
    engine.Frame(1.0f / 60.0f);
  }
  eng::Engine engine;
  Pool* pool = nullptr;
};

TEST_F(PoolTest, TakesItsChildrenInOrderSwitchedOff) {
  ASSERT_EQ(pool->objects.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pool->objects[i]->name, "fx" + std::to_string(i));
    EXPECT_FALSE(pool->objects[i]->activeSelf());
  }
}

TEST_F(PoolTest, HandsOutTheLastFreeObjectAndGrowsOnlyWhenAllAreInUse) {
  EXPECT_EQ(pool->GetObject()->name, "fx2");
  EXPECT_EQ(pool->GetObject()->name, "fx1");
  // Switching an object off is all it takes to give it back; the pool sees a free object by its
  // active flag.
  pool->objects[2]->SetActive(false);  // its effect is over
  // The search runs from the end of the list: fx2 is free again and comes before fx0, which has
  // not been used yet.
  EXPECT_EQ(pool->GetObject()->name, "fx2");
  EXPECT_EQ(pool->GetObject()->name, "fx0");
  ASSERT_EQ(pool->objects.size(), 3u);

  // All three are in use now, so this fourth request makes the pool add a copy, which joins the
  // end of the list under the same parent and comes back switched on.
  eng::GameObject* extra = pool->GetObject();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(pool->objects.size(), 4u);
  EXPECT_EQ(pool->objects.back().get(), extra);
  EXPECT_EQ(extra->transform().parent(), pool->transform());
  EXPECT_TRUE(extra->activeSelf());
}

TEST_F(PoolTest, APoolWithNothingToCopyHandsOutNothing) {
  eng::GameObject* empty = engine.CreateObject("EmptyPool");
  auto* none = empty->AddComponent<Pool>();
  engine.Frame(1.0f / 60.0f);
  // Marks the place in the log before the request, so only messages written from here on are
  // counted.
  const std::uint64_t since = eng::Log::NextSeq();
  // With no child to copy the pool cannot grow, so callers must be ready for null from GetObject;
  // the request leaves one log entry.
  EXPECT_EQ(none->GetObject(), nullptr);
  EXPECT_EQ(eng::Log::CountSince(since, EffectsLog::PoolHasNothingToCopy), 1);
}

}  // namespace
}  // namespace game
