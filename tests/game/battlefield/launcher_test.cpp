/*
 * Plays a simulated board frame by frame and checks when launch pads fire, how rockets lift off,
 * fly, explode or come home, and what damage and coins follow. Tests that need a board build a
 * fresh one, put a rocket into a cell, assign that cell to a pad and then step frames. Results are
 * read from the pad and rocket objects, from the recorded game events and from the log. The timing
 * they share is a first launch 0.1 s after the assignment, then one launch per period (2 s at
 * boost 1), with the lift-off lasting the same period.
 */
#include "game/battlefield/launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "board_fixture.h"
#include "game/flow/game_states.h"

namespace game::test {
namespace launcher_test {

using ::testing::ElementsAre;

// Runs frames until `done` holds (checked after each frame); the game time then, or -1.
double RunUntil(Board& b, const std::function<bool()>& done, float maxSeconds) {
  const double end = b.Now() + maxSeconds;
  while (b.Now() < end) {
    // A frame runs before the first check, so a condition that already holds is reported one frame
    // later. On a timeout the callers' checks against 0.0 or an expected time fail on the -1.
    b.Step();
    if (done()) return b.Now();
  }
  return -1.0;
}

// Game times at which a log line containing `needle` appeared, over the next `seconds`.
std::vector<double> TimesOf(Board& b, const std::string& needle, float seconds) {
  std::vector<double> times;
  // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose the last frame to
  // float error.
  const int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) {
    // The mark is taken anew before each frame, so a line is counted once and gets the time of the
    // frame that wrote it. Two matching lines in one frame give the same time twice.
    const std::uint64_t since = eng::Log::NextSeq();
    b.Step();
    for (int n = Board::LogCount(needle, since); n > 0; --n) times.push_back(b.Now());
  }
  return times;
}

float CastleHp(const Board& b) {
  return b.castle()->GetHP();
}

constexpr float kCastleHp = 3000.0f;  // the test castle: phases of 1000 and 2000

TEST(LauncherTest, APadFiresEveryPeriodAndEachLiftOffTakesOnePeriod) {
  struct Case {
    float boost;
    float period;
  };
  // Doubling the boost halves the period, from 2 s to 1 s.
  for (const Case c : {Case{1.0f, 2.0f}, Case{2.0f, 1.0f}}) {
    BoardOptions o;
    o.castleCollider = false;
    Board b(o);
    b.gc->LaunchTimeBoost = c.boost;
    b.Put(0, 0);
    const double t0 = b.Now();
    b.Assign(0, 0);
    // At boost 1 the window is 3.5 * 2 + 0.2 = 7.2 s, which holds launches at about 0.1, 2.1, 4.1
    // and 6.1 s. Asking for three leaves one to spare.
    const std::vector<double> launches = TimesOf(b, "LAUNCHER: Launch!", 3.5f * c.period + 0.2f);
    ASSERT_GE(launches.size(), 3u) << "boost " << c.boost;
    // The wait before the first launch is 0.1 s at both boosts; the boost shortens just the later
    // gaps.
    EXPECT_NEAR(launches[0] - t0, 0.1, 1.5 * kFrame) << "boost " << c.boost;
    for (std::size_t i = 1; i < launches.size(); ++i)
      EXPECT_NEAR(launches[i] - launches[i - 1], c.period, 1.5 * kFrame) << "boost " << c.boost;
  }
}

TEST(LauncherTest, TheLiftOffEndsInATakeOffOnePeriodAfterTheLaunch) {
  for (const float boost : {1.0f, 2.0f}) {
    BoardOptions o;
    o.castleCollider = false;
    Board b(o);
    b.gc->LaunchTimeBoost = boost;
    b.Put(0, 0);
    b.Assign(0, 0);
    Launcher* pad = b.pads[0];
    const double launched = RunUntil(
        b, [&] { return pad->rocket() != nullptr; }, 1.0f);
    ASSERT_GT(launched, 0.0);
    Rocket* r = pad->rocket();
    // A launch creates the rocket on the pod, and the take-off that clears onPod follows one
    // period later.
    EXPECT_TRUE(r->onPod);
    const double tookOff = RunUntil(
        b, [&] { return !r->onPod; }, 3.0f);
    // The lift-off shrinks with the boost: 2 s at boost 1, 1 s at boost 2. The tolerance of one
    // and a half frames allows for events being seen at frame ends.
    EXPECT_NEAR(tookOff - launched, 2.0 / boost, 1.5 * kFrame) << "boost " << boost;
    EXPECT_TRUE(r->col->enabled()) << "the collider is on in flight";
  }
}

TEST(LauncherTest, ATapOnAPadLaunchesTheLiftingRocketAtOnce) {
  struct Case {
    float boost;
    float nextLaunch;
  };
  // The tap also shortens the wait for the next launch. What remains is 2/3 s of a 2 s period at
  // boost 1, but 0.5 s of a 1 s period at boost 2, so it is not a fixed share of the period.
  for (const Case c : {Case{1.0f, 2.0f / 3.0f}, Case{2.0f, 0.5f}}) {
    Board b;
    b.gc->LaunchTimeBoost = c.boost;
    b.Put(0, 0);
    b.Assign(0, 0);
    Launcher* pad = b.pads[0];
    ASSERT_GT(RunUntil(
                  b, [&] { return pad->rocket() != nullptr; }, 1.0f),
              0.0);
    // Ten frames are far less than the shortest lift-off here, 1 s at boost 2, so the rocket is
    // still on its pod when the tap comes.
    b.Step(10);
    Rocket* r = pad->rocket();
    ASSERT_TRUE(r->onPod);
    b.Press(b.ScreenOf(pad));
    EXPECT_FALSE(r->onPod) << "boost " << c.boost;
    // The press came before this frame's own countdown.
    EXPECT_NEAR(pad->launchTimer, c.nextLaunch - kFrame, 1e-4f) << "boost " << c.boost;
    b.Lift(b.ScreenOf(pad));

    // In flight a tap changes nothing.
    const float before = pad->launchTimer;
    b.Press(b.ScreenOf(pad));
    EXPECT_NEAR(pad->launchTimer, before - kFrame, 1e-4f);
    b.Lift(b.ScreenOf(pad));
  }
}

TEST(LauncherTest, OutsideThePlayStateATapOnAPadDoesNothing) {
  Board b;
  b.Put(0, 0);
  b.Assign(0, 0);
  Launcher* pad = b.pads[0];
  ASSERT_GT(RunUntil(
                b, [&] { return pad->rocket() != nullptr; }, 1.0f),
            0.0);
  ASSERT_TRUE(b.gc->ChangeState<ShopState>());
  b.gc->Update();  // the machine switches (its component is off in this fixture)
  ASSERT_TRUE(b.gc->IsCurrent<ShopState>());
  // The timer is expected to lose exactly one frame below: the pad goes on counting in the shop,
  // but the tap neither launches the rocket nor shortens the wait.
  const float before = pad->launchTimer;
  b.Press(b.ScreenOf(pad));
  EXPECT_TRUE(pad->rocket()->onPod);
  EXPECT_NEAR(pad->launchTimer, before - kFrame, 1e-4f);
}

// The bonus applies to the product, not to the base damage: 10 * 2 = 20, plus 15% of 20, gives 23.
// A bonus of 100 doubles the result, so 80 * 2 = 160 becomes 320.
TEST(LauncherTest, HitDamageIsMultipliedAndThenTakesThePercentageBonus) {
  struct Case {
    float damage, multiplier, boost, hit;
  };
  const Case cases[] = {
      {10, 2, 15, 23}, {10, 1, 1, 10.1f}, {10, 1, 0, 10}, {0, 2, 15, 0}, {80, 2, 100, 320}};
  for (const Case& c : cases)
    EXPECT_NEAR(Rocket::HitDamage(c.damage, c.multiplier, c.boost), c.hit, 1e-4f)
        << c.damage << " x " << c.multiplier << " + " << c.boost << "%";
}

TEST(LauncherTest, ARocketOfTenUnderDoubleDamageAndA15PercentBoosterDeals23) {
  Board b;
  (*b.bm->BoostersData())[static_cast<int>(BoostersType::Rocket)].Level = 1;
  ASSERT_FLOAT_EQ(b.gc->RocketDamageBoost(), 15.0f);
  b.gc->DamageMultiplier = 2.0f;
  b.Put(0, 0);
  b.Assign(0, 0);
  const float coins = b.gc->Coins();
  // Six seconds cover the slowest case: 0.1 s to the launch, 2 s of lift-off and at most 3.6 s of
  // flight make 5.7 s.
  ASSERT_GT(RunUntil(
                b, [&] { return b.events->Count(GameEvent::ROCKET_IMPACT) > 0; }, 6.0f),
            0.0);
  EXPECT_NEAR(kCastleHp - CastleHp(b), 23.0f, 1e-3f);
  // The coins earned equal the damage dealt, bonuses included.
  EXPECT_NEAR(b.gc->Coins() - coins, 23.0f, 1e-3f);
}

TEST(LauncherTest, ARocketExplodesOnTheBuildingAndOnlyOnce) {
  Board b;
  b.Put(0, 1);
  b.Assign(0, 0);
  Launcher* pad = b.pads[0];
  ASSERT_GT(RunUntil(
                b, [&] { return pad->rocket() && !pad->rocket()->onPod; }, 3.0f),
            0.0);
  Rocket* r = pad->rocket();
  const double tookOff = b.Now();
  // An exploded rocket hides its body while the rocket object stays, so the inactive body is the
  // sign of the explosion.
  const double hit = RunUntil(
      b, [&] { return !r->body->activeSelf(); }, 4.0f);
  ASSERT_GT(hit, 0.0);
  EXPECT_LT(hit - tookOff, 3.5) << "it met the castle before the flight timer";
  EXPECT_FALSE(r->col->enabled());
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_IMPACT), 1);
  EXPECT_NEAR(kCastleHp - CastleHp(b), Rocket::HitDamage(20.0f, 1.0f, b.gc->RocketDamageBoost()),
              1e-3f);
  EXPECT_FALSE(b.PitchesOf("Hit").empty());
  // Nothing more happens when the flight timer would have run out.
  b.Advance(1.0f);
  // The pad's next rocket takes off about 2 s after this one, so one second after the hit the
  // count still concerns the first rocket alone.
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_IMPACT), 1);
}

