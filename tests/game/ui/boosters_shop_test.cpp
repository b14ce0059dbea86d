// The boosters shop in the built game: its rows, what they show and how they follow the economy,
// the purchase rules (coins, the events, the save), the tutorial's rules for buying and closing,
// and the interstitial on the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_system.h"
#include "game/core/event_manager.h"
#include "game/game_world.h"
#include "game/services/ad_manager.h"
#include "game/ui/boosters_shop_window.h"

namespace game {
namespace boosters_shop_test {

using test::BusRecorder;
using test::GameWorld;
using Entry = BusRecorder::Entry;

// Prices: laser 1000, rocket damage 3000, earnings 2000 for the first level.
constexpr const char* kCatalog = R"({"BoosterList": [
  {"m_type": "Laser", "m_descLevel0": "Tap to fire", "m_desc": "Laser damage",
   "m_levelData": [{"m_level": 0, "m_multiplier": 0, "m_price": 0},
                   {"m_level": 1, "m_multiplier": 50, "m_price": 1000},
                   {"m_level": 2, "m_multiplier": 12500, "m_price": 8000}]},
  {"m_type": "Rocket", "m_descLevel0": "", "m_desc": "Rocket damage",
   "m_levelData": [{"m_level": 0, "m_multiplier": 0, "m_price": 0},
                   {"m_level": 1, "m_multiplier": 8, "m_price": 3000},
                   {"m_level": 2, "m_multiplier": 16, "m_price": 4650}]},
  {"m_type": "Earning", "m_descLevel0": "Earn more", "m_desc": "More earnings",
   "m_levelData": [{"m_level": 0, "m_multiplier": 0, "m_price": 0},
                   {"m_level": 1, "m_multiplier": 1.5, "m_price": 2000},
                   {"m_level": 2, "m_multiplier": 3, "m_price": 4000}]}]})";

// Replaces the whole booster catalogue with kCatalog, so the prices and texts expected in these
// tests do not depend on the game's own data.
test::GameWorldOptions ShopData() {
  test::GameWorldOptions o;
  o.boosters = [](nlohmann::json& b) { b = nlohmann::json::parse(kCatalog); };
  return o;
}

// A screen state that only carries a tutorial step's name, so the shop's tutorial rules can be
// seen without the tutorial's own behaviour.
template <const char* StepName>
class NamedStep : public GameState {
 public:
  static constexpr const char* kName = StepName;
};
// These are arrays at namespace scope because a string literal cannot be a template argument. Each
// array gives NamedStep a separate type, which AddState and ChangeState can tell apart.
constexpr char kUpgradeStep[] = "TutorialUpgradeLaser";
constexpr char kShotStep[] = "TutorialTapToLaserShotState";
using UpgradeLaserStandIn = NamedStep<kUpgradeStep>;
using LaserShotStandIn = NamedStep<kShotStep>;

// Serves in two ways: as a base of the fixture for tests that need one world, and as a local
// object in tests that loop over cases and need a new world for each.
struct ShopWorld {
  ShopWorld() {
    window = world.ui().GetWindow<BoostersShopWindow>();
    EXPECT_NE(window, nullptr);
  }
  // A constructor cannot use the ASSERT macros, which return from the function, so it only records
  // a failure. Tests assert this before going on, or they would run into null pointers.
  bool Ready() { return window && world.castle(); }

  // Through the heads-up display's upgrade action, as the player opens it.
  void Open() {
    // Goes through the controller, so the game's state changes along with the window. Calling Show
    // on the window directly, as some tests do on purpose, skips that.
    world.gc().GoToBoostersShop();
    world.Settle();
  }
  // Gives null for an index past the end and for an empty slot, so callers can assert on the
  // result instead of reading beyond the container.
  BoosterItem* Row(int i) {
    if (i >= static_cast<int>(window->tmpContainer.size()) || !window->tmpContainer[i])
      return nullptr;
    return window->tmpContainer[i]->GetComponent<BoosterItem>();
  }
  BoosterItem* RowOf(BoostersType type) {
    for (int i = 0; i < static_cast<int>(window->tmpContainer.size()); ++i)
      if (BoosterItem* r = Row(i); r && r->BoosterType() == type) return r;
    return nullptr;
  }
  // Invokes the button's handler directly, without a hit test. The assertion returns from this
  // helper only; a test calling it carries on after a failure.
  void Buy(BoostersType type) {
    BoosterItem* row = RowOf(type);
    ASSERT_NE(row, nullptr);
    row->m_buyButton->onClick.Invoke();
  }
  int Level(BoostersType type) { return world.boosters().getBosterLevel(type); }
  // The booster levels in the saved game.
  nlohmann::json SavedBoosters() {
    const std::string text = world.engine().Sys<eng::PlayerPrefs>().GetString("MySettings");
    if (text.empty()) return nullptr;
    return nlohmann::json::parse(text).value("boostersData", nlohmann::json());
  }
  // Rows under the list (destroyed ones are gone at the end of their frame).
  int LiveRows() { return window->content->transform().childCount(); }
  // Both events in the order they were raised. VIDEO_ADS_STARTED carries the kind of advert as its
  // first argument, which is how an interstitial is recognised.
  std::vector<Entry> Interstitials() {
    return world.bus->Of({GameEvent::INTERSTITIAL_ADS_STARTED, GameEvent::VIDEO_ADS_STARTED});
  }

