// The state snapshot's window fields read against the game as a player sees it: each field of
// `boostersShop`, `adBoosts`, `crystalShop`, `reward` and `settings` is checked against the
// widget it reports (through "find") or against what the game has just been asked to do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace snapshot_windows_test {

// Each test starts a game in its own directory, drives it with clicks, adverts and stepped frames,
// and compares the JSON from State() with a second source: widget text fetched by TextAt, a clock
// text rebuilt by Clock, the price list read by StorePrices, or the saved record. A snapshot
// describes one moment, so the tests read State() again after an action and keep copies of values
// they need from before it. WaitForPlay, or WaitForPlayAndStore where prices or purchases matter,
// has to come before the first button click.
std::string TextAt(GameSession& game, const std::string& path) {
  const json a = game.Ok({{"cmd", "find"}, {"name", path}});
  // EXPECT rather than ASSERT: a fatal assertion needs a void function, and this one returns a
  // string. A missing widget marks the test as failed and still reaches the return.
  EXPECT_TRUE(a["found"]) << path;
  return a.value("text", std::string("<no text>"));
}

// "MM:SS" of a time left, rounded to the second as the buttons show it.
std::string Clock(double seconds) {
  // A negative time counts as zero, and halves round up: 29.5 gives 30 and "00:30", 59.6 gives 60
  // and "01:00". Minutes are not carried into hours, so 3600 seconds would read "60:00".
  const long long whole = std::llround(std::max(0.0, seconds));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
  return buf;
}

// `alert` is the value expected on all the rows, and it also tells the test whether a purchase can
// be tried. `name` becomes the suffix of the test's name, so it must be unique and free of spaces.
struct CoinsCase {
  const char* name;
  double coins;
  bool alert;
};

class BoostersShopSnapshot : public ::testing::TestWithParam<CoinsCase> {};

// Runs once with an empty purse and once with a full one. Row i of the snapshot is compared with
// row i of the window, so the order of the rows is checked along with their texts.
TEST_P(BoostersShopSnapshot, RowsAreTheirWidgetsAndTheAlertFollowsTheCoins) {
  const CoinsCase& c = GetParam();
  TempDir dir("snapshot_boosters");
  json record = SavedGameRecord();
  // The coins go into the record before the game is built on the directory, so the run starts with
  // them.
  record["Coins"] = c.coins;
  WriteSavedGame(dir.path(), record);
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  EXPECT_TRUE(game.State()["boostersShop"].empty()) << "no rows while the shop is closed";

  game.ClickOk("btnUpgrade");
  json s = game.State();
  ASSERT_EQ(s["state"], "BoostersShopState");
  // A copy, not a reference: `s` is assigned anew after the purchase below, and the old rows are
  // still needed then to compare with the new ones.
  const json rows = s["boostersShop"];
  ASSERT_EQ(rows.size(), 3u) << rows.dump();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string row = "BoostersShopWindow/row:" + std::to_string(i) + "/";
    const json& r = rows[i];
    // The stored level counts from 0 and the label from 1: level 0 reads "Level 1", and after one
    // purchase level 1 reads "Level 2".
    EXPECT_EQ(s["boosters"][r["type"].get<std::string>()], 0) << "a new game's boosters";
    EXPECT_EQ(r["level"], "Level 1");
    EXPECT_EQ(r["level"], TextAt(game, row + "m_level"));
    EXPECT_EQ(r["price"], TextAt(game, row + "m_price"));
    EXPECT_EQ(r["current"], TextAt(game, row + "m_mulCurr"));
    EXPECT_EQ(r["next"], TextAt(game, row + "m_mulNext"));
    // Without this, a snapshot that filled both fields from one value could go unnoticed wherever
    // the widgets did the same.
    EXPECT_NE(r["current"], r["next"]);
    EXPECT_EQ(r["alert"], c.alert) << r.dump();
  }

  // The alert marks a row the coins cannot pay for, so only the rich case can go on to buy.
  if (!c.alert) {
    // A purchase moves the row on: one level up, today's next value is the current one.
    const std::string type = rows[1]["type"];
    game.ClickOk("BoostersShopWindow/row:1/btnBuy");
    s = game.State();
    EXPECT_EQ(s["boosters"][type], 1);
    EXPECT_EQ(s["boostersShop"][1]["level"], "Level 2");
    EXPECT_EQ(s["boostersShop"][1]["current"], rows[1]["next"]);
    EXPECT_EQ(s["boostersShop"][1]["level"], TextAt(game, "BoostersShopWindow/row:1/m_level"));
  }
}

