// Screen requests that meet: each case below is a moment of ordinary play at which two screen
// requests come together (or a window is closed by the flow instead of by the player), and each
// once locked the game for good. The game is played through the automation interface, with the
// castle's last hit and the finger's half-finished drag placed at the exact frame by hand.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/automation_targets.h"
#include "app/game_app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/cell.h"
#include "game/core/game_controller.h"
#include "game/ui/crystals_shop_window.h"
#include "game/ui/ui_controller.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace screen_flow_test {

// A game whose castle stands in its last phase with one hit point left and whose pad 0 fires a
// level-0 rocket.
json LastPhaseRecord() {
  json record = SavedGameRecord();
  record["CellRocket"][0] = 0;
  record["LauncherCell"][0] = 0;
  record["castlePhase"] = 2;
  record["castleHP"] = 1.0;
  return record;
}

// The last hit lands now (as a rocket in flight would).
void LastHit() {
  game::CastleManager* castles = game::GameController::Instance()->GetCastleManager();
  ASSERT_NE(castles->GetCastle(), nullptr);
  castles->GetCastle()->Hit(1.0e6f);
}

bool Shown(const json& s, const std::string& window) {
  for (const json& w : s["windows"])
    if (w == window) return true;
  return false;
}

// Plays on from a fallen castle as a player would — answering every window that asks (the
// new-rocket window's OK, the offline window's collect, the level-complete window's close) and
// doing what the tutorial's finger shows — until the next castle stands and play is current;
// then the pads must pay again within a few seconds.
json PlayOnToTheNextCastle(InProcessGame& game, int nextIndex) {
  json s = game.State();
  const double start = s["time"].get<double>();
  while (!(s["state"] == "GamePlayState" && s["pending"].is_null() && s["castle"].is_object() &&
           s["castle"]["index"] == nextIndex && !s["castle"]["changing"].get<bool>() &&
           !s["castle"]["destroyed"].get<bool>())) {
    if (s["time"].get<double>() - start > 40.0) {
      ADD_FAILURE() << "no next castle within 40 s of game time; last state: " << s.dump();
      return s;
    }
    if (Shown(s, "NewRocketUnlockedWindow")) {
      game.Click("NewRocketUnlockedWindow/btnOk");
    } else if (Shown(s, "OfflineEarningsWindow")) {
      game.Click("OfflineEarningsWindow/btnCollect");
    } else if (Shown(s, "LevelCompleteWindow")) {
      game.Click("LevelCompleteWindow/btnClose");
    } else if (!TutorialMove(game, s)) {
      game.Step(6);
    }
    s = game.State();
  }
  const double coins = s["coins"].get<double>();
  s = game.StepUntil([coins](const json& x) { return x["coins"].get<double>() > coins; }, 5.0);
  return s;
}

TEST(ScreenFlow, AMergeFinishedJustAfterTheLastHitStillLeadsToTheNextCastle) {
  TempDir dir("flow_merge_after_fall");
  json record = LastPhaseRecord();
  record["currLevel"] = 3;
  record["CellRocket"][1] = 3;
  record["CellRocket"][2] = 3;
  WriteSavedGame(dir.path(), record);
  InProcessGame game(dir.path());
  WaitForPlay(game);

  // The finger takes one level-3 rocket towards the other; the last hit lands mid-drag.
  eng::Engine& engine = game.game().engine();
  std::string error;
  auto screen = [&](const std::string& sel, app::Aim aim) {
    const glm::vec3 world = *app::ResolveScenePoint(engine, sel, aim, error);
    return glm::vec2(eng::Camera::main(engine)->WorldToScreenPoint(world));
  };
  const glm::vec2 from = screen("cell:1", app::Aim::Press);
  eng::Input& input = engine.Sys<eng::Input>();
  input.PushPointerDown(0, from);
  game.Step(1);
  // Let go where the carried rocket is drawn over the other one, as the board measures it.
  auto* carried = input.PressTarget() ? input.PressTarget()->GetComponent<game::Cell>() : nullptr;
  ASSERT_NE(carried, nullptr) << "the press took no rocket";
  const std::optional<glm::vec2> over =
      carried->PointerShowingAt(*app::ResolveCarriedSight("cell:2", *carried));
  ASSERT_TRUE(over.has_value());
  const glm::vec2 to = *over;
  for (int i = 1; i <= 10; ++i) {
    input.PushPointerMove(0, from + (to - from) * (i / 10.0f));
    game.Step(1);
  }
  LastHit();
  game.Step(2);
  ASSERT_EQ(game.State()["state"], "LevelCompleteState");
  input.PushPointerUp(0, to);
  game.Step(2);
  json s = game.State();
  ASSERT_EQ(s["level"], 4) << "the merge was made: the level rose";
  EXPECT_TRUE(Shown(s, "LevelCompleteWindow")) << "the level-complete window waits for its answer";

  s = PlayOnToTheNextCastle(game, 1);
  EXPECT_EQ(s["level"], 4);
  EXPECT_EQ(s["crystals"], 11) << "the castle's five crystals were paid once";
}

