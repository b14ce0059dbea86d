// A new player plays on and on from a first launch: the tutorial as its finger shows, then
// merging, filling pads and buying at every moment, answering every window that asks. The game
// must keep answering and keep moving: the castle keeps losing hit points or giving way to the
// next, and play keeps coming back. (How fast castles fall is balance, not this test's matter.) CI
// plays a few minutes of game time; TB_LONG_PLAY_MINUTES asks for more (an hour: 60).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace long_play_test {

bool Shown(const json& s, const std::string& window) {
  for (const json& w : s["windows"])
    if (w == window) return true;
  return false;
}

// Answers the window up, as a player who wants to get back to the board would.
bool AnswerWindow(GameSession& game, const json& s) {
  static const char* const kAnswers[][2] = {
      {"NewRocketUnlockedWindow", "NewRocketUnlockedWindow/btnOk"},
      {"OfflineEarningsWindow", "OfflineEarningsWindow/btnCollect"},
      {"LevelCompleteWindow", "LevelCompleteWindow/btnClose"},
      {"UpgradeRocketWindow", "UpgradeRocketWindow/btnClose"},
      {"ShopWindow", "ShopWindow/btnClose"},
      {"SettingsWindow", "SettingsWindow/btnClose"},
      {"CrystalsShopWindow", "CrystalsShopWindow/btnClose"},
      {"InAppPurchaseResultWindow", "InAppPurchaseResultWindow/btnClose"},
  };
  for (const auto& a : kAnswers)
    if (Shown(s, a[0])) return game.Click(a[1]).value("clicked", false);
  return false;
}

TEST(LongPlay, ANewPlayerMergingAndBuyingAtEveryMomentNeverFindsTheGameStopped) {
  const char* env = std::getenv("TB_LONG_PLAY_MINUTES");
  const double minutes = env && *env ? std::atof(env) : 4.0;
  TempDir dir("long_play");
  InProcessGame game(dir.path());
  json s = WaitForFirstStep(game);
  int castles = 0, lastIndex = s["castle"]["index"].get<int>();
  double lastHp = s["castle"]["hp"].get<double>();
  double lastPlay = s["time"].get<double>(), lastProgress = lastPlay;
  while (s["time"].get<double>() < minutes * 60.0) {
    const double before = s["time"].get<double>();
    if (!TutorialMove(game, s) && !AnswerWindow(game, s) && !GreedyMove(game, s)) game.Step(6);
    s = game.State();
    ASSERT_GT(s["time"].get<double>(), before) << "the game stopped: " << s.dump();
    const double t = s["time"].get<double>();
    if (s["state"] == "GamePlayState" || s.value("tutorial", json::object())["active"] == true)
      lastPlay = t;
    ASSERT_LT(t - lastPlay, 60.0) << "a minute without play or tutorial: " << s.dump();
    if (s["castle"].is_object()) {
      const int index = s["castle"]["index"].get<int>();
      const double hp = s["castle"]["hp"].get<double>();
      if (index != lastIndex || hp < lastHp) lastProgress = t;
      castles += index != lastIndex;
      lastIndex = index;
      lastHp = hp;
    }
    ASSERT_LT(t - lastProgress, 60.0) << "the castle stood untouched for a minute: " << s.dump();
  }
  EXPECT_GT(castles, 0) << "not one castle fell";
  std::printf("long play: %.0f s of game time, %d castles beaten, level %d, %s coins\n",
              s["time"].get<double>(), castles, s["level"].get<int>(),
              s["hud"]["coins"].dump().c_str());
}

}  // namespace
}  // namespace tbtest
