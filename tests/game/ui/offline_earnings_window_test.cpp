/*
 * Puts a player back into the game after an absence and checks what each button of the
 * offline-earnings window pays, sends on the event bus and asks for as the next state. Away
 * prepares the world in its constructor: booster, crystals and any early advert first, then the
 * return that opens the window. It ends with one frame and an emptied bus record, so later counts
 * hold just what the test itself caused. Adverts are played by calling the scripted SDK's
 * callbacks by hand, where a reward followed by a close means watched and a close alone means
 * abandoned.
 */
#include "game/ui/offline_earnings_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/transform.h"
#include "game/flow/game_states.h"
#include "window_fixture.h"

namespace game {
namespace offline_earnings_window_test {

using test::BusRecorder;
using test::WindowWorld;

// The window as the offline-earnings state opens it: the player comes back to reward R (one pad
// with rocket 0, 5 damage per second: 1.6 R seconds away).
struct Away {
  // Booster, crystals and advert are set before the return because the window is already open when
  // ComeBackAfter is done. A crystal count changed later would test an update, not the opening.
  Away(float reward, int crystals, bool earningBoost, bool advertBeforeShow = false) {
    if (earningBoost) (*w.bm->BoostersData())[2].Level = 1;  // +50 %
    w.gc->SetCrystals(crystals);
    if (advertBeforeShow) w.RewardReady();
    // For a reward of 1000 the absence is 1600 seconds, which makes the pad earn 0.625 coins a
    // second, an eighth of its damage.
    w.ComeBackAfter(reward * 1.6);
    window = w.Window<OfflineEarningsWindow>();
    EXPECT_EQ(w.State(), "ShowOfflineEarningsState");
    EXPECT_TRUE(window->IsShown());
    // The stored reward is the plain one even with the earnings boost on; the boost enters when
    // the button texts are made and when the coins are paid.
    EXPECT_FLOAT_EQ(w.gc->offlineReward, reward);
    w.Step();
    w.bus->Clear();
  }
  // Looks the button up by its path in the hierarchy, so renaming or moving a node on that path
  // gives null.
  eng::Button* Collect() const {
    eng::Transform* t = window->gameObject()->transform().Find("container/panel/body/btnCollect");
    return t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
  }

