// A whole first session played through the automation interface of the real binary: a first
// launch, every tutorial step as its finger shows it (buy, merge, take the new rocket, put it on
// a pad, play to level 2, the boosters shop, the laser, the tap on the castle), the first castle
// played down greedily, the second castle brought in and played, a crystal pack bought in the
// crystal shop with the store's sheet confirmed — and then the analytics file read back for the
// events of all that, in the order they happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace whole_run_test {

namespace fs = std::filesystem;

const std::string kPack = "com.quillfernplay.tallowbeacon.crystals_150";
constexpr int kPackCrystals = 150;

std::string StateOf(const json& s) {
  return s.value("state", json()).is_string() ? s["state"].get<std::string>() : "";
}

// Steps until the current state is `name` with nothing pending.
json WaitForState(GameSession& game, const std::string& name, double seconds = 2.0) {
  return game.StepUntil([&](const json& s) { return StateOf(s) == name && s["pending"].is_null(); },
                        seconds, 1);
}

// The analytics events of the file, each {"name", "params"}; parameters as written.
std::vector<json> AnalyticsFile(const fs::path& dir) {
  std::vector<json> out;
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(json::parse(line));
  return out;
}

std::string Param(const json& e, const std::string& key) {
  const json p = e.value("params", json());
  return p.is_object() && p.contains(key) ? p[key].get<std::string>() : "";
}

// Index of the first event named `name` whose parameter `key` is `value` (any when key is
// empty), or -1.
int IndexOf(const std::vector<json>& events, const std::string& name, const std::string& key = "",
            const std::string& value = "") {
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i]["name"] == name && (key.empty() || Param(events[i], key) == value))
      return static_cast<int>(i);
  return -1;
}

// Plays the board greedily (taking new-rocket windows) until `done` holds; fails after
// `seconds` of game time.
template <class Done>
json PlayUntil(GameSession& game, Done done, double seconds) {
  json s = game.State();
  const double limit = s["time"].get<double>() + seconds;
  while (!done(s)) {
    if (s["time"].get<double>() > limit) {
      ADD_FAILURE() << "not reached within " << seconds << " s of play: " << s.dump();
      return s;
    }
    if (StateOf(s) == "ShowNewRocketState") {
      game.ClickOk("NewRocketUnlockedWindow/btnOk");
      game.Step(2);
    } else if (StateOf(s) != "GamePlayState" || !GreedyMove(game, s)) {
      game.Advance(1.0);
    }
    s = game.State();
  }
  return s;
}