INSTANTIATE_TEST_SUITE_P(Coins, BoostersShopSnapshot,
                         ::testing::Values(CoinsCase{"Broke", 0.0, true},
                                           CoinsCase{"Rich", 1e12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the damage boost through no advert, advert ready, just started and half spent, then
// watches the idle launch-time button slide.
TEST(SnapshotWindows, AdBoostButtonsShowAdvertsTheRunningBoostAndTheSlide) {
  NewGameDir dir("snapshot_adboosts");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  // Sent before play is reached, so that no advert is loaded when the dimmed buttons are checked.
  game.Ads({{"action", "fail"}, {"unit", "rewarded"}});
  WaitForPlay(game);
  json s = game.State();
  for (const char* b : {"damage", "launchTime"}) {
    SCOPED_TRACE(b);
    const json& button = s["adBoosts"][b];
    EXPECT_TRUE(button["time"].is_null()) << "no boost runs";
    EXPECT_TRUE(button["fill"].is_null());
    EXPECT_EQ(button["alpha"], 0.5) << "no advert loaded";
  }
  EXPECT_EQ(s["adBoosts"]["damage"]["out"], false);

  game.Ads({{"action", "ready"}, {"unit", "rewarded"}});
  // Waits for one button and then requires the other to be bright in the same snapshot, since both
  // depend on the rewarded advert.
  s = game.StepUntil([](const json& x) { return x["adBoosts"]["damage"]["alpha"] == 1.0; }, 10.0);
  EXPECT_EQ(s["adBoosts"]["launchTime"]["alpha"], 1.0);
  game.ClickOk("btnDamageBoost");
  game.Ads({{"action", "end"}, {"outcome", "watchedToEnd"}});
  s = game.StepUntil([](const json& x) { return x["damageBoost"]["on"] == true; }, 2.0);
  // The button's time text is required one frame after the boost is on, not on the very frame it
  // starts.
  game.Step(1);
  s = game.State();
  const json damage = s["adBoosts"]["damage"];
  ASSERT_TRUE(damage["time"].is_string()) << damage.dump();
  // Text and timer come from the same snapshot, so no frame can pass between them and shift the
  // second.
  EXPECT_EQ(damage["time"], Clock(s["damageBoost"]["timer"].get<double>()));
  EXPECT_LT(damage["fill"].get<double>(), 0.05) << "the dial starts empty";
  EXPECT_EQ(damage["alpha"], 1.0);

  game.Advance(30.0);
  s = game.State();
  const double left = s["damageBoost"]["timer"].get<double>();
  EXPECT_EQ(s["adBoosts"]["damage"]["time"], Clock(left));
  // The dial shows the part of the 60 seconds already spent: with 30 left it is 1 - 30/60 = 0.5.
  // This check ties the dial to the timer; the next one, with 3 seconds of slack, makes sure the
  // timer itself has run down.
  EXPECT_NEAR(s["adBoosts"]["damage"]["fill"].get<double>(), 1.0 - left / 60.0, 1e-3);
  EXPECT_NEAR(s["adBoosts"]["damage"]["fill"].get<double>(), 0.5, 0.05);
  EXPECT_EQ(s["adBoosts"]["damage"]["out"], false) << "the damage button never slides";

  // The idle launch-time button slides out (and cannot be pressed) and comes back in.
  s = game.StepUntil([](const json& x) { return x["adBoosts"]["launchTime"]["out"] == true; },
                     30.0);
  EXPECT_EQ(s["adBoosts"]["launchTime"]["interactable"], false);
  s = game.StepUntil([](const json& x) { return x["adBoosts"]["launchTime"]["out"] == false; },
                     30.0);
  EXPECT_EQ(s["adBoosts"]["launchTime"]["interactable"], true);
}

// The price texts the store sells its products at, from the same resource the store reads.
std::map<std::string, std::string> StorePrices() {
  std::ifstream in(TB_SOURCE_DIR "/data/inapp_products.json");
  const json doc = json::parse(in);
  std::map<std::string, std::string> out;
  // Keyed by the full product id, the same form the snapshot's rows use.
  for (const json& p : doc["storeCatalog"]) out[p["id"]] = p["price"];
  return out;
}

TEST(SnapshotWindows, CrystalShopRowsComeInTheShownOrderWithPricesAndBadges) {
  NewGameDir dir("snapshot_crystals");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlayAndStore(game);
  EXPECT_TRUE(game.State()["crystalShop"].empty()) << "before the first opening";
  game.ClickOk("btnCrystalsShop");
  game.Step(2);
  const json rows = game.State()["crystalShop"];

  const std::string p = "com.quillfernplay.tallowbeacon.";
  struct Row {
    std::string id;
    // A braced list of plain strings becomes a JSON array, because its elements are not key-value
    // pairs. The empty case needs json::array(), since {} would give null.
    json badges;
  };
  // Newest product first; a pack with a discount text shows it, packs above 150 are "hot".
  const Row expected[] = {
      {p + "no_ads", json::array()},
      {p + "crystals_3000", {"discount", "hot"}},
      {p + "crystals_1200", {"discount", "hot"}},
      {p + "crystals_500", {"discount", "hot"}},
      {p + "crystals_150", json::array()},
  };
  // The lookup below uses at(), which throws for an id missing from the catalogue instead of
  // comparing with an empty price.
  const auto prices = StorePrices();
  ASSERT_EQ(rows.size(), std::size(expected)) << rows.dump();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]["id"], expected[i].id);
    EXPECT_EQ(rows[i]["badges"], expected[i].badges);
    EXPECT_EQ(rows[i]["price"], prices.at(expected[i].id));
  }

  // Once adverts are bought off, the next opening no longer offers that product.
  game.Send({{"cmd", "store"}, {"action", "deliver"}, {"product", "no_ads"}});
  game.Step(2);
  game.ClickOk("CrystalsShopWindow/btnClose");
  WaitForPlay(game);
  game.ClickOk("btnCrystalsShop");
  const json after = game.State()["crystalShop"];
  // Five rows become four and crystals_3000 moves to the front, so it is the first row, no_ads,
  // that has gone.
  ASSERT_EQ(after.size(), std::size(expected) - 1) << after.dump();
  EXPECT_EQ(after[0]["id"], p + "crystals_3000");
}

