// The game controller's economy: observable values, level and unlocks, damage per second,
// boosts and cooldowns on the fixed step, the shop's buy request, the offline reward, settings.
#include "game/core/game_controller.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "game/core/controller_world.h"
#include "game/core/core_log_ids.h"
#include "game/core/currency.h"
#include "game/flow/game_states.h"
#include "game/ui/shop_window.h"

namespace game {
namespace game_controller_test {

using test::ControllerWorld;
using test::WorldOptions;

TEST(GameControllerTest, StartUpRegistersTheScreensInOrderAndAsksForSixtyFrames) {
  // The mark is taken before the world is built, because the controller logs AddStates while the
  // world starts up. A later mark would miss the entry.
  const std::uint64_t since = eng::Log::NextSeq();
  ControllerWorld w;
  EXPECT_EQ(GameController::Instance(), w.gc);
  EXPECT_EQ(w.engine.time().targetFrameRate, 60);
  EXPECT_TRUE(w.engine.time().neverSleep);
  bool addStates = false;
  for (const eng::LogEntry& e : eng::Log::Since(since)) addStates |= e.text == "AddStates";
  EXPECT_TRUE(addStates);
  std::vector<std::string> names;
  for (const auto& s : w.gc->States()) names.push_back(s->Name());
  const std::vector<std::string> expected = {"ShowOfflineEarningsState",
                                             "GamePlayState",
                                             "ShopState",
                                             "ShowNewRocketState",
                                             "TutorialStep01State",
                                             "TutorialStep02State",
                                             "TutorialStep03State",
                                             "TutorialTapToLaserShotState",
                                             "TutorialTapToUpgradeShopState",
                                             "TutorialUpgradeLaser",
                                             "CrystalsShopState",
                                             "UpgradeRocketState",
                                             "InAppPurchaseResultState",
                                             "BoostersShopState",
                                             "RateMeState",
                                             "SettingsState",
                                             "LevelCompleteState"};
  // Vector equality checks the order and the count as well as the names, so adding, removing or
  // moving a screen has to be matched here.
  EXPECT_EQ(names, expected);
  // The game starts in GamePlayState although ShowOfflineEarningsState is registered first, so the
  // starting screen does not follow from the order of registration.
  EXPECT_EQ(w.State(), "GamePlayState");
}

TEST(GameControllerTest, ASecondControllerRemovesItselfAndLeavesTheGameAlone) {
  ControllerWorld w;
  const float coins = w.gc->Coins();
  eng::GameObject* intruder = w.engine.CreateObject("SecondController");
  const std::uint64_t added = eng::Log::NextSeq();
  auto* second = intruder->AddComponent<GameController>();
  EXPECT_EQ(GameController::Instance(), w.gc);
  // The removed component must not be reached through the raw pointer after the step. The Ref is
  // what can still be tested, and it reads false once the component is gone.
  eng::Ref<GameController> secondRef(second);
  // Two marks are kept. The earlier one, taken before AddComponent, also catches a message logged
  // during the adding itself, while this one limits the FirstLaunch check to what the step does.
  const std::uint64_t since = eng::Log::NextSeq();
  w.Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(GameController::Instance(), w.gc);
  EXPECT_FLOAT_EQ(w.gc->Coins(), coins);
  EXPECT_EQ(eng::Log::CountSince(since, SaveLog::FirstLaunch), 0) << "the intruder loaded the game";
  EXPECT_EQ(eng::Log::CountSince(added, ControllerLog::SecondController), 1);
}

TEST(GameControllerTest, CoinsAndCrystalsAnnounceOnlyRealChanges) {
  ControllerWorld w;
  w.gc->SetCoins(500.0f);
  w.gc->SetCrystals(6);
  w.bus->Clear();
  struct Case {
    const char* what;
    float coins;
    int crystals;
    std::vector<std::string> events;
  };
  // The rows build on each other, since the world is made once and the amounts carry over: coins
  // go 500, 501, 501, 501 and crystals 6, 6, 2, 9. Moving a row changes what counts as a rise or a
  // fall. Only the fall from 6 to 2 also raises CRYSTALS_CHANGED_VIEW.
  const Case cases[] = {
      {"same values", 500.0f, 6, {}},
      {"more coins", 501.0f, 6, {"COINS_CHANGED"}},
      {"fewer crystals", 501.0f, 2, {"CRYSTALS_CHANGED", "CRYSTALS_CHANGED_VIEW"}},
      {"more crystals", 501.0f, 9, {"CRYSTALS_CHANGED"}},
  };
  for (const Case& c : cases) {
    w.bus->Clear();
    w.gc->SetCoins(c.coins);
    w.gc->SetCrystals(c.crystals);
    EXPECT_EQ(w.bus->Only({GameEvent::COINS_CHANGED, GameEvent::CRYSTALS_CHANGED,
                           GameEvent::CRYSTALS_CHANGED_VIEW}),
              c.events)
        << c.what;
  }
  w.bus->Clear();
  // A reward of zero leaves the amount as it is and so announces nothing. The next one takes the
  // 501 left by the table to 513 with a single announcement.
  w.gc->PayReward(0.0f);
  EXPECT_EQ(w.bus->Count(GameEvent::COINS_CHANGED), 0);
  w.gc->PayReward(12.0f);
  EXPECT_FLOAT_EQ(w.gc->Coins(), 513.0f);
  EXPECT_EQ(w.bus->Count(GameEvent::COINS_CHANGED), 1);
}

TEST(GameControllerTest, ReachingALevelOpensCellsAndPadsByThatLevelOnly) {
  struct Case {
    int from;
    int to;
    int cells;  // open after the rise (a new game opens 10 and 6)
    int pads;
  };
  // The unlocks belong to the level reached, not to the distance covered. Reaching 2 opens one
  // cell, 4 opens two cells and two pads, 6 opens two cells, and 7 opens two pads. That is why 1
  // -> 3 stays at 10 and 6 although it passes level 2.
  const Case cases[] = {
      {0, 1, 10, 6}, {1, 2, 11, 6}, {1, 3, 10, 6},
      {3, 4, 12, 8}, {1, 5, 10, 6},  // skipping 2 and 4 adds nothing
      {5, 6, 12, 6}, {6, 7, 10, 8}, {7, 8, 10, 6},
  };
  for (const Case& c : cases) {
    ControllerWorld w;
    w.gc->LevelUp(c.from);
    w.Step();
    // The rise to the starting level may have opened cells or pads itself, so the counts are put
    // back to those of a new game. Each row then measures its last rise alone.
    w.gc->cellsUnlocked = 10;
    w.gc->launchersUnlocked = 6;
    w.bus->Clear();
    w.Step();
    w.gc->SetLevel(c.to);
    EXPECT_EQ(w.gc->Level(), c.to);
    EXPECT_EQ(w.gc->cellsUnlocked, c.cells) << c.from << " -> " << c.to;
    EXPECT_EQ(w.gc->launchersUnlocked, c.pads) << c.from << " -> " << c.to;
    // The counters are only numbers, so the holders and pads active on the board are counted too.
    // Both must agree after the rise.
    EXPECT_EQ(w.ActiveHolders(), c.cells);
    EXPECT_EQ(w.ActivePads(), c.pads);
    EXPECT_EQ(w.bus->Only({GameEvent::NEW_ROCKET_LEVEL}),
              std::vector<std::string>{"NEW_ROCKET_LEVEL[" + std::to_string(c.to) + "]"});
    EXPECT_EQ(w.Pending(), "ShowNewRocketState");
  }
}

// A new rocket goes to the first free open cell; with the open ones full it is refused as on a
// full board, though hidden cells stand empty, and the next cell to open takes the next one.
TEST(GameControllerTest, ANewRocketGoesOnlyIntoAnOpenCell) {
  ControllerWorld w;
  ASSERT_EQ(w.gc->cellsUnlocked, 10);
  ASSERT_EQ(w.holders.size(), 15u);
  // With this many coins, a lack of money cannot be the reason for the refusal below.
  w.gc->SetCoins(1e6f);
  // A negative level marks an empty cell. Cells that already hold a rocket are skipped, such as
  // cell 0, which a new game fills.
  for (int i = 0; i < 10; ++i)
    if (w.LevelIn(i) < 0) w.holders[i]->cell->PlaceRocket(0);
  w.bus->Clear();
  const float coins = w.gc->Coins();
  w.rm->NewDefaultRocket();
  EXPECT_EQ(w.bus->Count(GameEvent::NO_MORE_SLOTS), 1);
  EXPECT_EQ(w.gc->Coins(), coins) << "nothing charged";
  for (int i = 10; i < 15; ++i) EXPECT_EQ(w.LevelIn(i), -1) << "hidden cell " << i;

  // The count is a plain field, so UpdateUnlocks has to follow before the new cell can be used.
  // Index 10 is then the first free open cell, as 0 to 9 are full.
  w.gc->cellsUnlocked = 11;
  w.gc->UpdateUnlocks();
  w.rm->NewDefaultRocket();
  EXPECT_EQ(w.LevelIn(10), 0);
  EXPECT_LT(w.gc->Coins(), coins);
}

// A board already open in full (a record saved so at a low level) stays the board as the level
// rises: never 17 of 15 cells or 12 of 10 pads, and never saved so.
TEST(GameControllerTest, AFullyOpenBoardStaysWithinTheBoardAsTheLevelRises) {
  ControllerWorld w;
  w.gc->cellsUnlocked = 15;
  w.gc->launchersUnlocked = 10;
  // These are the levels that open something in the table of the unlock test. Without a limit
  // their additions would carry the counts from 15 to 20 cells and from 10 to 14 pads.
  for (int level : {2, 4, 6, 7}) {
    w.gc->SetLevel(level);
    EXPECT_EQ(w.gc->cellsUnlocked, 15) << "level " << level;
    EXPECT_EQ(w.gc->launchersUnlocked, 10) << "level " << level;
  }
  EXPECT_EQ(w.ActiveHolders(), 15);
  EXPECT_EQ(w.ActivePads(), 10);
  w.gc->Save();
  EXPECT_EQ(w.SavedJson()["cellsUnlocked"], 15);
  EXPECT_EQ(w.SavedJson()["launchersUnlocked"], 10);
}

// Rewards near the top of the types stop there: crystals at 2^31 - 1 (a wrapped count would be
// saved negative and read back as 0), coins at the largest float (never infinite).
TEST(GameControllerTest, RewardsStopAtTheLargestAmountsInsteadOfRunningAway) {
  const int top = std::numeric_limits<int>::max();
  std::string record;
  {
    ControllerWorld w;
    // There is room for two more crystals, so a larger reward would pass the limit of int unless
    // the sum is capped.
    w.gc->SetCrystals(top - 2);
    w.gc->PayLevelReward();
    EXPECT_EQ(w.gc->Crystals(), top);
    // Save has not been called here, so paying the level reward must have written the record
    // itself.
    EXPECT_EQ(w.SavedJson()["Crystals"], top);
    w.gc->SetCoins(std::numeric_limits<float>::max());
    // The sum of two largest floats is infinity in plain float arithmetic. The coins must be held
    // at kMaxCoins instead, also when the cheat adds more on top.
    w.gc->PayReward(std::numeric_limits<float>::max());
    w.gc->GiveMoneyCheat();
    // Here the reward overflows before it reaches the coins, because the largest float times 3 is
    // already infinite. The result must still be the finite maximum.
    w.gc->offlineReward = std::numeric_limits<float>::max();
    w.gc->TakeOfflineRewardOnly(3.0f);
    EXPECT_EQ(w.gc->Coins(), kMaxCoins);
    w.gc->Save();
    // The record is copied out because the first world ends with this block. It has to be gone
    // before the next one is built, since a controller that finds another in place removes itself.
    record = w.prefs().GetString("MySettings", "");
  }
  WorldOptions o;
  o.savedRecord = record;
  ControllerWorld again(o);
  EXPECT_EQ(again.gc->Crystals(), top) << "the crystals survive the save";
  EXPECT_EQ(again.gc->Coins(), kMaxCoins) << "and so do the coins";
}

TEST(GameControllerTest, TheLevelNeverFalls) {
  ControllerWorld w;
  w.gc->SetLevel(5);
  // The step lets the screen requested by the rise to 5 open. An empty Pending below then shows
  // that the refused calls asked for no screen.
  w.Step();
  w.bus->Clear();
  w.gc->SetLevel(5);
  w.gc->SetLevel(3);
  w.gc->LevelUp(4);
  EXPECT_EQ(w.gc->Level(), 5);
  EXPECT_EQ(w.bus->Count(GameEvent::NEW_ROCKET_LEVEL), 0);
  EXPECT_EQ(w.Pending(), "");
  // The argument of LevelUp is the level to reach, not a number of levels to add: from 5,
  // LevelUp(6) gives 6.
  w.gc->LevelUp(6);
  EXPECT_EQ(w.gc->Level(), 6);
}

TEST(GameControllerTest, DamagePerSecondCountsThePadsAndEveryBoost) {
  ControllerWorld w;  // a new game: one level-0 rocket in cell 0, on no pad
  EXPECT_FLOAT_EQ(w.gc->BaseDPS(), 0.0f);
  EXPECT_FLOAT_EQ(w.gc->DPS(), 0.0f);
  w.PutOnPad(0, 0, 0);  // 16 damage every 2 s
  w.PutOnPad(1, 3, 2);  // 64 damage every 2 s
  // Each pad adds its damage divided by its interval: 16 / 2 + 64 / 2 = 8 + 32 = 40.
  EXPECT_FLOAT_EQ(w.gc->BaseDPS(), 40.0f);
  // The rocket booster is 0 at level 0, which counts as 1 percent.
  EXPECT_FLOAT_EQ(w.gc->RocketDamageBoost(), 1.0f);
  EXPECT_FLOAT_EQ(w.gc->DPS(), 40.4f);
  w.bm->increaseBoostLevel(BoostersType::Rocket);  // 10 percent
  w.gc->ActivateDPSBoost();
  w.gc->ActivateLaunchTimeBoost();
  // The boosts multiply one another: 2 for damage, 2 for launch time and 1.1 for the 10 percent
  // booster, so 40 becomes 176.
  EXPECT_FLOAT_EQ(w.gc->DPS(), 40.0f * 2 * 2 * 1.1f);
  EXPECT_FLOAT_EQ(w.gc->BaseDPS(), 40.0f) << "the base figure leaves the boosts out";
  // Laser: 0 at level 0 counts as 1; earnings: 0 stays 0.
  EXPECT_FLOAT_EQ(w.gc->LaserDamageBoost(), 1.0f);
  EXPECT_FLOAT_EQ(w.gc->IncomingEarningsBoost(), 0.0f);
}

TEST(GameControllerTest, BoostsEndOnTheFixedStepWithOneDeactivation) {
  // Pointers to members let one loop put both boosts through the same checks. A row must pair the
  // activation with its own factor, timer and events, or it would watch the wrong boost.
  struct Boost {
    const char* name;
    void (GameController::*activate)();
    float GameController::*factor;
    float GameController::*timer;
    GameEvent on;
    GameEvent off;
  };
  const Boost boosts[] = {
      {"damage", &GameController::ActivateDPSBoost, &GameController::DamageMultiplier,
       &GameController::DpsBoostTimer, GameEvent::DPS_BOOST_ACTIVATED,
       GameEvent::DPS_BOOST_DEACTIVATED},
      {"launch time", &GameController::ActivateLaunchTimeBoost, &GameController::LaunchTimeBoost,
       &GameController::LaunchTimeBoostTimer, GameEvent::LAUNCH_TIME_BOOST_ACTIVATED,
       GameEvent::LAUNCH_TIME_BOOST_DEACTIVATED},
  };
  for (const Boost& b : boosts) {
    ControllerWorld w;
    GameController& gc = *w.gc;
    (gc.*b.activate)();
    EXPECT_FLOAT_EQ(gc.*b.factor, 2.0f) << b.name;
    EXPECT_FLOAT_EQ(gc.*b.timer, 60.0f) << b.name;
    w.Step(50);  // one second of fixed steps
    // Fifty steps of 0.02 s take one second off the timer. The tolerance allows for the rounding
    // that builds up over fifty float subtractions.
    EXPECT_NEAR(gc.*b.timer, 59.0f, 1e-3) << b.name;
    // Half the time is put back by hand so that a second activation would show: a reset would give
    // 60 and an extension 90. The single activation event counted below shows that the repeated
    // call is not announced either.
    gc.*b.timer = 30.0f;
    (gc.*b.activate)();  // a running boost is neither extended nor reset
    EXPECT_FLOAT_EQ(gc.*b.timer, 30.0f) << b.name;
    EXPECT_EQ(w.bus->Count(b.on), 1) << b.name;

    // A step takes 0.02 s, so plain subtraction would leave -0.01. The timer must end at exactly 0
    // and the factor return to 1.
    gc.*b.timer = 0.01f;  // less than one fixed step left
    w.Step();
    EXPECT_FLOAT_EQ(gc.*b.factor, 1.0f) << b.name;
    EXPECT_FLOAT_EQ(gc.*b.timer, 0.0f) << b.name;
    // Further steps with the timer at 0 must not announce the end again.
    w.Step(5);
    EXPECT_EQ(w.bus->Count(b.off), 1) << b.name;
  }
}

TEST(GameControllerTest, ABoostTimerAboveItsLengthIsCutOnTheNextStep) {
  ControllerWorld w;
  w.gc->ActivateDPSBoost();
  // At this size neighbouring floats lie 64 apart, so taking 0.02 off would change nothing and the
  // boost would never end. The step cuts the timer to exactly 60, without also subtracting the
  // step's own time.
  w.gc->DpsBoostTimer = 1e9f;
  w.Step();
  EXPECT_FLOAT_EQ(w.gc->DpsBoostTimer, 60.0f);
}

TEST(GameControllerTest, TheFreeRocketCooldownRunsDownToZero) {
  ControllerWorld w;
  EXPECT_TRUE(w.gc->CanGetRocketForAd());
  w.gc->StartRocketForAdCooldown();
  EXPECT_FLOAT_EQ(w.gc->RocketForAdCooldownTimer, 300.0f);
  EXPECT_FALSE(w.gc->CanGetRocketForAd());
  w.Step(10);
  // Ten fixed steps of 0.02 s take 0.2 s off the 300.
  EXPECT_NEAR(w.gc->RocketForAdCooldownTimer, 299.8f, 1e-3);
  w.gc->RocketForAdCooldownTimer = 0.01f;
  w.Step();
  EXPECT_FLOAT_EQ(w.gc->RocketForAdCooldownTimer, 0.0f);
  EXPECT_TRUE(w.gc->CanGetRocketForAd());
}

TEST(GameControllerTest, BuyingFromTheShopTurnsIntoTheUpgradeOfferOnlyWhenItCanBePaid) {
  // Rocket 2 costs 400 × 1.175² = 552.25 at its catalog price level 2. No advert is ready (the
  // world has no ad manager), so only crystals can pay for the offer.
  struct Case {
    const char* what;
    int index;
    int crystals;
    float coins;
    bool offer;
    bool bought;
  };
  // At level 7 the offer needs an index below 7 - 4 = 3, so rocket 2 qualifies and rocket 3 does
  // not. It also needs 5 crystals and enough coins for the normal price. The last row has 50
  // crystals but 500 coins against 552.25, and gets neither the offer nor the rocket.
  const Case cases[] = {
      {"enough coins and crystals", 2, 5, 10000.0f, true, false},
      {"one crystal short", 2, 4, 10000.0f, false, true},
      {"not below level - 4", 3, 5, 10000.0f, false, true},
      {"too few coins", 2, 50, 500.0f, false, false},
  };
  for (const Case& c : cases) {
    ControllerWorld w;
    w.gc->SetLevel(7);
    // The rise to level 7 asks for the new-rocket screen. Letting it open first means that a
    // screen pending after NewRocket was requested by that call.
    w.Step();  // the new-rocket screen is up
    w.gc->SetCrystals(c.crystals);
    w.gc->SetCoins(c.coins);
    // The flag is static and outlives the world. It is set before each case so that the offer can
    // be seen to clear it, and put back after the loop so that later tests do not inherit it.
    ShopWindow::SetShowAdsOnExit(true);
    w.bus->Clear();
    w.gc->NewRocket(c.index);
    EXPECT_EQ(w.Pending() == "UpgradeRocketState", c.offer) << c.what;
    EXPECT_EQ(w.bus->Count(GameEvent::BUY_ROCKET), c.bought ? 1 : 0) << c.what;
    if (c.offer) {
      EXPECT_EQ(w.gc->RocketToUpgradeLevel, c.index) << c.what;
      EXPECT_FALSE(ShopWindow::ShowAdsOnExit()) << c.what;
      EXPECT_FLOAT_EQ(w.gc->Coins(), c.coins) << "nothing is bought yet";
      // Cell 1 is the first free cell, as cell 0 holds the starting rocket, so a bought rocket
      // would appear there.
      EXPECT_EQ(w.LevelIn(1), -1) << c.what;
    } else {
      EXPECT_TRUE(ShopWindow::ShowAdsOnExit()) << c.what;
    }
    if (c.bought) {
      EXPECT_LT(w.gc->Coins(), c.coins) << c.what;
      EXPECT_EQ(w.LevelIn(1), c.index) << c.what;
    }
    if (!c.offer && !c.bought) {
      EXPECT_EQ(w.bus->Count(GameEvent::NOT_ENOUGH_MONEY), 1) << c.what;
    }
  }
  ShopWindow::SetShowAdsOnExit(false);
}

TEST(GameControllerTest, TakingTheOfflineRewardAddsTheEarningsBonusAndAnnouncesTheCoins) {
  ControllerWorld w;
  w.bm->increaseBoostLevel(BoostersType::Earning);  // 10 percent
  // The game is moved to the shop first, so that the return to GamePlayState caused by taking the
  // reward shows as a pending change.
  w.gc->GoToShop();
  w.Step();
  const float before = w.gc->Coins();
  w.gc->offlineReward = 100.0f;
  w.bus->Clear();
  w.gc->TakeOfflineReward(2.0f);
  // The pending 100 is doubled by the argument and raised by the 10 percent bonus: 100 × 2 × 1.1 =
  // 220.
  EXPECT_FLOAT_EQ(w.gc->Coins(), before + 220.0f);
  EXPECT_FLOAT_EQ(w.gc->offlineReward, 0.0f);
  EXPECT_EQ(w.bus->Count(GameEvent::COINS_CHANGED), 1);
  EXPECT_EQ(w.Pending(), "GamePlayState");

  w.Step();
  w.gc->GoToShop();
  w.Step();
  w.gc->offlineReward = 10.0f;
  w.gc->TakeOfflineRewardOnly(3.0f);  // stays where it is
  // The second reward adds 10 × 3 × 1.1 = 33 on top of the first.
  EXPECT_FLOAT_EQ(w.gc->Coins(), before + 220.0f + 33.0f);
  EXPECT_EQ(w.Pending(), "");
  w.bus->Clear();
  w.gc->TakeOfflineRewardOnly(1.0f);  // nothing pending: no change, no announcement
  EXPECT_EQ(w.bus->Count(GameEvent::COINS_CHANGED), 0);
}

TEST(GameControllerTest, VibrationsPlayOnlyWhileSwitchedOn) {
  ControllerWorld w;
  ASSERT_TRUE(w.gc->IsVibroEnabled);
  const std::size_t before = w.Vibrations().size();
  w.gc->PlayVibration(GameController::eVibroType::Light);
  w.gc->PlayVibration(GameController::eVibroType::Medium);
  w.gc->PlayVibration(GameController::eVibroType::Heavy);
  const std::vector<HapticsPort::Impact> all = w.Vibrations();
  // Impacts recorded before the test's own calls are cut off, so start-up cannot affect the
  // comparison.
  const std::vector<HapticsPort::Impact> played(all.begin() + before, all.end());
  EXPECT_EQ(played, (std::vector<HapticsPort::Impact>{HapticsPort::Impact::Light,
                                                      HapticsPort::Impact::Medium,
                                                      HapticsPort::Impact::Heavy}));
  w.gc->ToggleVibration();
  EXPECT_FALSE(w.gc->IsVibroEnabled);
  // The toggle saves the setting itself, with no call to Save.
  EXPECT_EQ(w.SavedJson()["isVibroEnabled"], false);
  w.gc->PlayVibration(GameController::eVibroType::Heavy);
  EXPECT_EQ(w.Vibrations().size(), before + 3);
}

TEST(GameControllerTest, TogglingSoundPausesAllAudioPlaysTheToggleSoundAndSaves) {
  ControllerWorld w;
  ASSERT_TRUE(w.gc->IsSoundEnabled);
  const std::uint64_t plays = w.audio->PlayCount();
  w.gc->ToggleSound();
  EXPECT_FALSE(w.gc->IsSoundEnabled);
  EXPECT_TRUE(eng::AudioListener::IsPaused());
  EXPECT_EQ(w.SavedJson()["isSoundEnabled"], false);
  // The second toggle also resumes the listener, whose paused state is static and would otherwise
  // carry over into later tests.
  w.gc->ToggleSound();
  EXPECT_FALSE(eng::AudioListener::IsPaused());
  int toggles = 0;
  for (const platform::HeadlessPlay& p : w.audio->PlaysSince(plays)) toggles += p.clip == "10";
  // The toggle sound is played both ways, even when the sound is being switched off.
  EXPECT_EQ(toggles, 2);
}

TEST(GameControllerTest, ClearingTheLaunchersDestroysTheirRocketsButKeepsTheAssignments) {
  ControllerWorld w;
  w.PutOnPad(0, 0, 1);
  w.Step(12, ControllerWorld::kFrame);  // the first launch: a rocket leaves the pool
  // Without a live rocket here, the zero after ClearLaunchers would prove nothing, so the test
  // stops if none was launched.
  ASSERT_GT(w.pads[0]->pool->LiveCount(), 0);
  w.gc->ClearLaunchers();
  w.Step();
  EXPECT_EQ(w.pads[0]->pool->LiveCount(), 0);
  EXPECT_NE(w.pads[0]->rocketData(), nullptr);
}

TEST(GameControllerTest, TheDefaultRocketIsEightLevelsBelowTheBest) {
  ControllerWorld w;
  EXPECT_EQ(w.gc->GetDefaultRocketIndex(), 0);
  w.gc->SetLevel(10);
  // Level 10 gives 10 - 8 = 2. In a new game the subtraction would fall below zero, and the index
  // stays at 0.
  EXPECT_EQ(w.gc->GetDefaultRocketIndex(), 2);
}

TEST(GameControllerTest, TheVersionJoinsTheAppVersionAndTheBuildNumber) {
  ControllerWorld w;
  // A debug build adds a final d, so an app version of 1.0 would read ver.1.0.42d there and
  // ver.1.0.42 elsewhere.
  const std::string expected =
      "ver." + w.engine.app.version + ".42" + (w.engine.app.isDebugBuild ? "d" : "");
  EXPECT_EQ(w.gc->Version(), expected);
}

}  // namespace
}  // namespace game
