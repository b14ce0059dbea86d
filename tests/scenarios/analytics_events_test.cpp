// Analytics events as the game sends them while it is played, read back with {"cmd":"events"}:
// names, parameters and order for a rewarded advert, the rocket shop's interstitial, a merge to
// a new rocket level, booster purchases and a castle that falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace analytics_events_test {

// The events sent from `since` on, each as {"name","params"} (index and time left out).
json EventsSince(GameSession& game, std::uint64_t since) {
  json out = json::array();
  // "since" is an event index, so a caller can pass an earlier mark plus the number of events it
  // has already checked to read only the later ones.
  const json answer = game.Ok({{"cmd", "events"}, {"since", since}});
  for (const json& e : answer["events"])
    out.push_back(json{{"name", e["name"]}, {"params", e["params"]}});
  return out;
}
// The index the next event will get. Take it right before the action under test, so that events
// from loading and setup stay out of the comparison.
std::uint64_t EventsMark(GameSession& game) {
  // 1u << 30 is 1073741824, an index far past what a test session sends. The answer then has no
  // events to carry, and only its "next" is used.
  return game.Ok({{"cmd", "events"}, {"since", 1u << 30}})["next"];
}
// Builds an expected event in the shape EventsSince returns. Without params the value is JSON
// null, which does not equal an empty object, so the comparison tells "no map" from "empty map".
// Parameter values compare by type too: "1" does not match the number 1.
json Event(const char* name, json params = nullptr) {
  return json{{"name", name}, {"params", params}};
}
// Only the events whose name is one of `names`, in order.
json Only(const json& events, const std::vector<std::string>& names) {
  // Starts as an array so that no matches gives [], which compares equal to json::array(), and not
  // null. Repeated events are kept, so a double send still fails a test.
  json out = json::array();
  for (const json& e : events)
    if (std::find(names.begin(), names.end(), e["name"]) != names.end()) out.push_back(e);
  return out;
}

TEST(AnalyticsEvents, ARewardedDamageBoostSendsItsEventsInOrder) {
  NewGameDir dir("analytics_dps");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  game.Ads({{"action", "ready"}, {"unit", "rewarded"}});
  WaitForPlay(game);
  // The button is clicked only once its alpha has reached exactly 1.0.
  game.StepUntil([](const json& s) { return s["adBoosts"]["damage"]["alpha"] == 1.0; }, 10.0);

  const std::uint64_t mark = EventsMark(game);
  game.ClickOk("btnDamageBoost");
  const json pressed = EventsSince(game, mark);
  // Compared without a filter: one additional event of whatever name during the click fails here.
  EXPECT_EQ(pressed,
            json::array({
                Event("dps_boost_for_ad_pressed"),
                Event("video_ads_started", {{"type", "reward"}, {"placement", "damage_boost"}}),
                Event("reward_video_ads_started", {{"placement", "damage_boost"}}),
            }));
  game.Ads({{"action", "end"}, {"outcome", "watchedToEnd"}});
  game.Step(3);
  // Reading resumes behind the events compared above: with a mark of 40 and three events, from
  // index 43. The fail event is in the filter although it is not expected, so that a stray one
  // shows up as an extra element.
  const json advert = Only(EventsSince(game, mark + pressed.size()),
                           {"video_ads_watched", "reward_video_ads_watched",
                            "dps_boost_for_ad_success", "dps_boost_for_ad_fail", "rewarded_shown"});
  const json success = {{"type", "reward"}, {"placement", "damage_boost"}, {"result", "success"}};
  const json failed = {{"type", "reward"}, {"placement", "damage_boost"}, {"result", "failed"}};
  EXPECT_EQ(
      advert,
      json::array({
          Event("video_ads_watched", success),
          Event("reward_video_ads_watched", {{"placement", "damage_boost"}, {"result", "success"}}),
          Event("dps_boost_for_ad_success"),
          Event("rewarded_shown"),
          // The advert's close is reported as well, after the reward.
          Event("video_ads_watched", failed),
          Event("reward_video_ads_watched", {{"placement", "damage_boost"}, {"result", "failed"}}),
      }));
  // The "failed" reports sent on close do not take the reward back.
  EXPECT_EQ(game.State()["damageBoost"]["on"], true);
}