TEST(LauncherTest, ARocketThatMeetsNothingExplodes3Point6SecondsAfterTakeOff) {
  BoardOptions o;
  o.castleCollider = false;
  Board b(o);
  b.Put(0, 0);
  b.Assign(0, 0);
  Launcher* pad = b.pads[0];
  ASSERT_GT(RunUntil(
                b, [&] { return pad->rocket() && !pad->rocket()->onPod; }, 3.0f),
            0.0);
  Rocket* r = pad->rocket();
  const double tookOff = b.Now();
  const double exploded = RunUntil(
      b, [&] { return !r->body->activeSelf(); }, 5.0f);
  // With the castle's collider off nothing can end the flight early, which leaves the flight timer
  // as the cause of the explosion.
  EXPECT_NEAR(exploded - tookOff, 3.6, 1.5 * kFrame);
  EXPECT_NEAR(kCastleHp - CastleHp(b), Rocket::HitDamage(10.0f, 1.0f, b.gc->RocketDamageBoost()),
              1e-3f)
      << "it still damages the castle";
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_IMPACT), 1);
}

// The sideways end of the arc: ±5 for the first castle scene, ±20 for every other.
TEST(LauncherTest, TheSpreadIsNarrowForTheFirstCastleAndWideForTheOthers) {
  for (const int scene : {0, 1}) {
    BoardOptions o;
    o.castleCollider = false;
    o.castleLevel = scene;
    Board b(o);
    ASSERT_EQ(b.cm->BuildingIndex(), scene);
    // One launch a second from two pads gives enough samples in 30 s. A rocket needs 1 s of
    // lift-off and 3.6 s of flight, so each pad sees about 26 explosions, above the 40 asked for
    // in total.
    b.gc->LaunchTimeBoost = 2.0f;
    b.Put(0, 0);
    b.Put(1, 0);
    b.Assign(0, 0);
    b.Assign(1, 1);
    // Where each rocket stands when it explodes: the end of its 3 s arc.
    std::vector<float> xs;
    // Holds whether each rocket was in flight in the previous frame. An explosion is the step from
    // flying to a hidden body; without this memory a spent rocket waiting in the pool would be
    // counted again each frame.
    std::map<Rocket*, bool> flying;
    for (int frame = 0; frame < 30 * 60; ++frame) {
      b.Step();
      for (Launcher* pad : b.pads)
        for (const eng::Ref<Rocket>& r : pad->pool->rockets) {
          // A destroyed rocket can leave an empty reference in the pool's list.
          if (!r) continue;
          const bool up = r->body->activeSelf() && !r->onPod;
          if (flying[r.get()] && !r->body->activeSelf()) {
            xs.push_back(r->transform()->localPosition().x);
            EXPECT_NEAR(r->transform()->localPosition().y, -35.0f, 1e-3f);
            EXPECT_NEAR(r->transform()->localPosition().z, 125.0f, 1e-3f);
          }
          flying[r.get()] = up;
        }
    }
    ASSERT_GE(xs.size(), 40u);
    const float spread = scene == 0 ? 5.0f : 20.0f;
    float widest = 0.0f;
    for (float x : xs) {
      EXPECT_LE(std::abs(x), spread + 1e-4f) << "scene " << scene;
      widest = std::max(widest, std::abs(x));
    }
    // The upper bound alone would also pass if all rockets flew straight. For the wide scene this
    // asks for more than 14, which the narrow spread of 5 could never reach.
    EXPECT_GT(widest, spread * 0.7f) << "scene " << scene << ": the spread is used";
  }
}