  GameWorld world{ShopData()};
  BoostersShopWindow* window = nullptr;
};

class BoostersShopTest : public ::testing::Test, protected ShopWorld {
 protected:
  // Runs after ShopWorld is constructed and before the test body. A fatal failure here keeps the
  // body from running on a world without its window or castle.
  void SetUp() override { ASSERT_TRUE(Ready()); }
};

TEST_F(BoostersShopTest, OpeningBuildsOneRowPerBoosterWithItsLevelValuesAndPrice) {
  world.SetBoosterLevel(BoostersType::Laser, 1);
  // Lies between the prices: enough for the earnings at 2000, too little for the rocket at 3000
  // and the laser's second level at 8000. So one row shows the ordinary colour and two the alert
  // colour.
  world.gc().SetCoins(2500.0f);
  Open();
  ASSERT_EQ(world.State(), "BoostersShopState");
  EXPECT_TRUE(window->IsShown());
  ASSERT_EQ(window->tmpContainer.size(), 3u);

  struct Want {
    BoostersType type;
    const char* desc;
    const char* level;
    const char* price;
    const char* current;
    const char* next;
    bool alert;
  };
  // The level shown is the owned one plus one, and the price is that of the next level. A laser at
  // level 1 reads "Level 2" for 8000, with 50 now and 12500, shortened to "12.5k", next. The other
  // two boosters show their values as percentages.
  const Want want[] = {
      // Bought once: the level-1 description, "Level 2", values as shortened amounts.
      {BoostersType::Laser, "Laser damage", "Level 2", "8000", "50", "12.5k", true},
      // No level-0 description: the ordinary one.
      {BoostersType::Rocket, "Rocket damage", "Level 1", "3000", "0 %", "8 %", true},
      {BoostersType::Earning, "Earn more", "Level 1", "2000", "0 %", "1.5 %", false},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(BoostersTypeName(want[i].type));
    BoosterItem* row = Row(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->BoosterType(), want[i].type);
    EXPECT_EQ(row->m_desc->text, want[i].desc);
    EXPECT_EQ(row->m_level->text, want[i].level);
    EXPECT_EQ(row->m_price->text, want[i].price);
    EXPECT_EQ(row->m_mulCurr->text, want[i].current);
    EXPECT_EQ(row->m_mulNext->text, want[i].next);
    EXPECT_EQ(row->m_price->color,
              want[i].alert ? world.ui().AlertColor() : world.ui().BuyButtonColor());
    EXPECT_EQ(row->m_icon->sprite, *world.boosters().getBoosterIcon(want[i].type));
  }
}

TEST_F(BoostersShopTest, ClosingDestroysTheRowsAndNoShowingDoublesThem) {
  Open();
  // Rows destroyed in a frame are still children until it ends, so each count of live rows follows
  // a step.
  world.Step();
  EXPECT_EQ(LiveRows(), 3);
  // The second showing must replace the rows; appending would leave six under the list.
  window->Show();  // shown again without a close in between
  world.Step();
  EXPECT_EQ(LiveRows(), 3);
  EXPECT_EQ(window->tmpContainer.size(), 3u);

  world.gc().GoToGame();
  world.Settle();
  world.Step();
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ(LiveRows(), 0);
  EXPECT_TRUE(window->tmpContainer.empty());
  // With the rows gone there is no anchor to point at, and the window answers null instead of a
  // pointer into a destroyed row.
  EXPECT_EQ(window->getLaserTutorialPos(), nullptr);

  Open();
  world.Step();
  EXPECT_EQ(LiveRows(), 3);
}