TEST(ScreenFlow, ACastleFallingUnderTheOfflineWindowWaitsUntilTheRewardIsCollected) {
  TempDir dir("flow_offline_then_fall");
  json record = LastPhaseRecord();
  record["lastTimeSaved"] = PackedMoment("2026-05-01T11:00:00Z");  // an hour away
  WriteSavedGame(dir.path(), record);
  InProcessGame game(dir.path());
  json s = game.StepUntil(
      [](const json& x) {
        return x["state"] == "ShowOfflineEarningsState" && x["castle"].is_object();
      },
      10.0, 1);
  ASSERT_TRUE(Shown(s, "OfflineEarningsWindow"));
  const double reward = s["offlineReward"].get<double>();
  ASSERT_GT(reward, 0.0);

  LastHit();  // a rocket still in flight as the game came back
  game.Step(3);
  s = game.State();
  EXPECT_EQ(s["state"], "ShowOfflineEarningsState");
  EXPECT_TRUE(Shown(s, "OfflineEarningsWindow")) << "the offer is still open";
  const double coins = s["coins"].get<double>();
  game.ClickOk("OfflineEarningsWindow/btnCollect");
  game.Step(2);
  s = game.State();
  EXPECT_DOUBLE_EQ(s["coins"].get<double>(), coins + reward) << "the time away was paid";
  EXPECT_EQ(s["state"], "LevelCompleteState") << "the fallen castle came next";
  PlayOnToTheNextCastle(game, 1);
}