TEST(LauncherTest, ReleasingMidFlightBringsTheRocketHomeIn0Point25SecondsWithoutAHit) {
  Board b;
  b.Put(0, 0);
  b.Assign(0, 0);
  Launcher* pad = b.pads[0];
  ASSERT_GT(RunUntil(
                b, [&] { return pad->rocket() && !pad->rocket()->onPod; }, 3.0f),
            0.0);
  b.Step(20);  // in the air, still well short of the castle
  // A Ref turns false once its object is destroyed, so it can be tested after the rocket is gone,
  // where a plain pointer would dangle.
  eng::Ref<Rocket> r = pad->rocket();
  Cell* cell = b.CellAt(0);
  const auto away = [&] {
    return glm::length(r->transform()->position() - cell->transform()->position());
  };
  const float start = away();
  ASSERT_GT(start, 3.0f) << "far enough from its cell for the way home to be measured";
  // Drops the events of the setup, so the list checked after the tap holds nothing but what the
  // tap caused.
  b.events->Reset();
  b.Tap(b.ScreenOf(cell));
  EXPECT_THAT(b.events->Events(), ElementsAre(GameEvent::ROCKET_RETURNED_FROM_LAUNCHER));
  EXPECT_EQ(pad->rocketData(), nullptr);
  EXPECT_EQ(pad->gameData(), nullptr);
  // The press began the 15-frame return; with the release and five more frames it is 7/15
  // through, which OutQuad puts (1 - 7/15)^2 of the way short of home.
  b.Step(5);
  ASSERT_TRUE(r);
  // 8/15 squared is about 0.284, so a little over a quarter of the way is left after 7 of 15
  // frames.
  EXPECT_NEAR(away() / start, (8.0f / 15.0f) * (8.0f / 15.0f), 0.02f);
  // Seven more frames make 14, one short of the end; the single step after them completes the
  // return.
  b.Step(7);
  ASSERT_TRUE(r) << "still on its way in frame 14";
  b.Step();
  EXPECT_FALSE(r) << "the rocket vanishes once home";
  EXPECT_TRUE(pad->IsEmpty());
  EXPECT_TRUE(pad->PSIdle->isPlaying());
  EXPECT_EQ(pad->pool->LiveCount(), 0);
  // Long enough for two more launches, had the pad kept its rocket data.
  b.Advance(5.0f);
  EXPECT_EQ(CastleHp(b), kCastleHp);
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_RETURNED_FROM_LAUNCHER), 1);
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_IMPACT), 0);
}