  WindowWorld w;
  // Borrowed from the world above and valid no longer than this fixture.
  OfflineEarningsWindow* window = nullptr;
};

TEST(OfflineEarningsWindowTest, PartsCarryTheNamesOfTheirFields) {
  WindowWorld w;
  auto* window = w.Window<OfflineEarningsWindow>();
  eng::GameObject* root = window->gameObject();
  EXPECT_EQ(root->name, "OfflineEarningsWindow");
  const std::pair<const char*, const eng::GameObject*> parts[] = {
      {"container", window->container.get()},
      {"btnForAd", window->btnForAd->gameObject()},
      {"btnForCrystals", window->btnForCrystals->gameObject()},
      {"coinsLabel", window->coinsLabel->gameObject()},
      {"adButtonText", window->adButtonText->gameObject()},
      {"crystalButtonText", window->crystalButtonText->gameObject()},
  };
  // Object identity is compared, so a field wired to a different object fails even if an object of
  // the right name exists.
  for (const auto& [name, object] : parts) EXPECT_EQ(WindowWorld::Descendant(root, name), object);
  // The canvas groups are components on their buttons.
  EXPECT_EQ(window->button2xCanvasGroup->gameObject(), window->btnForAd->gameObject());
  EXPECT_EQ(window->button3xCanvasGroup->gameObject(), window->btnForCrystals->gameObject());
  EXPECT_EQ(window->btnClose.get(), nullptr) << "closing would drop the reward";
}

TEST(OfflineEarningsWindowTest, TextsShowThePlainRewardAndTheBoostedMultiples) {
  struct Case {
    bool boost;
    const char* x2;
    const char* x3;
  };
  // With the boost 1000 becomes 1500, and the buttons show twice and three times that: 3000 and
  // 4500.
  for (const Case& c : {Case{false, "2000", "3000"}, Case{true, "3000", "4500"}}) {
    SCOPED_TRACE(c.boost ? "earnings +50 %" : "no boost");
    Away a(1000.0f, 5, c.boost);
    // The text must match exactly, including the two spaces before "rockets".
    EXPECT_EQ(a.window->coinsLabel->text, "While you were away your  rockets earned 1000 $")
        << "the headline never includes the boost";
    EXPECT_EQ(a.window->adButtonText->text, c.x2);
    EXPECT_EQ(a.window->crystalButtonText->text, c.x3);
  }
}

TEST(OfflineEarningsWindowTest, EachWayToCollectPaysItsMultiple) {
  struct Case {
    const char* name;
    int crystals;
    void (*act)(Away&);
    float coinsAdded;  // R = 1000 with a 50 % earnings boost
    int crystalsAfter;
    const char* next;  // the state asked for; "" = the window stays
  };
  // Each row runs in its own world. With the boost the base payment is 1000 × 1.5 = 1500, so 2x
  // adds 3000 and 3x adds 4500. One crystal short of the price of 3, the 3x button pays the base
  // amount and leaves the crystals alone.
  const Case cases[] = {
      {"1x", 5, [](Away& a) { a.Collect()->onClick.Invoke(); }, 1500.0f, 5, "GamePlayState"},
      {"2x, advert watched", 5,
       [](Away& a) {
         // The advert has to be loaded before the click, since without one the button does
         // nothing.
         a.w.RewardReady();
         a.window->btnForAd->onClick.Invoke();
         a.w.sdk->rewarded.onRewardReceived("RWD");
         a.w.sdk->rewarded.onHidden("RWD");
       },
       3000.0f, 5, "GamePlayState"},
      {"2x, advert closed early", 5,
       [](Away& a) {
         a.w.RewardReady();
         a.window->btnForAd->onClick.Invoke();
         // Hidden without a preceding reward: nothing is paid, no state is asked for, and the
         // reward stays available for another choice.
         a.w.sdk->rewarded.onHidden("RWD");
       },
       0.0f, 5, ""},
      {"3x with exactly 3 crystals", 3, [](Away& a) { a.window->btnForCrystals->onClick.Invoke(); },
       4500.0f, 0, "GamePlayState"},
      {"3x with 2 crystals: the plain reward, then the crystal shop", 2,
       [](Away& a) { a.window->btnForCrystals->onClick.Invoke(); }, 1500.0f, 2,
       "CrystalsShopState"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Away a(1000.0f, c.crystals, true);
    // Read after the set-up, so that only the payment shows in the difference.
    const float coins = a.w.gc->Coins();
    c.act(a);
    EXPECT_FLOAT_EQ(a.w.gc->Coins(), coins + c.coinsAdded);
    EXPECT_EQ(a.w.gc->Crystals(), c.crystalsAfter);
    EXPECT_EQ(a.w.Pending(), c.next);
    // Zeroing the reward on payment is what stops a second click from paying again; an abandoned
    // advert must leave it at 1000.
    EXPECT_EQ(a.w.gc->offlineReward, c.coinsAdded > 0.0f ? 0.0f : 1000.0f)
        << "a reward is paid once";
    // The coin counter hears of every payment.
    EXPECT_EQ(a.w.bus->Count(GameEvent::COINS_CHANGED), c.coinsAdded > 0.0f ? 1 : 0);
  }
}

TEST(OfflineEarningsWindowTest, DoublingForAnAdvertFollowsTheCallingProtocol) {
  Away a(1000.0f, 5, false);
  a.w.RewardReady();
  // Emptied again after the advert is loaded, so that the loading leaves nothing in the record.
  a.w.bus->Clear();
  a.window->btnForAd->onClick.Invoke();
  EXPECT_EQ(a.w.sdk->Count("show-rewarded:RWD"), 1);
  a.w.sdk->rewarded.onRewardReceived("RWD");
  // The whole sequence is compared, so the order of the events and their arguments count as well
  // as their presence.
  EXPECT_EQ(a.w.bus->Of({GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_PRESSED,
                         GameEvent::VIDEO_ADS_STARTED, GameEvent::REWARD_VIDEO_ADS_STARTED,
                         GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_SUCCESS,
                         GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_FAIL}),
            (std::vector<BusRecorder::Entry>{
                {GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_PRESSED, {}},
                {GameEvent::VIDEO_ADS_STARTED, {"reward", "offline_earning_window"}},
                {GameEvent::REWARD_VIDEO_ADS_STARTED, {"offline_earning_window"}},
                {GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_SUCCESS, {}}}));
  // The close that follows the reward reaches no handler of the window any more.
  a.w.sdk->rewarded.onHidden("RWD");
  EXPECT_EQ(a.w.bus->Count(GameEvent::DOUBLE_OFFLINE_REWARD_FOR_AD_FAIL), 0);
}

TEST(OfflineEarningsWindowTest, WithoutAReadyAdvertTheDoubleButtonDoesNothing) {
  Away a(1000.0f, 5, false);
  a.window->btnForAd->onClick.Invoke();
  // Not even the "pressed" event is sent when there is no advert.
  EXPECT_TRUE(a.w.bus->entries.empty());
  EXPECT_EQ(a.w.sdk->Count("show-rewarded:RWD"), 0);
  EXPECT_EQ(a.w.gc->offlineReward, 1000.0f);
}

TEST(OfflineEarningsWindowTest, ButtonAlphasShowWhatCanBeUsed) {
  struct Case {
    int crystals;
    float alpha3x;
  };
  // The 3x button costs 3 crystals, so 2 dims it and 3, the exact price, lights it.
  for (const Case& c : {Case{2, 0.5f}, Case{3, 1.0f}}) {
    SCOPED_TRACE(c.crystals);
    Away a(1000.0f, c.crystals, false);
    EXPECT_EQ(a.window->button3xCanvasGroup->alpha, c.alpha3x);
  }

  // An advert loaded before the window was first shown: dim until the next load, yet usable.
  Away a(1000.0f, 5, false, /*advertBeforeShow=*/true);
  EXPECT_EQ(a.window->button2xCanvasGroup->alpha, 0.5f);
  a.w.sdk->RewardedLoaded();
  a.w.Step();
  EXPECT_EQ(a.window->button2xCanvasGroup->alpha, 1.0f);
  // Showing the advert uses it up, so the button has to dim again until another one is loaded.
  a.window->btnForAd->onClick.Invoke();
  a.w.Step();
  EXPECT_EQ(a.window->button2xCanvasGroup->alpha, 0.5f) << "the advert is used: dim again";
  EXPECT_EQ(a.w.sdk->Count("show-rewarded:RWD"), 1);
}

}  // namespace
}  // namespace game
