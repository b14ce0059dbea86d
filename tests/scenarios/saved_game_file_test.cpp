// The saved game as a tool finds it: DIR/preferences.json is one JSON object, and under
// "MySettings" it holds the record as JSON text with its members in their fixed order and the
// figures the state snapshot shows. A record that cannot be read is kept aside and the game
// starts afresh; values a record holds that the scene cannot are skipped or clamped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/core_log_ids.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace saved_game_file_test {

namespace fs = std::filesystem;

const std::vector<std::string> kMembers = {
    "Coins",          "currLevel",          "rocketData",         "CellRocket",
    "LauncherCell",   "castleLevel",        "castlePhase",        "castleHP",
    "lastTimeSaved",  "cellsUnlocked",      "launchersUnlocked",  "launchTimeBoostTimer",
    "dpsBoostTimer",  "Crystals",           "boostersData",       "enableAds",
    "tutorialStep",   "lastTimeShowRateMe", "disableRateMe",      "needLevelRewarded",
    "isSoundEnabled", "isVibroEnabled",     "offlinePaidThrough", "paidTransactions"};

double UnixSeconds(const std::string& iso) {
  return UnixSecondsOfPacked(PackedMoment(iso));
}

TEST(SavedGameFile, HoldsTheRecordAsJsonTextAToolCanRead) {
  NewGameDir dir("saved_file");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  game.ClickOk("btnBuyRocket");
  game.Drag("cell:0", "pad:2", 20);
  game.Advance(3.0);
  game.ClickOk("btnBuyRocket");  // saves again, with the pad and the hits so far
  const json s = game.State();

  const json prefs = ReadPreferences(dir.path());
  ASSERT_TRUE(prefs.is_object()) << "preferences.json is one JSON object";
  ASSERT_TRUE(prefs["MySettings"].is_string()) << "the record is stored as text";
  const nlohmann::ordered_json record =
      nlohmann::ordered_json::parse(prefs["MySettings"].get<std::string>());
  std::vector<std::string> members;
  for (const auto& item : record.items()) members.push_back(item.key());
  EXPECT_EQ(members, kMembers);

  EXPECT_FLOAT_EQ(record["Coins"].get<float>(), s["coins"].get<float>());
  EXPECT_EQ(record["currLevel"], s["level"]);
  EXPECT_EQ(json(record["CellRocket"]), s["cells"]);
  // The pad refers to the cell whose rocket stands on it.
  std::vector<int> launcherCell(10, -1);
  const std::vector<int> cellPads = Ints(s["cellPads"]);
  for (std::size_t i = 0; i < cellPads.size(); ++i)
    if (cellPads[i] >= 0) launcherCell[static_cast<std::size_t>(cellPads[i])] = static_cast<int>(i);
  EXPECT_EQ(Ints(json(record["LauncherCell"])), launcherCell);
  EXPECT_EQ(launcherCell[2], 0);
  EXPECT_EQ(record["castleLevel"], s["castle"]["index"]);
  EXPECT_EQ(record["castlePhase"], s["castle"]["phase"]);
  EXPECT_FLOAT_EQ(record["castleHP"].get<float>(), s["castle"]["phaseHp"].get<float>());
  EXPECT_EQ(record["cellsUnlocked"], s["cellsUnlocked"]);
  EXPECT_EQ(record["launchersUnlocked"], s["launchersUnlocked"]);
  EXPECT_EQ(record["Crystals"], s["crystals"]);
  EXPECT_EQ(record["tutorialStep"], s["tutorialStep"]);
  ASSERT_EQ(record["rocketData"].size(), s["prices"]["rockets"].size());
  EXPECT_EQ(record["rocketData"][0], (nlohmann::ordered_json{{"ID", 0}, {"PriceLevel", 2}}));
  ASSERT_EQ(record["boostersData"].size(), 3u);
  EXPECT_EQ(record["boostersData"][0], (nlohmann::ordered_json{{"BoosterType", 0}, {"Level", 0}}));
  EXPECT_EQ(record["enableAds"], true);
  EXPECT_EQ(record["disableRateMe"], false);

  // The moment of saving: the packed local date of the wall clock when the last purchase saved.
  const std::int64_t saved = record["lastTimeSaved"].get<std::int64_t>();
  EXPECT_LT(saved, 0) << "bit 63 of the packed date is set";
  EXPECT_EQ(static_cast<std::uint64_t>(saved) >> 62, 2u) << "a local date";
  const double savedAt = UnixSecondsOfPacked(saved);
  EXPECT_NEAR(savedAt, UnixSeconds(s["wallClock"].get<std::string>()), 0.1);
  EXPECT_GT(savedAt, UnixSeconds(kStartTime) + 3.0);
  EXPECT_EQ(record["lastTimeShowRateMe"], record["lastTimeSaved"]);

  // The file was replaced whole: no temporary file is left beside it.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// The game starts as a first launch, says so, and keeps `broken` under a key of its own.
void StartsAfreshKeepingTheRecordAside(const TempDir& dir, const std::string& broken) {
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  const std::uint64_t mark = game.LogMark();
  json s = WaitForFirstStep(game);
  EXPECT_EQ(s["state"], "TutorialStep01State") << "a first launch, into the tutorial";
  EXPECT_EQ(s["coins"], 10000.0) << "a first launch";
  EXPECT_EQ(CellsWith(s, 0), std::vector<int>{0});
  EXPECT_EQ(game.CountLogged(mark, game::SaveLog::RecordUnreadable), 1)
      << "the log says what happened to the record";

  game.ClickOk("btnBuyRocket");  // the first save of the new game
  const json prefs = ReadPreferences(dir.path());
  ASSERT_TRUE(prefs.is_object());
  EXPECT_TRUE(ReadSavedGame(dir.path()).is_object()) << "the new game's record is readable";
  int keptAside = 0;
  for (const auto& [key, value] : prefs.items())
    if (key != "MySettings" && value == broken) ++keptAside;
  EXPECT_EQ(keptAside, 1) << "the old text is kept under a key of its own: "
                          << prefs.dump().substr(0, 300);
}

TEST(SavedGameFile, AnUnreadableRecordIsKeptAsideAndTheGameStartsAfresh) {
  const std::string records[] = {
      R"({"Coins": 123456, "currLevel": )",
      // Valid JSON, but nested past any record: reading or logging it by recursion would
      // overflow the stack at every start.
      R"({"Coins": 123456, "currLevel": 3, "boostersData": [)" + Nested(80000) + "]}",
      R"({"Coins": 123456, "CellRocket": [0, )" + Nested(200) + "]}",
  };
  for (const std::string& broken : records) {
    SCOPED_TRACE(broken.substr(0, 50));
    TempDir dir("saved_unreadable");
    std::ofstream(dir.path() / "preferences.json") << json{{"MySettings", broken}}.dump();
    StartsAfreshKeepingTheRecordAside(dir, broken);
  }
}

TEST(SavedGameFile, APreferenceFileOverTheLimitsIsKeptAsideAndTheGameStartsAfresh) {
  const std::string files[] = {
      R"({"MySettings": "{\"Coins\": 5}", "extra": )" + Nested(80000) + "}",
      R"({"MySettings": "{\"Coins\": 5}", "pad": ")" + std::string(5 << 20, ' ') + "\"}",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text.substr(0, 50));
    TempDir dir("saved_over_limits");
    std::ofstream(dir.path() / "preferences.json") << text;
    InProcessGame game(dir.path());
    ASSERT_TRUE(game.started());
    const std::uint64_t mark = game.LogMark();
    const json s = WaitForFirstStep(game);
    EXPECT_EQ(s["coins"], 10000.0) << "a first launch";
    const std::vector<std::string> log = game.LogSince(mark);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
      return l.find("preferences.json.corrupt-") != std::string::npos;
    })) << "the log says where the file went";
    game.ClickOk("btnBuyRocket");
    EXPECT_TRUE(ReadSavedGame(dir.path()).is_object()) << "the new game's record is readable";
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().find("preferences.json.corrupt-") != 0) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream whole;
      whole << in.rdbuf();
      keptAside += whole.str() == text ? 1 : 0;
    }
    EXPECT_EQ(keptAside, 1) << "the file is kept aside byte for byte";
  }
}

