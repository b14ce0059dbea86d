// The heads-up display: its bus listeners, button actions, the free-rocket badge, the price
// colour and the blocker over a change of castle.
#include "game/ui/in_game_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/animator.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/double_extension.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_bar_anim.h"
#include "hud_world.h"

namespace game {
namespace in_game_ui_test {

using test::Click;
using test::HudWorld;
using test::Record;
using test::WorldOptions;

// Runs the display in a small game world and drives it two ways: by raising events on the event
// manager and by pressing buttons through the pointer. Event handlers act inside TriggerEvent, so
// many checks follow it directly, whereas the free-rocket badge is read after a frame has run.
// Expected values come from the controller, castle and rocket manager, not from the display
// itself. Tests that depend on progress start from a saved record made here, with the level given
// and the tutorial step set to 6.
WorldOptions AtLevel(int level) {
  WorldOptions o;
  o.savedRecord = Record([&](SaveGame& s) {
    s.currLevel = level;
    s.tutorialStep = 6;
  });
  return o;
}

TEST(InGameUiTest, FreeRocketBadgeNeedsLevelAboveFiveLoadedAdvertAndNoCooldown) {
  struct Case {
    int level;
    bool advertLoaded;
    float cooldown;
    bool badge;
  };
  // Level 5 fails and level 6 passes with the same advert and cooldown, which fixes the limit; the
  // other level 6 rows each take away one condition.
  const Case cases[] = {
      {5, true, 0.0f, false},  // the shop has no free rocket below level 6
      {6, true, 0.0f, true},   {6, false, 0.0f, false},  // no advert reported loaded
      {6, true, 30.0f, false},                           // still cooling down
      {9, true, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    HudWorld w(AtLevel(c.level));
    ASSERT_EQ(w.gc()->Level(), c.level);
    if (c.advertLoaded) EventManager::TriggerEvent(GameEvent::REWARDED_VIDEO_LOADED);
    // Set after start-up, so that loading cannot overwrite it. The frame that follows takes at
    // most a sixtieth of a second off the 30, leaving the cooldown running when the badge is read.
    w.gc()->RocketForAdCooldownTimer = c.cooldown;
    w.engine().Frame(1.0f / 60.0f);
    EXPECT_EQ(w.hud->rocketForAdAvailableBadge->activeSelf(), c.badge);
  }
}

TEST(InGameUiTest, WatchedAdvertTakesTheBadgeAwayUntilTheNextOneLoads) {
  HudWorld w(AtLevel(6));
  EventManager::TriggerEvent(GameEvent::REWARDED_VIDEO_LOADED);
  w.engine().Frame(1.0f / 60.0f);
  ASSERT_TRUE(w.hud->rocketForAdAvailableBadge->activeSelf());

  // The advert counts as used up once watched, so the badge stays off until another load is
  // reported.
  EventManager::TriggerEvent(GameEvent::REWARDED_VIDEO_SUCCESS);
  w.world.Step(3);
  EXPECT_FALSE(w.hud->rocketForAdAvailableBadge->activeSelf());

  EventManager::TriggerEvent(GameEvent::REWARDED_VIDEO_LOADED);
  w.engine().Frame(1.0f / 60.0f);
  EXPECT_TRUE(w.hud->rocketForAdAvailableBadge->activeSelf());
}

TEST(InGameUiTest, PriceIsAlertColouredOnlyWhenMoreThanTheCoins) {
  HudWorld w;
  const float price = w.world.rm->GetRocketPrice(w.gc()->GetDefaultRocketIndex());
  // Keeps price - 1 above zero, so the first case is a real balance that is merely too small.
  ASSERT_GT(price, 1.0f);
  const glm::vec4 white(1.0f);
  struct Case {
    float coins;
    glm::vec4 colour;
  };
  // The equal case matters most: with a price of 100, 99 coins give the alert colour, while 100
  // and 101 give white.
  const Case cases[] = {{price - 1.0f, w.uic->AlertColor()}, {price, white}, {price + 1.0f, white}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    w.gc()->SetCoins(c.coins);
    // This event makes the display compare price and coins again, so the label is current without
    // running a frame.
    EventManager::TriggerEvent(GameEvent::ROCKET_IMPACT);
    EXPECT_EQ(w.hud->rocketPriceLabel->color, c.colour);
    EXPECT_EQ(w.hud->rocketPriceLabel->text, DoubleExtension::ToShortenedString(price));
  }
  // If the alert colour were white, the cases above could not tell the two outcomes apart.
  EXPECT_NE(w.uic->AlertColor(), white);
}

// Each listened event runs its handler: the readout it feeds is overwritten with a sentinel and
// must come back from the economy after the event.
TEST(InGameUiTest, EveryListenedEventRefreshesItsReadout) {
  // The level is shown counting from one, so a stored level of 3 must read "4" in the checks
  // below.
  HudWorld w(AtLevel(3));
  InGameUI* hud = w.hud;
  GameController* gc = w.gc();
  Castle* castle = w.world.cm->GetCastle();
  ASSERT_NE(castle, nullptr);

  struct Case {
    GameEvent event;
    std::function<void()> spoil;
    std::function<void()> check;
  };
  // Returns a function that keeps the bar pointer by value, so it can be stored in the table and
  // run later. Setting both value and maximum to -7 makes a handler that refreshes just one of
  // them show up in the castle bar's check.
  auto spoilBar = [](UIBar* bar) { return [bar] { bar->value = bar->maxValue = -7.0f; }; };
  // These lambdas hold references to the test's locals, so the cases built from them must not
  // outlive this test.
  auto hpIsCastle = [&] {
    EXPECT_FLOAT_EQ(hud->hpBar->value, castle->GetHP());
    EXPECT_FLOAT_EQ(hud->hpBar->maxValue, castle->GetMaxHP());
  };
  auto dpsIsController = [&] { EXPECT_FLOAT_EQ(hud->dpsBar->value, gc->DPS()); };
  auto priceIsDefault = [&] {
    EXPECT_EQ(hud->rocketPriceLabel->text,
              DoubleExtension::ToShortenedString(
                  w.world.rm->GetRocketPrice(gc->GetDefaultRocketIndex())));
  };
  auto spoilPrice = [&] { hud->rocketPriceLabel->text = "?"; };
  std::vector<Case> cases = {
      {GameEvent::CASTLE_IMPACT, spoilBar(hud->hpBar.get()), hpIsCastle},
      {GameEvent::CASTLE_MANAGER_INIT, spoilBar(hud->hpBar.get()), hpIsCastle},
      {GameEvent::BUY_ROCKET, spoilPrice, priceIsDefault},
      {GameEvent::ROCKET_IMPACT, spoilPrice, priceIsDefault},
      {GameEvent::COINS_CHANGED, spoilBar(hud->coinsBar.get()),
       [&] { EXPECT_FLOAT_EQ(hud->coinsBar->value, gc->Coins()); }},
      {GameEvent::NEW_ROCKET_LEVEL, [&] { hud->levelBar->text = "?"; },
       [&] { EXPECT_EQ(hud->levelBar->text, "4"); }},
      {GameEvent::CRYSTALS_CHANGED, spoilBar(hud->crystalBar.get()),
       [&] { EXPECT_FLOAT_EQ(hud->crystalBar->value, static_cast<float>(gc->Crystals())); }},
  };
  // Damage per second depends on which rockets are on launchers and on the boosts, so all seven
  // events must refresh the same bar.
  for (GameEvent e :
       {GameEvent::ROCKET_PLACED_TO_LAUNCHER, GameEvent::ROCKET_RETURNED_FROM_LAUNCHER,
        GameEvent::DPS_BOOST_ACTIVATED, GameEvent::DPS_BOOST_DEACTIVATED,
        GameEvent::ROCKET_DAMAGE_BOOST_INCREASE, GameEvent::LAUNCH_TIME_BOOST_ACTIVATED,
        GameEvent::LAUNCH_TIME_BOOST_DEACTIVATED}) {
    cases.push_back({e, spoilBar(hud->dpsBar.get()), dpsIsController});
  }
  // DATA_LOADED refreshes everything at once.
  cases.push_back({GameEvent::DATA_LOADED,
                   [&] {
                     // The second pair of brackets runs the function that spoilBar returns;
                     // without it nothing would be spoiled and the check would prove nothing.
                     spoilBar(hud->hpBar.get())();
                     spoilBar(hud->coinsBar.get())();
                     spoilBar(hud->dpsBar.get())();
                     spoilBar(hud->crystalBar.get())();
                     spoilPrice();
                     hud->levelBar->text = "?";
                   },
                   [&] {
                     hpIsCastle();
                     dpsIsController();
                     priceIsDefault();
                     EXPECT_FLOAT_EQ(hud->coinsBar->value, gc->Coins());
                     EXPECT_FLOAT_EQ(hud->crystalBar->value, static_cast<float>(gc->Crystals()));
                     EXPECT_EQ(hud->levelBar->text, "4");
                   }});
  // The cases share one world, so each spoils its own readout just before its event. Otherwise a
  // value restored by an earlier event could hide a handler that does nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(GameEventName(c.event));
    c.spoil();
    // The same argument goes with each event. The level label must still read "4", which shows it
    // comes from the controller and not from this "1".
    EventManager::TriggerEvent(c.event, EventArgs{"1"});
    c.check();
  }
}

TEST(InGameUiTest, BlockerCoversTheChangeOfCastle) {
  HudWorld w;
  eng::GameObject* blocker = w.hud->blocker.get();
  EXPECT_FALSE(blocker->activeSelf());  // hidden on the first frame
  EventManager::TriggerEvent(GameEvent::CASTLE_DESTROYED);
  EXPECT_TRUE(blocker->activeSelf());
  // While it is up the buttons under it cannot be pressed.
  const int before = w.world.bus->Count(GameEvent::BUY_ROCKET);
  // The result of the click is ignored: whether or not the button is found, what counts is that no
  // purchase event follows.
  Click(w.engine(), "btnBuyRocket");
  EXPECT_EQ(w.world.bus->Count(GameEvent::BUY_ROCKET), before);
  EventManager::TriggerEvent(GameEvent::NEW_CASTLE);
  EXPECT_FALSE(blocker->activeSelf());
  // Raises the blocker again to show that loading data also lifts it, even when no new castle is
  // announced.
  EventManager::TriggerEvent(GameEvent::CASTLE_DESTROYED);
  EventManager::TriggerEvent(GameEvent::DATA_LOADED);
  EXPECT_FALSE(blocker->activeSelf());
}

TEST(InGameUiTest, NotEnoughMoneyFiresTheCoinCounterTrigger) {
  HudWorld w;
  // Kept as a separate pointer because the display's own reference is cleared below, and the
  // trigger count must still be readable to show it stays at 1.
  eng::Animator* animator = w.hud->coinsBarAnimator.get();
  ASSERT_NE(animator, nullptr);
  EventManager::TriggerEvent(GameEvent::NOT_ENOUGH_MONEY);
  EXPECT_EQ(animator->TriggerCount("NotEnoughMoney"), 1);

  // Without an animator the event is simply ignored.
  w.hud->coinsBarAnimator = nullptr;
  EventManager::TriggerEvent(GameEvent::NOT_ENOUGH_MONEY);
  EXPECT_EQ(animator->TriggerCount("NotEnoughMoney"), 1);
}

TEST(InGameUiTest, NavigationButtonsRequestTheirScreens) {
  struct Case {
    const char* button;
    const char* state;
  };
  const Case cases[] = {
      {"btnShop", "ShopState"},
      {"btnSettings", "SettingsState"},
      {"btnUpgrade", "BoostersShopState"},
      {"btnBoosterPanel", "BoostersShopState"},
      {"btnCrystalsShop", "CrystalsShopState"},
  };
  // A new world is made for each button, since a press leaves the play state that the next case
  // has to start from.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    HudWorld w;
    ASSERT_EQ(w.world.State(), "GamePlayState");
    auto& input = w.engine().Sys<eng::Input>();
    eng::Button* b = w.engine().Sys<eng::UiSystem>().FindButton(c.button);
    ASSERT_NE(b, nullptr);
    const glm::vec2 at = eng::Center(b->GetComponent<eng::RectTransform>()->ScreenRect());
    input.PushPointerDown(0, at);
    w.engine().Frame(1.0f / 60.0f);
    input.PushPointerUp(0, at);
    w.engine().Frame(1.0f / 60.0f);
    // The click's request is carried out in the frame of the release.
    EXPECT_EQ(w.world.State(), c.state);
  }
}

TEST(InGameUiTest, BuyButtonBuysTheDefaultRocket) {
  HudWorld w;
  const float coins = w.gc()->Coins();
  const float price = w.world.rm->GetRocketPrice(w.gc()->GetDefaultRocketIndex());
  // The starting coins must cover the price, or the press would be refused and the checks below
  // would fail for the wrong reason.
  ASSERT_GE(coins, price);
  const int bought = w.world.bus->Count(GameEvent::BUY_ROCKET);
  ASSERT_TRUE(Click(w.engine(), "btnBuyRocket"));
  EXPECT_EQ(w.world.bus->Count(GameEvent::BUY_ROCKET), bought + 1);
  EXPECT_FLOAT_EQ(w.gc()->Coins(), coins - price);
  EXPECT_FLOAT_EQ(w.hud->coinsBar->value, w.gc()->Coins());
}

TEST(InGameUiTest, DebugObjectsAreSwitchedOffAtCreation) {
  eng::Engine engine;
  // The batch holds back the components' creation step until EndBatch, which gives time to fill
  // hideInRelease. That is why the debug object is still active just before the batch ends and
  // inactive right after.
  engine.BeginBatch();
  engine.CreateObject("EventManager")->AddComponent<EventManager>();
  eng::GameObject* debug = engine.CreateObject("debugReadout");
  eng::GameObject* hudObject = engine.CreateObject("InGameUI");
  auto* hud = hudObject->AddComponent<InGameUI>();
  hud->hideInRelease.push_back(debug);
  hud->hideInRelease.push_back(nullptr);  // a lost reference is skipped
  EXPECT_TRUE(debug->activeSelf());
  engine.EndBatch();
  EXPECT_FALSE(debug->activeSelf());
}

TEST(InGameUiTest, CrystalBarIsTheAnimatedCounter) {
  HudWorld w;
  ASSERT_NE(w.hud->CrystalBar(), nullptr);
  // Compared as the base type, because the field holds a plain UIBar while the property returns
  // the animated kind.
  EXPECT_EQ(static_cast<UIBar*>(w.hud->CrystalBar()), w.hud->crystalBar.get());
  // A plain bar in its place is a configuration fault: the property reads null.
  w.hud->crystalBar = w.hud->coinsBar;
  EXPECT_EQ(w.hud->CrystalBar(), nullptr);
}

}  // namespace
}  // namespace game