TEST(LauncherTest, AReleaseBeforeTheFirstLaunchLeavesTheIdleEffectOff) {
  Board b;
  b.Put(0, 0);
  b.Assign(0, 0);
  b.events->Reset();
  // Unlinking the cell is the release itself, done here without a tap. It raises the same event as
  // a release in flight, but there is no rocket to fly home and the idle effect stays off.
  b.CellAt(0)->SetLinkedLauncher(nullptr);
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_RETURNED_FROM_LAUNCHER), 1);
  EXPECT_EQ(b.pads[0]->rocketData(), nullptr);
  EXPECT_FALSE(b.pads[0]->PSIdle->isPlaying());
  b.Advance(3.0f);
  EXPECT_TRUE(b.pads[0]->IsEmpty()) << "a free pad never fires";
}

// The return's completion must not undo an assignment made while the rocket flew home.
TEST(LauncherTest, ARocketGivenAgainWhileTheOldOneFliesHomeKeepsItsPad) {
  Board b;
  b.Put(0, 0);
  b.Put(1, 2);
  Launcher* pad = b.pads[0];
  b.Assign(0, 0);
  ASSERT_GT(RunUntil(
                b, [&] { return pad->rocket() != nullptr; }, 1.0f),
            0.0);
  pad->ReturnTo(b.CellAt(0));
  // One frame short of the 15-frame return, so the new rocket is assigned while the old one is
  // still flying.
  b.Step(14);
  ASSERT_NE(pad->rocket(), nullptr) << "still on its way home";
  pad->PlaceRocket(b.CellAt(1)->rocketData());
  b.Step();  // the return completes in this frame, before the old rocket is gone
  ASSERT_NE(pad->rocketData(), nullptr);
  EXPECT_EQ(pad->rocketData()->ID, 2);
  EXPECT_FALSE(pad->PSIdle->isPlaying());
}