TEST(SavedGameFile, ValuesTheSceneCannotHoldAreSkippedOrClamped) {
  TempDir dir("saved_damaged");
  json r = SavedGameRecord();
  r["Coins"] = -500.0;
  r["currLevel"] = 2;
  // Cell 1 names a rocket beyond the catalog; cell 2 is fine.
  r["CellRocket"] = {1, 99, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Pad 0 points at the bad cell, pad 1 at cell 0, pad 2 at cell 0 again, pad 3 at an empty
  // cell and pad 4 beyond the board.
  r["LauncherCell"] = {1, 0, 0, 5, 40, -1, -1, -1, -1, -1};
  r["cellsUnlocked"] = 99;
  r["dpsBoostTimer"] = -3.0;
  r["castlePhase"] = 17;
  WriteSavedGame(dir.path(), r);

  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  const std::uint64_t mark = game.LogMark();
  const json s = WaitForPlay(game);
  EXPECT_EQ(s["coins"], 0.0);
  EXPECT_EQ(Ints(s["cells"]),
            (std::vector<int>{1, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(Ints(s["cellPads"]),
            (std::vector<int>{1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(s["pads"][1]["rocket"], 1);
  for (int j : {0, 2, 3, 4}) EXPECT_EQ(s["pads"][j]["rocket"], -1) << "pad " << j;
  EXPECT_EQ(s["cellsUnlocked"], 15);
  EXPECT_FALSE(s["damageBoost"]["on"].get<bool>());
  ASSERT_TRUE(s["castle"].is_object());
  EXPECT_GE(s["castle"]["phase"].get<int>(), 0);
  EXPECT_LT(s["castle"]["phase"].get<int>(), 3) << "the first castle has three phases";
  EXPECT_FALSE(s["castle"]["destroyed"].get<bool>());
  int warnings = 0;
  for (const std::string& line : game.LogSince(mark))
    if (line.rfind("SAVE GAME: ", 0) == 0) ++warnings;
  EXPECT_GT(warnings, 0) << "the values that were not used are named in the log";
}

// Levels so high that their prices would not be numbers any more are read as the last level
// with a finite price: the buy button, the rocket shop and the boosters shop show amounts, never
// "Infinity", and the snapshot's prices are numbers, not null.
TEST(SavedGameFile, LevelsWhosePricesWouldBeInfiniteAreReadAsTheLastFiniteOnes) {
  TempDir dir("saved_price_levels");
  json r = SavedGameRecord();
  r["CellRocket"][0] = 0;
  r["rocketData"] =
      json::array({{{"ID", 0}, {"PriceLevel", 2000}}, {{"ID", 1}, {"PriceLevel", 600}}});
  r["boostersData"] = json::array({{{"BoosterType", 0}, {"Level", 1000000}},
                                   {{"BoosterType", 1}, {"Level", 5000}},
                                   {{"BoosterType", 2}, {"Level", 0}}});
  WriteSavedGame(dir.path(), r);

  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  json s = WaitForPlay(game);
  ASSERT_TRUE(s["prices"]["default"].is_number()) << s["prices"].dump();
  for (const json& p : s["prices"]["rockets"]) EXPECT_TRUE(p.is_number()) << s["prices"].dump();
  EXPECT_EQ(s["hud"]["price"].get<std::string>().find("Infinity"), std::string::npos);

  game.ClickOk("btnShop");
  s = game.State();
  ASSERT_FALSE(s["shop"].empty());
  for (const json& row : s["shop"]) {
    if (row["price"].is_string()) {
      EXPECT_EQ(row["price"].get<std::string>().find("Infinity"), std::string::npos) << row;
    }
  }
  game.Key("back");
  WaitForPlay(game);

  game.ClickOk("btnUpgrade");
  s = game.State();
  ASSERT_EQ(s["boostersShop"].size(), 3u);
  for (const json& row : s["boostersShop"])
    for (const char* field : {"price", "current", "next"})
      EXPECT_EQ(row[field].get<std::string>().find("Infinity"), std::string::npos) << row;
  // The laser cannot be bought past its last finite price, whatever the coins.
  const int laser = s["boosters"]["Laser"].get<int>();
  EXPECT_GT(laser, 50);
  EXPECT_LT(laser, 1000000);
  const double coins = s["coins"].get<double>();
  game.ClickOk("BoostersShopWindow/row:0/btnBuy");
  s = game.State();
  EXPECT_EQ(s["boosters"]["Laser"], laser);
  EXPECT_EQ(s["coins"].get<double>(), coins) << "nothing charged";
}

}  // namespace
}  // namespace tbtest
