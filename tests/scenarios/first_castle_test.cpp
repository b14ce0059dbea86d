// A first game played through the automation interface from a first launch until the first
// castle falls: the tutorial's first part (buy a rocket, merge the two, see the new-rocket window,
// put the merged rocket on a pad), the hits paying, then the board played greedily — and the
// tutorial's boosters part followed where it comes — until every phase has fallen and the level
// is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace first_castle_test {

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

int CountOf(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

TEST(FirstCastle, BuyMergeAssignAndPlayUntilTheCastleFalls) {
  TempDir dir("first_castle");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  const std::uint64_t start = game.LogMark();
  json s = WaitForFirstStep(game);

  // A first launch: the tutorial's first step, the starting purse and one level-0 rocket in the
  // first cell.
  EXPECT_EQ(s["tutorial"]["step"], 0);
  EXPECT_EQ(s["tutorial"]["finger"]["target"], "btnBuyRocket");
  ASSERT_EQ(s["coins"], 10000.0);
  EXPECT_EQ(s["crystals"], 6);
  EXPECT_EQ(s["level"], 0);
  EXPECT_EQ(s["cellsUnlocked"], 10);
  EXPECT_EQ(s["launchersUnlocked"], 6);
  EXPECT_EQ(CellsWith(s, 0), std::vector<int>{0});
  EXPECT_EQ(s["castle"]["index"], 0);
  EXPECT_EQ(s["castle"]["phase"], 0);
  EXPECT_EQ(s["castle"]["hp"], s["castle"]["maxHp"]);
  EXPECT_TRUE(Has(game.LogSince(start), "CASTLE MANAGER: Init Level Loaded 0"));

  // Buy: the price leaves the purse, the rocket lands in the next free cell, the game saves.
  const double price = s["prices"]["default"].get<double>();
  std::uint64_t mark = game.LogMark();
  game.ClickOk("btnBuyRocket");
  s = game.StepUntil([](const json& x) { return x["state"] == "TutorialStep02State"; }, 1.0, 1);
  EXPECT_DOUBLE_EQ(s["coins"].get<double>(), 10000.0 - price);
  EXPECT_EQ(CellsWith(s, 0), (std::vector<int>{0, 1}));
  EXPECT_GT(s["prices"]["default"].get<double>(), price) << "every purchase raises the price";
  std::vector<std::string> log = game.LogSince(mark);
  EXPECT_TRUE(Has(log, "new rocket: 0, DPS: 0"));
  EXPECT_FLOAT_EQ(LoggedNumber(log, "save coins: "), s["coins"].get<float>());

  // Merge: the finger drags from the first rocket to the second while buying is locked; the two
  // level-0 rockets become one of level 1, a new best, and the window says so.
  EXPECT_EQ(s["tutorial"]["finger"]["mode"], "drag");
  EXPECT_EQ(s["tutorial"]["finger"]["from"], "cell:0");
  EXPECT_EQ(s["tutorial"]["finger"]["target"], "cell:1");
  EXPECT_EQ(s["tutorial"]["locked"], json::array({"btnBuyRocket", "btnShop"}));
  const json dragged = game.Drag("cell:0", "cell:1", 20);
  EXPECT_EQ(dragged["hit"], "CellPlace0/Cell") << "the finger takes the rocket it points at";
  game.Step(1);
  s = game.State();
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(Ints(s["cells"])[0], -1);
  EXPECT_EQ(Ints(s["cells"])[1], 1);
  EXPECT_EQ(s["state"], "ShowNewRocketState");
  EXPECT_EQ(s["windows"], json::array({"NewRocketUnlockedWindow"}));
  EXPECT_EQ(ReadSavedGame(dir.path())["CellRocket"], s["cells"]) << "a merge saves the board";

  game.ClickOk("NewRocketUnlockedWindow/btnOk");
  s = game.StepUntil([](const json& x) { return x["state"] == "TutorialStep03State"; }, 1.0, 1);
  EXPECT_EQ(s["windows"], json::array());
  EXPECT_EQ(s["tutorial"]["finger"]["from"], "cell:1");
  EXPECT_EQ(s["tutorial"]["finger"]["target"], "pad:0");

  // Assign: the merged rocket goes onto pad 0 and stays, capped, in its cell; play begins.
  mark = game.LogMark();
  game.Drag("cell:1", "pad:0", 20);
  s = game.StepUntil([](const json& x) { return x["state"] == "GamePlayState"; }, 1.0, 1);
  EXPECT_EQ(s["tutorialStep"], 3);
  EXPECT_EQ(Ints(s["cellPads"])[1], 0);
  EXPECT_EQ(s["pads"][0]["rocket"], 1);
  EXPECT_EQ(Ints(s["cells"])[1], 1);
  EXPECT_GT(s["baseDps"].get<double>(), 0.0);
  EXPECT_TRUE(Has(game.LogSince(mark), "Put to Launcher!"));

  // Hits: every point of damage pays one coin, and the castle's bar shows the loss.
  const json before = s;
  game.Advance(10.0);
  s = game.State();
  const double lost = before["castle"]["hp"].get<double>() - s["castle"]["hp"].get<double>();
  const double earned = s["coins"].get<double>() - before["coins"].get<double>();
  EXPECT_GT(lost, 0.0);
  EXPECT_NEAR(earned, lost, 0.01);
  EXPECT_NE(s["hud"]["hp"], before["hud"]["hp"]);
  EXPECT_NE(s["hud"]["coins"], before["hud"]["coins"]);

  // Play on until the castle falls, watching the phases go one after another.
  std::vector<int> phases{s["castle"]["phase"].get<int>()};
  const std::uint64_t sounds = 0;
  mark = game.LogMark();
  const double limit = s["time"].get<double>() + 20 * 60.0;
  while (!s["castle"]["destroyed"].get<bool>()) {
    ASSERT_LT(s["time"].get<double>(), limit) << "the first castle should fall within minutes";
    if (s["state"] == "ShowNewRocketState") {
      game.ClickOk("NewRocketUnlockedWindow/btnOk");
    } else if (!s["tutorial"]["state"].is_null()) {
      // Level 2 brings the boosters part of the tutorial: the laser may need coins first.
      if (!TutorialMove(game, s)) game.Advance(1.0);
    } else {
      ASSERT_EQ(s["state"], "GamePlayState") << s.dump();
      if (!GreedyMove(game, s)) game.Advance(1.0);
    }
    s = game.State();
    const int phase = s["castle"]["phase"].get<int>();
    if (phase != phases.back()) phases.push_back(phase);
  }
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 2})) << "phases fall in order, none skipped";
  RecordProperty("gameSecondsToFall", std::to_string(s["time"].get<double>()));
  RecordProperty("levelReached", std::to_string(s["level"].get<int>()));

  // Level complete: the castle is down, the pads' rockets are cleared from the sky and the
  // level-complete state is current (its window arrives with a later version).
  s = game.StepUntil([](const json& x) { return x["state"] == "LevelCompleteState"; }, 2.0, 1);
  EXPECT_TRUE(s["castle"]["destroyed"].get<bool>());
  EXPECT_EQ(s["castle"]["hp"], 0.0);
  EXPECT_EQ(s["rocketsInFlight"], 0);
  log = game.LogSince(mark);
  EXPECT_EQ(CountOf(log, "showWinDialog"), 1);
  const std::vector<std::string> clips = game.SoundsSince(sounds);
  EXPECT_GE(std::count(clips.begin(), clips.end(), "BigExplosion"), 3) << "one per fallen phase";

  // Going to the background here must not leave the fallen castle without a way on: the level
  // stays complete through a pause and a return, with no offline offer in between.
  const json fallen = s;
  game.App("pause");
  game.Ok(json{{"cmd", "clock"}, {"advance", 3600}});
  game.App("resume");
  game.Step(3);
  s = game.State();
  EXPECT_EQ(s["state"], "LevelCompleteState");
  EXPECT_EQ(s["pending"], nullptr);
  EXPECT_TRUE(s["castle"]["destroyed"].get<bool>());

  // The pads keep their rockets but do not fire at a fallen castle.
  game.Advance(1.0);
  s = game.State();
  auto padRockets = [](const json& x) {
    std::vector<int> out;
    for (const json& p : x["pads"]) out.push_back(p["rocket"].get<int>());
    return out;
  };
  EXPECT_EQ(padRockets(s), padRockets(fallen));
  EXPECT_GE(std::count_if(s["pads"].begin(), s["pads"].end(),
                          [](const json& p) { return p["rocket"].get<int>() >= 0; }),
            1);
  EXPECT_EQ(s["coins"], fallen["coins"]);
  EXPECT_EQ(s["rocketsInFlight"], 0);
  EXPECT_EQ(s["castle"]["hp"], 0.0);
}

}  // namespace
}  // namespace tbtest