TEST(LauncherTest, TheKillZoneDestroysARocketWithoutDamage) {
  BoardOptions o;
  o.killZone = true;
  Board b(o);
  b.Put(0, 3);
  b.Assign(0, 0);
  Launcher* pad = b.pads[0];
  ASSERT_GT(RunUntil(
                b, [&] { return pad->rocket() && !pad->rocket()->onPod; }, 3.0f),
            0.0);
  eng::Ref<Rocket> r = pad->rocket();
  // The limit of 3 s is below the 3.6 s flight timer, and an explosion would hide the rocket
  // rather than destroy it, so the zone must be what ended it.
  ASSERT_GT(RunUntil(
                b, [&] { return !r; }, 3.0f),
            0.0)
      << "the zone takes it";
  const float coins = b.gc->Coins();
  b.Advance(5.0f);
  EXPECT_EQ(CastleHp(b), kCastleHp);
  EXPECT_EQ(b.gc->Coins(), coins);
  EXPECT_EQ(b.events->Count(GameEvent::ROCKET_IMPACT), 0);
  EXPECT_EQ(pad->rocketData()->ID, 3) << "the pad keeps firing";
}

TEST(LauncherTest, NoLaunchWhileTheCastleIsDownAndARetryOnePeriodLater) {
  Board b;
  b.Put(0, 0);
  b.Assign(0, 0);
  Launcher* pad = b.pads[0];
  b.castle()->destroyed = true;
  const std::vector<double> tries = TimesOf(b, "LAUNCHER: Launch!", 0.3f);
  // The log line marks an attempt, not a rocket: it appears while the castle is down although the
  // pad stays empty.
  ASSERT_EQ(tries.size(), 1u);
  EXPECT_TRUE(pad->IsEmpty());
  // The failed attempt starts a full 2 s wait. With the try at about 0.1 s and the window closing
  // at 0.3 s, about 1.8 s remain.
  EXPECT_NEAR(pad->launchTimer, 2.0f - (b.Now() - tries[0]), 1e-3f);
  b.castle()->destroyed = false;
  EXPECT_GT(RunUntil(
                b, [&] { return !pad->IsEmpty(); }, 2.0f),
            0.0);
}

