// Restarting the game through the automation interface ("app restart": quit as the game does,
// then a fresh scene on the same data directory) brings back everything the player had: coins,
// crystals, level, the board and the pads, the castle's phase and hit points, the boosters, the
// price steps and the advert boosts' time left. A castle beaten just before comes back as the
// next castle, its reward paid once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace restart_test {

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

std::vector<int> PadRockets(const json& s) {
  std::vector<int> out;
  for (const json& p : s["pads"]) out.push_back(p["rocket"].get<int>());
  return out;
}

// A player some way into the game: level 3, a mixed board with two rockets on pads, the second
// castle in its second phase, boosters bought and both advert boosts running.
json PlayedGame() {
  json r = SavedGameRecord();
  r["Coins"] = 50000.0;
  r["Crystals"] = 11;
  r["currLevel"] = 3;
  r["CellRocket"] = {3, 2, 2, 1, 0, -1, -1, -1, -1, -1, 1, -1, -1, -1, -1};
  r["LauncherCell"] = {0, 3, -1, -1, -1, -1, -1, -1, -1, -1};
  r["castleLevel"] = 1;
  r["castlePhase"] = 1;
  r["castleHP"] = 12345.5;
  r["cellsUnlocked"] = 11;
  r["launchersUnlocked"] = 8;
  r["dpsBoostTimer"] = 40.0;
  r["launchTimeBoostTimer"] = 25.0;
  r["boostersData"] = {{{"BoosterType", 0}, {"Level", 2}},
                       {{"BoosterType", 1}, {"Level", 3}},
                       {{"BoosterType", 2}, {"Level", 1}}};
  r["rocketData"] = {{{"ID", 0}, {"PriceLevel", 7}},
                     {{"ID", 1}, {"PriceLevel", 3}},
                     {{"ID", 2}, {"PriceLevel", 1}}};
  return r;
}

// What a restart must bring back exactly.
void ExpectSameGame(const json& a, const json& b) {
  for (const char* key : {"coins", "crystals", "level", "cellsUnlocked", "launchersUnlocked",
                          "cells", "cellPads", "boosters", "prices", "tutorialStep"})
    EXPECT_EQ(a[key], b[key]) << key;
  EXPECT_EQ(PadRockets(a), PadRockets(b));
  for (const char* key : {"index", "phase", "phaseHp", "hp", "maxHp", "destroyed"})
    EXPECT_EQ(a["castle"][key], b["castle"][key]) << "castle " << key;
  for (const char* boost : {"damageBoost", "launchBoost"}) {
    EXPECT_EQ(a[boost]["on"], b[boost]["on"]) << boost;
    // Only the few fixed steps of the new start lie between the two readings.
    EXPECT_NEAR(a[boost]["timer"].get<double>(), b[boost]["timer"].get<double>(), 0.25) << boost;
  }
}