TEST(AnalyticsEvents, AClosedRewardedAdvertSendsTheFailEvent) {
  NewGameDir dir("analytics_dps_fail");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  game.Ads({{"action", "ready"}, {"unit", "rewarded"}});
  WaitForPlay(game);
  game.StepUntil([](const json& s) { return s["adBoosts"]["damage"]["alpha"] == 1.0; }, 10.0);
  const std::uint64_t mark = EventsMark(game);
  game.ClickOk("btnDamageBoost");
  game.Ads({{"action", "end"}, {"outcome", "closedEarly"}});
  game.Step(3);
  // The filter lists the success events as well, so the test also proves that closing early sends
  // neither of them.
  const json events = Only(EventsSince(game, mark),
                           {"dps_boost_for_ad_success", "dps_boost_for_ad_fail", "rewarded_shown"});
  EXPECT_EQ(events, json::array({Event("dps_boost_for_ad_fail")}));
  EXPECT_EQ(game.State()["damageBoost"]["on"], false);
}

// One run of the shop test: name becomes the test's suffix, and ready picks whether the advert is
// made ready or made to fail.
struct InterstitialCase {
  const char* name;
  bool ready;
};

class ShopInterstitial : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(ShopInterstitial, LeavingTheShopSendsTheStartedAndWhenShownTheWatchedEvents) {
  NewGameDir dir("analytics_shop");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  game.Ads({{"action", GetParam().ready ? "ready" : "fail"}, {"unit", "interstitial"}});
  WaitForPlay(game);
  game.Step(120);                                  // the interstitial's load finishes
  game.Ok({{"cmd", "clock"}, {"advance", 3600}});  // well past the pacing span
  game.ClickOk("btnShop");
  ASSERT_EQ(game.State()["state"], "ShopState");
  // Taken with the shop already open, so only what closing it sends is compared.
  const std::uint64_t mark = EventsMark(game);
  game.ClickOk("ShopWindow/btnClose");
  // Both runs expect these two, as the started events go out even if no advert can be shown. Here
  // the specific event comes before the general video_ads_started; for rewarded adverts it is the
  // other way round.
  json expected = json::array({
      Event("interstitial_ads_started", {{"placement", "shop"}}),
      Event("video_ads_started", {{"type", "interstitial"}, {"placement", "shop"}}),
  });
  if (GetParam().ready) {
    // Ending an advert while none is shown is answered with an error, so this is checked first.
    const json showing = game.Ads({{"action", "status"}})["showing"];
    ASSERT_TRUE(showing.is_object()) << "the interstitial is on screen";
    game.Ads({{"action", "end"}, {"outcome", "watchedToEnd"}});
    game.Step(3);
    expected.push_back(Event("interstitial_ads_watched", {{"placement", "shop"}}));
    expected.push_back(Event("video_ads_watched",
                             {{"type", "interstitial"}, {"placement", "shop"}, {"result", ""}}));
  } else {
    // Gives a wrongly sent watched event the same three frames to appear as in the shown case.
    game.Step(3);
  }
  EXPECT_EQ(Only(EventsSince(game, mark), {"interstitial_ads_started", "video_ads_started",
                                           "interstitial_ads_watched", "video_ads_watched"}),
            expected);
}