TEST(LauncherTest, ThePoolReusesExplodedRocketsAndOnlyGrowsForRocketsInTheAir) {
  BoardOptions o;
  o.castleCollider = false;  // the longest flights: the most rockets out at once
  Board b(o);
  b.Put(0, 0);
  b.Assign(0, 0);
  RocketPool* pool = b.pads[0]->pool;
  int most = 0;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    b.Step();
    most = std::max(most, pool->LiveCount());
  }
  // A rocket is in use for 2 s of lift-off plus 3.6 s of flight, 5.6 s in all. At one launch every
  // 2 s that is 2.8, so three rockets serve the roughly ten launches of these 20 s.
  EXPECT_EQ(most, 3);
  for (const eng::Ref<Rocket>& r : pool->rockets)
    EXPECT_EQ(r->transform()->parent(), pool->transform()) << "rockets live under the pool";
}

TEST(LauncherTest, ClearEmptiesThePoolAndForgetsTheRocket) {
  Board b;
  b.Put(0, 0);
  b.Assign(0, 0);
  Launcher* pad = b.pads[0];
  b.Advance(3.0f);
  ASSERT_GT(pad->pool->LiveCount(), 0);
  eng::Ref<Rocket> r = pad->rocket();
  pad->Clear();
  // The rockets are checked after one more frame, which gives their destruction time to take
  // effect.
  b.Step();
  EXPECT_FALSE(r);
  EXPECT_EQ(pad->pool->LiveCount(), 0);
  EXPECT_EQ(pad->rocketData(), nullptr);
  EXPECT_TRUE(pad->PSIdle->isPlaying());
  EXPECT_EQ(pad->GetLinkedCell(), b.CellAt(0)) << "the cell's link is the board's business";
}

TEST(LauncherTest, DamagePerSecondCountsOnlyAssignedPads) {
  Board b;
  EXPECT_EQ(b.gc->BaseDPS(), 0.0f);
  b.Put(0, 1);
  b.Put(1, 2);
  b.Assign(0, 0);
  b.Assign(1, 1);
  // Damage is divided by the 2 s launch period: (20 + 40) / 2 = 30, and 20 once the first cell is
  // unlinked.
  EXPECT_FLOAT_EQ(b.gc->BaseDPS(), (20.0f + 40.0f) / 2.0f);
  b.CellAt(0)->SetLinkedLauncher(nullptr);
  EXPECT_FLOAT_EQ(b.gc->BaseDPS(), 40.0f / 2.0f);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace launcher_test {

// A delay that the frame time divides exactly (0.1 s at 50 frames a second) brings the timer to
// exactly 0; the pad must still fire, and keep firing.
TEST(LauncherTest, ATimerThatLandsOnExactlyZeroStillFires) {
  BoardOptions o;
  o.castleCollider = false;
  Board b(o);
  b.Put(0, 0);
  b.Assign(0, 0);
  game::Launcher* pad = b.gc->launchers[0];
  // Wipes the delay left by the assignment, so that the 0.1 s passed to Activate is the one
  // counted down.
  pad->launchTimer = 0.0f;
  pad->Activate(0.1f);
  int launches = 0;
  for (int i = 0; i < 50 * 5; ++i) {
    const std::uint64_t since = eng::Log::NextSeq();
    // The engine is driven directly with 0.02 s, because Step uses the fixture's own frame time.
    // Five such frames use up the 0.1 s delay.
    b.engine.Frame(0.02f);
    launches += Board::LogCount("LAUNCHER: Launch!", since);
  }
  // In 5 s launches are due at about 0.1, 2.1 and 4.1 s. A pad that stuck at zero would give none,
  // and one that fired once would give one.
  EXPECT_GE(launches, 2);
}

}  // namespace
}  // namespace game::test