TEST(ScreenFlow, TheLevelCompleteScreenIsNotLostToARequestAlreadyPending) {
  struct Case {
    const char* what;
    void (*before)(InProcessGame&);  // leaves a request pending in this frame
  };
  const Case cases[] = {
      {"back from the background",
       [](InProcessGame& g) {
         g.App("pause");
         g.App("resume");
       }},
      {"the back key leaving the rocket shop",
       [](InProcessGame& g) {
         g.ClickOk("btnShop");
         g.Step(2);
         ASSERT_EQ(g.State()["state"], "ShopState");
         game::GameController::Instance()->GoToGame();  // what the back key's release asks
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("flow_pending_then_fall");
    WriteSavedGame(dir.path(), LastPhaseRecord());
    InProcessGame game(dir.path());
    WaitForPlay(game);
    c.before(game);
    ASSERT_FALSE(game.State()["pending"].is_null());
    LastHit();
    json s =
        game.StepUntil([](const json& x) { return x["state"] == "LevelCompleteState"; }, 2.0, 1);
    EXPECT_TRUE(Shown(s, "LevelCompleteWindow"));
    PlayOnToTheNextCastle(game, 1);
  }
}

TEST(ScreenFlow, ACastleFallingDuringTheLaserPurchaseStepRestoresWhatTheStepLockedAndResumesIt) {
  TempDir dir("flow_fall_in_laser_step");
  json record = LastPhaseRecord();
  record["currLevel"] = 2;
  record["tutorialStep"] = 3;
  WriteSavedGame(dir.path(), record);
  InProcessGame game(dir.path());
  json s = game.StepUntil(
      [](const json& x) {
        return x["state"] == "TutorialTapToUpgradeShopState" && x["castle"].is_object();
      },
      10.0, 1);
  ASSERT_EQ(s["tutorial"]["locked"], json::array({"btnBuyRocket", "btnShop"}));
  game.ClickOk("btnUpgrade");
  s = game.StepUntil([](const json& x) { return x["state"] == "TutorialUpgradeLaser"; }, 1.0, 1);
  ASSERT_TRUE(Shown(s, "BoostersShopWindow"));

  LastHit();
  s = game.StepUntil([](const json& x) { return x["state"] == "LevelCompleteState"; }, 1.0, 1);
  EXPECT_EQ(s["windows"], json::array({"LevelCompleteWindow"})) << "the boosters shop is closed";
  EXPECT_FALSE(s["tutorial"]["active"].get<bool>()) << "the overlay is hidden";
  EXPECT_EQ(s["tutorial"]["locked"], json::array()) << "the step's locks are undone";
  EXPECT_EQ(s["tutorialStep"], 3) << "no laser was bought: the step did not move on";

  // After the level-complete window, the step is taken up again where it was left.
  game.ClickOk("LevelCompleteWindow/btnClose");
  s = game.StepUntil([](const json& x) { return x["state"] == "TutorialUpgradeLaser"; }, 2.0, 1);
  EXPECT_TRUE(Shown(s, "BoostersShopWindow"));
  EXPECT_TRUE(s["tutorial"]["active"].get<bool>());
  s = PlayOnToTheNextCastle(game, 1);
  EXPECT_EQ(s["tutorialStep"], 6) << "the tutorial was finished";
  EXPECT_EQ(s["boosters"]["Laser"], 1);
  EXPECT_EQ(s["tutorial"]["locked"], json::array());
}

TEST(ScreenFlow, GoingToTheBackgroundUnderTheFirstNewRocketWindowKeepsTheLaunchPadStep) {
  TempDir dir("flow_pause_in_new_rocket");
  InProcessGame game(dir.path());
  json s = WaitForFirstStep(game);
  while (s["state"] != "ShowNewRocketState") {
    ASSERT_LT(s["time"].get<double>(), 30.0) << s.dump();
    if (!TutorialMove(game, s)) game.Step(6);
    s = game.State();
  }
  game.App("pause");
  game.Step(2);
  game.App("resume");
  game.Step(3);
  s = game.State();
  EXPECT_EQ(s["state"], "ShowNewRocketState") << "the window still waits for its OK";
  game.ClickOk("NewRocketUnlockedWindow/btnOk");
  s = game.StepUntil([](const json& x) { return x["state"] == "TutorialStep03State"; }, 2.0, 1);
  while (s["state"] == "TutorialStep03State" || !s["pending"].is_null()) {
    ASSERT_LT(s["time"].get<double>(), 60.0) << s.dump();
    if (!TutorialMove(game, s)) game.Step(6);
    s = game.State();
  }
  EXPECT_EQ(s["state"], "GamePlayState");
  EXPECT_EQ(s["tutorialStep"], 3);
  EXPECT_EQ(s["tutorial"]["locked"], json::array()) << "the player can buy rockets again";
}

TEST(ScreenFlow, CrystalsCreditedOutsideARewardWindowShowInTheHeaderAtOnce) {
  struct Case {
    const char* what;
    void (*credit)(InProcessGame&);
  };
  const Case cases[] = {
      {"a paid purchase delivered while no purchase waits",
       [](InProcessGame& g) {
         g.Ok({{"cmd", "store"}, {"action", "deliver"}, {"product", "crystals_150"}});
       }},
      {"the crystal shop's purchase callback outside the shop screen",
       [](InProcessGame&) {
         game::UIController* ui = game::UIController::Instance();
         game::CrystalsShopWindow* shop = ui->GetWindow<game::CrystalsShopWindow>();
         shop->onPurchase("com.quillfernplay.tallowbeacon.crystals_150", "",
                          game::InAppManager::PURCHASE_ERROR::OK);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewGameDir dir("flow_crystal_header");
    InProcessGame game(dir.path());
    json s = WaitForPlay(game);
    const int before = s["crystals"].get<int>();
    ASSERT_EQ(s["hud"]["crystals"], std::to_string(before));
    c.credit(game);
    s = game.StepUntil([before](const json& x) { return x["crystals"].get<int>() > before; }, 2.0,
                       1);
    game.Step(2);
    s = game.State();
    EXPECT_EQ(s["state"], "GamePlayState");
    EXPECT_EQ(s["hud"]["crystals"], std::to_string(s["crystals"].get<int>()));
  }
}

TEST(ScreenFlow, ALaserTapWhileTheNextCastleTurnsIntoViewLeavesItStanding) {
  TempDir dir("flow_laser_in_change_over");
  json record = LastPhaseRecord();
  record["boostersData"] = json::array({{{"BoosterType", 0}, {"Level", 4}}});
  WriteSavedGame(dir.path(), record);
  InProcessGame game(dir.path());
  json s = WaitForPlay(game);
  ASSERT_EQ(s["boosters"]["Laser"], 4);
  LastHit();
  s = game.StepUntil([](const json& x) { return x["state"] == "LevelCompleteState"; }, 1.0, 1);
  game.ClickOk("LevelCompleteWindow/btnClose");
  s = game.StepUntil([](const json& x) { return x["castle"]["changing"] == true; }, 2.0, 1);
  const double full = s["castle"]["maxHp"].get<double>();
  while (s["castle"]["changing"] == true) {
    game.Tap("castle");
    game.Step(30);  // past the laser's cooldown
    s = game.State();
    EXPECT_EQ(s["castle"]["hp"].get<double>(), full) << "the incoming castle was hit";
  }
  game.Tap("castle");
  s = game.State();
  EXPECT_LT(s["castle"]["hp"].get<double>(), full) << "once it stands, the laser hits it";
}

}  // namespace
}  // namespace tbtest