INSTANTIATE_TEST_SUITE_P(Readiness, ShopInterstitial,
                         ::testing::Values(InterstitialCase{"Shown", true},
                                           InterstitialCase{"Refused", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyticsEvents, AMergeToANewLevelSendsNewRocketWithTheLevel) {
  NewGameDir dir("analytics_merge");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  game.ClickOk("btnBuyRocket");
  const json s = game.State();
  const std::vector<int> zeros = CellsWith(s, 0);
  // Guards zeros[1] below: a merge needs two rockets of level 0.
  ASSERT_GE(zeros.size(), 2u);
  const std::uint64_t mark = EventsMark(game);
  game.Drag("cell:" + std::to_string(zeros[1]), "cell:" + std::to_string(zeros[0]), 20);
  game.Step(2);
  ASSERT_EQ(game.State()["level"], 1);
  EXPECT_EQ(Only(EventsSince(game, mark), {"new_rocket"}),
            json::array({Event("new_rocket", {{"level", "1"}})}));
}

// row is used both as the index into the state's boostersShop and in the button's path, while type
// is the key under the state's boosters.
struct BoosterCase {
  int row;
  const char* type;
  const char* event;
};

class BoosterPurchase : public ::testing::TestWithParam<BoosterCase> {};

TEST_P(BoosterPurchase, SendsItsEventWithTheLevelBeforeThePurchase) {
  const BoosterCase& c = GetParam();
  TempDir dir("analytics_booster");
  json record = SavedGameRecord();
  record["Coins"] = 1e12;
  // The save has to be in the folder before the game is constructed on it.
  WriteSavedGame(dir.path(), record);
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  game.ClickOk("btnUpgrade");
  json s = game.State();
  // Ties the row to its type, so a reordered shop stops here and does not buy a different booster.
  ASSERT_EQ(s["boostersShop"][c.row]["type"], c.type);
  const std::uint64_t mark = EventsMark(game);
  const std::string buy = "BoostersShopWindow/row:" + std::to_string(c.row) + "/btnBuy";
  game.ClickOk(buy);
  game.ClickOk(buy);
  EXPECT_EQ(game.State()["boosters"][c.type], 2);
  // Two purchases leave the count at 2 but report "0" and then "1". All three booster events pass
  // the filter, so one sent for another type fails too.
  EXPECT_EQ(
      Only(EventsSince(game, mark), {"booster_laser", "booster_rocket", "booster_earning_upgrade"}),
      json::array({Event(c.event, {{"level", "0"}}), Event(c.event, {{"level", "1"}})}));
}

INSTANTIATE_TEST_SUITE_P(Types, BoosterPurchase,
                         ::testing::Values(BoosterCase{0, "Laser", "booster_laser"},
                                           BoosterCase{1, "Rocket", "booster_rocket"},
                                           BoosterCase{2, "Earning", "booster_earning_upgrade"}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST(AnalyticsEvents, ACastleThatFallsSendsNewPhaseAndTheNextCastleLevelAchieved) {
  TempDir dir("analytics_castle");
  json record = SavedGameRecord();
  // A strong rocket on the first pad brings the first castle down phase by phase.
  record["currLevel"] = 20;
  // Cell 0 holds the level 20 rocket and launcher 0 refers to that cell by index. currLevel is
  // raised to the same level.
  record["CellRocket"][0] = 20;
  record["LauncherCell"][0] = 0;
  WriteSavedGame(dir.path(), record);
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  // Taken before waiting for play, so that a phase falling during the wait is still counted.
  const std::uint64_t mark = EventsMark(game);
  WaitForPlay(game);
  json s = game.StepUntil([](const json& x) { return x["reward"].is_object(); }, 120.0);
  ASSERT_EQ(s["reward"]["window"], "LevelCompleteWindow");
  const int phasesFallen = s["castle"]["phase"].get<int>();
  ASSERT_GT(phasesFallen, 0) << "a castle of one phase sends no new_phase";
  json events = Only(EventsSince(game, mark), {"new_phase", "level_achieved"});
  // With phase at 3, exactly three events numbered "1" to "3" are expected. As level_achieved
  // passes the filter too, the count also shows that none was sent before the window closed. It
  // must hold before events[i] is read below.
  ASSERT_EQ(events.size(), static_cast<std::size_t>(phasesFallen)) << events.dump();
  for (int i = 0; i < phasesFallen; ++i)
    EXPECT_EQ(events[i], Event("new_phase", {{"castle", "0"}, {"phase", std::to_string(i + 1)}}));

  game.ClickOk("LevelCompleteWindow/btnClose");
  // The next castle is brought in by turning the environment; the event comes once it stands.
  for (int i = 0; i < 300 && Only(EventsSince(game, mark), {"level_achieved"}).empty(); ++i)
    game.Step(6);
  EXPECT_EQ(game.State()["castle"]["index"], 1);
  // Read from the first mark again, so it must be the only level_achieved since before play began.
  events = Only(EventsSince(game, mark), {"level_achieved"});
  EXPECT_EQ(events, json::array({Event("level_achieved")})) << "sent without a parameter map";
}

}  // namespace
}  // namespace tbtest