// Rows are made and destroyed with every showing; what they leave on the bus must not pile up.
TEST_F(BoostersShopTest, ReopeningTheShopLeavesNoListenersBehind) {
  EventManager* bus = EventManager::instance();
  // The step while the shop is open gives the rows the first frame in which they start to listen.
  // The step after closing lets the destroyed rows go. Without the first, the test would count
  // rows that never subscribed.
  const auto cycle = [&] {
    Open();
    world.Step();
    world.gc().GoToGame();
    world.Settle();
    world.Step();
  };
  // One full cycle before the baseline is taken, so listeners that are added once and stay do not
  // count as a leak. Five more cycles must then leave both numbers unchanged.
  cycle();
  const std::size_t impacts = bus->ListenerCount(GameEvent::CASTLE_IMPACT);
  const std::size_t increases = bus->ListenerCount(GameEvent::BOOST_INCREASE);
  for (int i = 0; i < 5; ++i) cycle();
  EXPECT_EQ(bus->ListenerCount(GameEvent::CASTLE_IMPACT), impacts);
  EXPECT_EQ(bus->ListenerCount(GameEvent::BOOST_INCREASE), increases);
}

TEST(BoostersShopPurchase, CoinsDecideAndAPurchaseChargesRaisesSavesAndReports) {
  struct Case {
    const char* name;
    float coins;  // the laser's first level costs 1000
    bool buys;
  };
  // The cases sit around the price of 1000: coins equal to the price are enough, and one less is
  // refused.
  const Case cases[] = {
      {"more than the price", 1500.0f, true},
      {"exactly the price", 1000.0f, true},
      {"a coin short", 999.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopWorld s;
    ASSERT_TRUE(s.Ready());
    s.world.gc().SetCoins(c.coins);
    s.Open();
    BoosterItem* laser = s.RowOf(BoostersType::Laser);
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->m_price->color,
              c.buys ? s.world.ui().BuyButtonColor() : s.world.ui().AlertColor());
    s.world.bus->Clear();
    // Marks the place in the log, so the search below finds only lines written by this press and
    // not earlier ones.
    const std::uint64_t since = eng::Log::NextSeq();

    // Pressed by finger, through the same hit test a player's goes through.
    const eng::Rect r = laser->m_buyButton->GetComponent<eng::RectTransform>()->ScreenRect();
    s.world.Tap({r.x + r.width / 2, r.y + r.height / 2});

    // Expected for a refused purchase as well. It shows that the tap reached the button, so
    // unchanged coins mean a refusal and not a missed press.
    EXPECT_TRUE(GameWorld::Logged("OnPurchase booster: Laser", since));
    if (!c.buys) {
      EXPECT_FLOAT_EQ(s.world.gc().Coins(), c.coins);
      EXPECT_EQ(s.Level(BoostersType::Laser), 0);
      EXPECT_EQ(s.world.bus->Count(GameEvent::BOOST_INCREASE), 0);
      EXPECT_EQ(s.world.bus->Count(GameEvent::LASER_DAMAGE_BOOST_INCREASE), 0);
      EXPECT_EQ(laser->m_level->text, "Level 1");
      continue;
    }
    EXPECT_FLOAT_EQ(s.world.gc().Coins(), c.coins - 1000.0f);
    EXPECT_EQ(s.Level(BoostersType::Laser), 1);
    // Filtered to three events but kept in bus order: the coins are charged first, then the
    // general increase is raised, then the laser's own. The argument "0" is the level held before
    // the purchase.
    const std::vector<Entry> order =
        s.world.bus->Of({GameEvent::COINS_CHANGED, GameEvent::BOOST_INCREASE,
                         GameEvent::LASER_DAMAGE_BOOST_INCREASE});
    const std::vector<Entry> want = {{GameEvent::COINS_CHANGED, {}},
                                     {GameEvent::BOOST_INCREASE, {}},
                                     {GameEvent::LASER_DAMAGE_BOOST_INCREASE, {"0"}}};
    EXPECT_EQ(order, want);
    // Every row refreshed: the laser's next level, and the prices the coins no longer cover.
    EXPECT_EQ(laser->m_level->text, "Level 2");
    EXPECT_EQ(laser->m_price->text, "8000");
    EXPECT_EQ(s.RowOf(BoostersType::Earning)->m_price->color, s.world.ui().AlertColor());
    // Saved before anything else could change.
    const nlohmann::json saved = s.SavedBoosters();
    ASSERT_TRUE(saved.is_array());
    bool found = false;
    // The laser is stored as type 0. The defaults of -1 make a record without one of the fields
    // fail to match instead of passing by accident.
    for (const auto& record : saved)
      if (record.value("BoosterType", -1) == 0) found = record.value("Level", -1) == 1;
    EXPECT_TRUE(found) << saved.dump();
  }
}