TEST(Restart, ASavedGameLoadsAsItWasSaved) {
  TempDir dir("restart_load");
  WriteSavedGame(dir.path(), PlayedGame());
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  const std::uint64_t mark = game.LogMark();
  const json s = WaitForPlay(game);

  EXPECT_EQ(s["coins"], 50000.0);
  EXPECT_EQ(s["crystals"], 11);
  EXPECT_EQ(s["level"], 3);
  EXPECT_EQ(s["cellsUnlocked"], 11);
  EXPECT_EQ(s["launchersUnlocked"], 8);
  EXPECT_EQ(s["cells"], PlayedGame()["CellRocket"]);
  EXPECT_EQ(Ints(s["cellPads"]),
            (std::vector<int>{0, -1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(PadRockets(s), (std::vector<int>{3, 1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(s["castle"]["index"], 1);
  EXPECT_EQ(s["castle"]["phase"], 1);
  EXPECT_EQ(s["castle"]["phaseHp"], 12345.5);
  EXPECT_EQ(s["boosters"], (json{{"Laser", 2}, {"Rocket", 3}, {"Earning", 1}}));
  EXPECT_TRUE(s["damageBoost"]["on"].get<bool>());
  EXPECT_TRUE(s["launchBoost"]["on"].get<bool>());
  EXPECT_NEAR(s["damageBoost"]["timer"].get<double>(), 40.0, 0.25);
  EXPECT_NEAR(s["launchBoost"]["timer"].get<double>(), 25.0, 0.25);
  EXPECT_EQ(s["rocketForAdCooldown"], 0.0);
  // Saved price steps: level 1 has been bought three times, level 3 never.
  EXPECT_GT(s["prices"]["rockets"][1].get<double>(), 2000.0);
  EXPECT_TRUE(Has(game.LogSince(mark), "loaded; coins: 50000, currLevel: 3, deltaTime(sec): "));
}

TEST(Restart, EverythingThePlayerHadComesBack) {
  TempDir dir("restart");
  WriteSavedGame(dir.path(), PlayedGame());
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);

  // Play on: a purchase (saved), then hits that pay coins and wear the castle down (not saved
  // until the game quits), with rockets still in the air at the restart.
  game.ClickOk("btnBuyRocket");
  game.Advance(5.0);
  const json before = game.State();
  ASSERT_LT(before["castle"]["phaseHp"].get<double>(), 12345.5) << "the pads hit the castle";
  ASSERT_GT(before["rocketsInFlight"].get<int>() + before["coins"].get<double>(), 0.0);

  const std::uint64_t mark = game.LogMark();
  game.Restart();
  const json after = WaitForPlay(game);
  ExpectSameGame(before, after);
  EXPECT_EQ(after["rocketForAdCooldown"], 0.0) << "the free-rocket cooldown is not saved";

  // The evidence in the log: the quit saved what the player had, and the new start loaded it.
  const std::vector<std::string> log = game.LogSince(mark);
  EXPECT_FLOAT_EQ(LoggedNumber(log, "save coins: "), before["coins"].get<float>());
  EXPECT_TRUE(std::find(log.begin(), log.end(), "quit") != log.end());
  EXPECT_TRUE(Has(log, "loaded; coins: "));

  // And a second restart changes nothing more.
  game.Restart();
  ExpectSameGame(after, WaitForPlay(game));
}

// The last phase of castle 1 with little left, and two rockets on pads to bring it down.
json LastPhaseOfCastleOne() {
  json r = PlayedGame();
  r["castlePhase"] = 2;
  r["castleHP"] = 300.0;
  r["dpsBoostTimer"] = 0.0;
  r["launchTimeBoostTimer"] = 0.0;
  return r;
}

// A game that quits (and saves) with the level-complete window up comes back where pressing on
// would have taken it: at the next castle, fresh, with the window's reward counted once.
TEST(Restart, AGameQuitOnTheLevelCompleteWindowGoesOnAtTheNextCastle) {
  TempDir dir("restart_level_complete");
  WriteSavedGame(dir.path(), LastPhaseOfCastleOne());
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  json s = game.StepUntil(
      [](const json& x) {
        return x["state"] == "LevelCompleteState" &&
               x["windows"] == json::array({"LevelCompleteWindow"});
      },
      30.0, 1);
  ASSERT_TRUE(s["castle"]["destroyed"].get<bool>());
  EXPECT_EQ(s["crystals"], 11 + 5) << "the window pays as it opens";
  const json beaten = s;
  json saved = ReadSavedGame(dir.path());
  EXPECT_EQ(saved["castleLevel"], 2) << "the window's payment saved the way on";
  EXPECT_EQ(saved["needLevelRewarded"], false);

  game.Restart();
  s = WaitForPlay(game);
  EXPECT_EQ(s["castle"]["index"], 2);
  EXPECT_EQ(s["castle"]["phase"], 0);
  EXPECT_EQ(s["castle"]["hp"], s["castle"]["maxHp"]);
  EXPECT_FALSE(s["castle"]["destroyed"].get<bool>());
  EXPECT_EQ(s["crystals"], 16) << "paid once: by the window, not again by the load";
  EXPECT_EQ(s["coins"], beaten["coins"]);
  EXPECT_EQ(PadRockets(s), PadRockets(beaten));
  EXPECT_EQ(s["windows"], json::array());

  // The pads fire at the new castle, and a second restart pays nothing more.
  game.Advance(4.0);
  EXPECT_LT(game.State()["castle"]["hp"].get<double>(), s["castle"]["maxHp"].get<double>());
  game.Restart();
  s = WaitForPlay(game);
  EXPECT_EQ(s["castle"]["index"], 2);
  EXPECT_EQ(s["crystals"], 16);
}

// The fall of the last phase saves at once, before the window has paid: the next castle, fresh,
// and the reward owed. A game ended there (killed before the window's first frame) pays the
// reward at the next start, once, and goes on at the next castle.
TEST(Restart, AGameEndedBeforeTheLevelCompleteWindowPaysItsRewardOnTheNextStart) {
  TempDir dir("restart_before_window");
  json fallen = PlayedGame();
  fallen["castleLevel"] = 2;
  fallen["castlePhase"] = 0;
  fallen["castleHP"] = 0.0;
  fallen["needLevelRewarded"] = true;
  WriteSavedGame(dir.path(), fallen);

  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  json s = WaitForPlay(game);
  EXPECT_EQ(s["castle"]["index"], 2);
  EXPECT_EQ(s["castle"]["phase"], 0);
  EXPECT_EQ(s["castle"]["hp"], s["castle"]["maxHp"]);
  EXPECT_EQ(s["crystals"], 11 + 5);
  EXPECT_EQ(s["coins"], 50000.0);
  game.Restart();
  s = WaitForPlay(game);
  EXPECT_EQ(s["crystals"], 16) << "paid once";
  EXPECT_EQ(s["castle"]["index"], 2);
  EXPECT_EQ(ReadSavedGame(dir.path())["needLevelRewarded"], false);
}

TEST(Restart, ANewGameComesBackAfterItsFirstMerge) {
  NewGameDir dir("restart_new");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  game.ClickOk("btnBuyRocket");
  game.Drag("cell:0", "cell:1", 20);
  game.ClickOk("NewRocketUnlockedWindow/btnOk");
  game.Drag("cell:1", "pad:0", 20);
  game.Advance(4.0);
  const json before = game.State();
  game.Restart();
  const json after = WaitForPlay(game);
  ExpectSameGame(before, after);
  EXPECT_EQ(after["level"], 1);
  EXPECT_EQ(after["pads"][0]["rocket"], 1);
}

}  // namespace
}  // namespace tbtest