TEST(WholeRun, FromAFirstLaunchThroughTheTutorialToTheSecondCastleAndACrystalPack) {
  TempDir dir("whole_run");
  AutomationProcess game(dir.path());
  ASSERT_TRUE(game.started());
  json s = WaitForFirstStep(game);
  ASSERT_EQ(StateOf(s), "TutorialStep01State");

  // ---- the tutorial's first part ----
  EXPECT_EQ(s["tutorial"]["finger"]["mode"], "push");
  EXPECT_EQ(s["tutorial"]["finger"]["target"], "btnBuyRocket");
  EXPECT_EQ(s["tutorial"]["locked"], json::array({"btnShop"}));
  EXPECT_FALSE(game.Click("btnShop")["clicked"].get<bool>()) << "only the buy button works";
  ASSERT_TRUE(TutorialMove(game, s));  // buy
  s = WaitForState(game, "TutorialStep02State");
  EXPECT_EQ(s["tutorial"]["finger"]["mode"], "drag");
  ASSERT_TRUE(TutorialMove(game, s));  // merge
  s = WaitForState(game, "ShowNewRocketState");
  EXPECT_EQ(s["level"], 1);
  EXPECT_FALSE(s["tutorial"]["active"].get<bool>());
  game.ClickOk("NewRocketUnlockedWindow/btnOk");
  s = WaitForState(game, "TutorialStep03State");
  EXPECT_EQ(s["tutorial"]["finger"]["target"], "pad:0");
  ASSERT_TRUE(TutorialMove(game, s));  // onto the first pad
  s = WaitForState(game, "GamePlayState");
  EXPECT_EQ(s["tutorialStep"], 3);
  EXPECT_EQ(s["tutorial"]["state"], nullptr);
  EXPECT_EQ(s["tutorial"]["locked"], json::array());
  EXPECT_EQ(s["pads"][0]["rocket"], 1);

  // ---- free play up to level 2, which brings the boosters part ----
  s = PlayUntil(
      game,
      [](const json& x) {
        return StateOf(x) == "TutorialTapToUpgradeShopState" || x["level"] >= 3;
      },
      15 * 60.0);
  ASSERT_EQ(StateOf(s), "TutorialTapToUpgradeShopState") << "level 2 without a laser";
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["boosters"]["Laser"], 0);
  EXPECT_EQ(s["tutorial"]["finger"]["target"], "btnUpgrade");
  ASSERT_TRUE(TutorialMove(game, s));  // the upgrade button opens the boosters shop
  s = WaitForState(game, "TutorialUpgradeLaser");
  EXPECT_EQ(s["windows"], json::array({"BoostersShopWindow"}));
  // The finger finds the laser row once the rows are built; the laser may need coins first.
  const double limit = s["time"].get<double>() + 10 * 60.0;
  while (StateOf(s) == "TutorialUpgradeLaser") {
    ASSERT_LT(s["time"].get<double>(), limit) << "the laser never became affordable";
    if (!TutorialMove(game, s)) game.Advance(1.0);
    s = game.State();
  }
  s = WaitForState(game, "TutorialTapToLaserShotState");
  EXPECT_EQ(s["boosters"]["Laser"], 1);
  EXPECT_EQ(s["tutorialStep"], 5);
  EXPECT_EQ(s["windows"], json::array());
  EXPECT_EQ(s["tutorial"]["finger"]["target"], "castle");
  EXPECT_EQ(s["tutorial"]["locked"], json::array({"btnBuyRocket", "btnShop", "btnUpgrade"}));
  const double hpBeforeLaser = s["castle"]["hp"].get<double>();
  ASSERT_TRUE(TutorialMove(game, s));  // the tap fires the laser
  s = WaitForState(game, "GamePlayState");
  EXPECT_EQ(s["tutorialStep"], 6);
  EXPECT_FALSE(s["tutorial"]["active"].get<bool>());
  EXPECT_EQ(s["tutorial"]["locked"], json::array());
  EXPECT_LT(s["castle"]["hp"].get<double>(), hpBeforeLaser) << "the laser hit the castle";
  const int crystalsAfterTutorial = s["crystals"].get<int>();

  // ---- the first castle falls; the second comes in ----
  s = PlayUntil(
      game, [](const json& x) { return StateOf(x) == "LevelCompleteState"; }, 30 * 60.0);
  ASSERT_EQ(StateOf(s), "LevelCompleteState");
  s = game.StepUntil([](const json& x) { return x["reward"].is_object(); }, 5.0);
  game.ClickOk("LevelCompleteWindow/btnClose");
  s = game.StepUntil(
      [](const json& x) {
        return x["castle"].is_object() && x["castle"]["index"] == 1 &&
               x["castle"]["changing"] == false && StateOf(x) == "GamePlayState";
      },
      60.0);
  EXPECT_EQ(s["crystals"].get<int>(), crystalsAfterTutorial + 5) << "the level's reward is paid";
  game.Advance(20.0);
  s = game.State();
  EXPECT_LT(s["castle"]["hp"].get<double>(), s["castle"]["maxHp"].get<double>())
      << "the pads hit the second castle";
  ASSERT_EQ(StateOf(s), "GamePlayState");
  ASSERT_EQ(s["castle"]["index"], 1);

  // ---- a crystal pack ----
  for (int i = 0; i < 300 && game.Ok({{"cmd", "store"}, {"action", "state"}})["initializing"]; ++i)
    game.Step(6);
  const int crystals = game.State()["crystals"].get<int>();
  game.ClickOk("btnCrystalsShop");
  s = WaitForState(game, "CrystalsShopState");
  std::string buy;
  for (std::size_t i = 0; i < s["crystalShop"].size(); ++i)
    if (s["crystalShop"][i]["id"] == kPack)
      buy = "CrystalsShopWindow/row:" + std::to_string(i) + "/btnBuy";
  ASSERT_FALSE(buy.empty()) << s["crystalShop"].dump();
  game.ClickOk(buy);
  game.Ok({{"cmd", "store"}, {"action", "complete"}, {"outcome", "Success"}});
  s = game.StepUntil([](const json& x) { return x["reward"].is_object(); }, 5.0);
  EXPECT_EQ(s["reward"]["window"], "InAppPurchaseResultWindow");
  EXPECT_EQ(s["crystals"].get<int>(), crystals + kPackCrystals);
  game.ClickOk("InAppPurchaseResultWindow/btnClose");
  s = WaitForState(game, "GamePlayState", 5.0);
  const int finalLevel = s["level"].get<int>();
  EXPECT_EQ(game.CloseAndWait(), 0) << "end of input quits the game";

  // ---- what the analytics service was told, in order ----
  const std::set<std::string> progress = {"new_rocket",     "booster_laser",
                                          "booster_rocket", "booster_earning_upgrade",
                                          "new_phase",      "level_achieved"};
  std::vector<json> events;
  for (const json& e : AnalyticsFile(dir.path()))
    if (progress.count(e["name"].get<std::string>())) events.push_back(e);
  ASSERT_FALSE(events.empty());

  // Every new best rocket once, level by level.
  std::vector<std::string> levels;
  for (const json& e : events)
    if (e["name"] == "new_rocket") levels.push_back(Param(e, "level"));
  std::vector<std::string> want;
  for (int l = 1; l <= finalLevel; ++l) want.push_back(std::to_string(l));
  EXPECT_EQ(levels, want);

  // The tutorial's order: level 1, level 2, then the laser bought from level 0; the first
  // castle's phases fall in order before the second castle is achieved, and once only.
  const int rocket1 = IndexOf(events, "new_rocket", "level", "1");
  const int rocket2 = IndexOf(events, "new_rocket", "level", "2");
  const int laser = IndexOf(events, "booster_laser", "level", "0");
  const int phase1 = IndexOf(events, "new_phase", "castle", "0");
  const int achieved = IndexOf(events, "level_achieved");
  ASSERT_GE(rocket1, 0);
  EXPECT_LT(rocket1, rocket2);
  EXPECT_LT(rocket2, laser);
  ASSERT_GE(phase1, 0);
  EXPECT_LT(phase1, achieved);
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const json& e) { return e["name"] == "level_achieved"; }),
            1);
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const json& e) { return e["name"] == "booster_laser"; }),
            1);
  std::vector<std::string> firstCastlePhases;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i]["name"] == "new_phase" && Param(events[i], "castle") == "0") {
      firstCastlePhases.push_back(Param(events[i], "phase"));
      EXPECT_LT(static_cast<int>(i), achieved) << "a phase of the first castle after it fell";
    }
  EXPECT_EQ(firstCastlePhases, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(std::all_of(events.begin() + achieved + 1, events.end(), [](const json& e) {
    return e["name"] != "new_phase" || Param(e, "castle") == "1";
  })) << "after the change-over only the second castle's phases";
}

}  // namespace
}  // namespace tbtest