TEST_F(BoostersShopTest, EachBoosterReportsItsOwnEventWithTheLevelBeforeThePurchase) {
  struct Case {
    BoostersType type;
    GameEvent event;
  };
  const Case cases[] = {{BoostersType::Laser, GameEvent::LASER_DAMAGE_BOOST_INCREASE},
                        {BoostersType::Rocket, GameEvent::ROCKET_DAMAGE_BOOST_INCREASE},
                        {BoostersType::Earning, GameEvent::INCOMING_EARNINGS_BOOST_INCREASE}};
  // Far more than the 22650 that all six purchases cost together, so coins never decide the
  // outcome here.
  world.gc().SetCoins(1e6f);
  Open();
  world.Step();  // the rows listen from their first frame on
  for (const Case& c : cases) {
    SCOPED_TRACE(BoostersTypeName(c.type));
    world.bus->Clear();
    // Two purchases in a row, from level 0 and from level 1, so the events must carry "0" and then
    // "1". The second reaches the last level in the catalogue, and the row then reads "Level 3".
    Buy(c.type);
    Buy(c.type);
    const std::vector<Entry> want = {{c.event, {"0"}}, {c.event, {"1"}}};
    EXPECT_EQ(world.bus->Of({GameEvent::LASER_DAMAGE_BOOST_INCREASE,
                             GameEvent::ROCKET_DAMAGE_BOOST_INCREASE,
                             GameEvent::INCOMING_EARNINGS_BOOST_INCREASE}),
              want);
    EXPECT_EQ(Level(c.type), 2);
    EXPECT_EQ(RowOf(c.type)->m_level->text, "Level 3");
  }
}

TEST_F(BoostersShopTest, RowsFollowTheCoinsOnEveryCastleHit) {
  world.ui().alertColor.a = 0.4f;  // a see-through alert colour fades the buy button too
  world.gc().SetCoins(500.0f);
  Open();
  BoosterItem* laser = RowOf(BoostersType::Laser);
  ASSERT_NE(laser, nullptr);
  auto* group = laser->m_buyButton->GetComponent<eng::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(laser->m_price->color, world.ui().AlertColor());
  EXPECT_FLOAT_EQ(group->alpha, 0.4f);
  // A price out of reach changes only the look. The button can still be pressed, and the refusal
  // comes from the purchase itself.
  EXPECT_TRUE(laser->m_buyButton->interactable);

  world.Step();                 // the rows listen from their first frame on
  // 500 + 600 = 1100 coins, which now covers the laser's 1000. The colours below are read without
  // another frame, so the rows refresh while the hit is being handled.
  world.castle()->Hit(600.0f);  // pays 600 coins, then CASTLE_IMPACT
  EXPECT_FLOAT_EQ(world.gc().Coins(), 1100.0f);
  EXPECT_EQ(laser->m_price->color, world.ui().BuyButtonColor());
  EXPECT_FLOAT_EQ(group->alpha, world.ui().BuyButtonColor().a);
}

TEST_F(BoostersShopTest, DuringTheLaserUpgradeStepOnlyTheLaserSellsAndCloseDoesNothing) {
  world.gc().AddState<UpgradeLaserStandIn>();
  world.gc().SetCoins(1e6f);
  ASSERT_TRUE(world.gc().ChangeState<UpgradeLaserStandIn>());
  world.Settle();
  ASSERT_TRUE(world.gc().TutorialIsActive());
  window->Show();  // the step opens the shop itself
  world.bus->Clear();
  const std::uint64_t since = eng::Log::NextSeq();

  // There are coins enough for both, so only the tutorial's rule can refuse them. The log line
  // shows that the press did arrive.
  for (BoostersType refused : {BoostersType::Rocket, BoostersType::Earning}) {
    SCOPED_TRACE(BoostersTypeName(refused));
    Buy(refused);
    EXPECT_TRUE(
        GameWorld::Logged(std::string("OnPurchase booster: ") + BoostersTypeName(refused), since));
    EXPECT_EQ(Level(refused), 0);
  }
  EXPECT_FLOAT_EQ(world.gc().Coins(), 1e6f);
  // A refusal leaves no trace on the bus: no coin change and no increase event.
  EXPECT_TRUE(world.bus->entries.empty());

  Buy(BoostersType::Laser);
  EXPECT_EQ(Level(BoostersType::Laser), 1);
  EXPECT_EQ(world.bus->Count(GameEvent::LASER_DAMAGE_BOOST_INCREASE), 1);

  // The close button is the tutorial's to ignore: the step closes the shop itself.
  world.bus->Clear();
  window->gameObject()
      ->transform()
      .Find("container/panel/btnClose")
      ->gameObject()
      ->GetComponent<eng::Button>()
      ->onClick.Invoke();
  world.Settle();
  EXPECT_EQ(world.State(), kUpgradeStep);
  EXPECT_TRUE(window->IsShown());
  EXPECT_TRUE(Interstitials().empty());
}