TEST(SnapshotWindows, RewardWindowReportsItsTextsFlightsAndAnimator) {
  NewGameDir dir("snapshot_reward");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlayAndStore(game);
  EXPECT_TRUE(game.State()["reward"].is_null());
  game.ClickOk("btnCrystalsShop");
  const json rows = game.State()["crystalShop"];
  std::string button;
  // The row is found by id, so this test does not depend on the shop's order. The path stays empty
  // if the pack is not offered, which the assertion below catches.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i]["id"] == "com.quillfernplay.tallowbeacon.crystals_150")
      button = "CrystalsShopWindow/row:" + std::to_string(i) + "/btnBuy";
  ASSERT_FALSE(button.empty());
  game.ClickOk(button);
  game.Ok({{"cmd", "store"}, {"action", "complete"}, {"outcome", "Success"}});
  json s = game.StepUntil([](const json& x) { return x["reward"].is_object(); }, 2.0, 1);
  json r = s["reward"];
  EXPECT_EQ(r["window"], "InAppPurchaseResultWindow");
  EXPECT_EQ(r["title"], TextAt(game, "InAppPurchaseResultWindow/title"));
  EXPECT_EQ(r["label"], "You got 150 crystals!");
  EXPECT_EQ(r["label"], TextAt(game, "InAppPurchaseResultWindow/crystalsLabel"));
  EXPECT_EQ(r["open"], true);

  // The 150 crystals won are shown by 20 flying ones, so the number in flight is not the amount.
  s = game.StepUntil([](const json& x) { return x["reward"]["inFlight"] == 20; }, 1.0, 1);
  EXPECT_EQ(s["reward"]["open"], true);
  // A bound rather than an exact count, as more than one crystal may land between two readings.
  s = game.StepUntil([](const json& x) { return x["reward"]["inFlight"] <= 5; }, 10.0, 1);
  EXPECT_EQ(s["reward"]["open"], false) << "the animator closes with five crystals to go";
  game.StepUntil([](const json& x) { return x["reward"].is_null(); }, 10.0);
}

TEST(SnapshotWindows, SettingsReportTheTogglesAndTheirIcons) {
  NewGameDir dir("snapshot_settings");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  game.ClickOk("btnSettings");
  json s = game.State()["settings"];
  // The parentheses around the expected object keep its commas from splitting the macro's
  // arguments.
  EXPECT_EQ(
      s,
      (json{{"sound", true}, {"vibration", true}, {"soundIcon", true}, {"vibrationIcon", true}}));

  struct Press {
    const char* button;
    json expected;
  };
  // The presses build on one another: from both on, sound goes off, vibration goes off, then sound
  // comes back. Each expected value is the state after all presses so far, with each icon
  // following its toggle.
  const Press presses[] = {
      {"SettingsWindow/panelSounds/button",
       {{"sound", false}, {"vibration", true}, {"soundIcon", false}, {"vibrationIcon", true}}},
      {"SettingsWindow/panelVibro/button",
       {{"sound", false}, {"vibration", false}, {"soundIcon", false}, {"vibrationIcon", false}}},
      {"SettingsWindow/panelSounds/button",
       {{"sound", true}, {"vibration", false}, {"soundIcon", true}, {"vibrationIcon", false}}},
  };
  for (const Press& p : presses) {
    game.ClickOk(p.button);
    EXPECT_EQ(game.State()["settings"], p.expected) << p.button;
  }
  // Sound was flipped twice and vibration once, so the record must hold the final states, not
  // those after the first press.
  const json saved = ReadSavedGame(dir.path());
  EXPECT_EQ(saved["isSoundEnabled"], true);
  EXPECT_EQ(saved["isVibroEnabled"], false);
}

}  // namespace
}  // namespace tbtest