TEST(BoostersShopClose, ClosingLeadsToPlayWithAnInterstitialOrToTheLaserShotStep) {
  struct Case {
    const char* name;
    int tutorialStep;
    int laserLevel;
    bool shotStepRegistered;
    const char* next;  // state after closing
  };
  const Case cases[] = {
      {"ordinary play", 6, 1, true, "GamePlayState"},
      {"boosters step waiting, laser bought", 3, 1, true, kShotStep},
      {"boosters step waiting, laser not bought", 3, 0, true, "GamePlayState"},
      // Until the controller registers the tutorial's laser step, closing takes the ordinary way
      // instead of leaving the player in the shop.
      {"laser bought, no laser step to go to", 3, 1, false, "GamePlayState"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopWorld s;
    ASSERT_TRUE(s.Ready());
    GameController& gc = s.world.gc();
    // Once the controller registers the laser step itself, the case without it cannot be set up,
    // so it is skipped.
    if (!c.shotStepRegistered && gc.FindStateByName(kShotStep)) continue;  // the tutorial is in
    if (c.shotStepRegistered && !gc.FindStateByName(kShotStep)) gc.AddState<LaserShotStandIn>();
    s.world.SetBoosterLevel(BoostersType::Laser, c.laserLevel);
    s.Open();
    ASSERT_EQ(s.world.State(), "BoostersShopState");
    // Set only after the shop is open, so opening runs the ordinary way and the waiting step bears
    // on the closing alone.
    gc.TutorialStep = c.tutorialStep;
    s.world.bus->Clear();

    eng::Transform* close = s.window->gameObject()->transform().Find("container/panel/btnClose");
    ASSERT_NE(close, nullptr);
    close->gameObject()->GetComponent<eng::Button>()->onClick.Invoke();
    s.world.Settle();

    EXPECT_EQ(s.world.State(), c.next);
    EXPECT_FALSE(s.window->IsShown());
    EXPECT_TRUE(s.window->tmpContainer.empty());
    // Wrapped in a string to compare the text; two plain character pointers would compare
    // addresses. On the way to the laser step no interstitial may start, and the checks after this
    // block are for ordinary play.
    if (std::string(c.next) == kShotStep) {
      EXPECT_TRUE(s.Interstitials().empty());
      continue;
    }
    const std::vector<Entry> want = {
        {GameEvent::INTERSTITIAL_ADS_STARTED, {"shop_boosters"}},
        {GameEvent::VIDEO_ADS_STARTED, {"interstitial", "shop_boosters"}}};
    EXPECT_EQ(s.Interstitials(), want);
    EXPECT_EQ(AdManager::Instance()->CurrentPlacement, "shop_boosters");
  }
}

TEST_F(BoostersShopTest, TheTutorialFindsTheLaserRowsFingerAnchor) {
  Open();
  BoosterItem* laser = RowOf(BoostersType::Laser);
  ASSERT_NE(laser, nullptr);
  ASSERT_NE(laser->TutorialPos(), nullptr);
  EXPECT_EQ(window->getLaserTutorialPos(), laser->TutorialPos());
  // Being a child of the row, the anchor moves and disappears with it. That fits the null the
  // window returns once the shop has closed.
  EXPECT_TRUE(laser->TutorialPos()->transform().IsChildOf(&laser->gameObject()->transform()));
  EXPECT_EQ(window->getLaserTutorialParent(), window->content->transform().parent());
}

}  // namespace
}  // namespace game
