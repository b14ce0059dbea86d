// The back key, pressed through the automation interface: in the rocket shop it returns to play
// without quitting, while playing it quits the game (which saves), and in the boosters shop it
// does nothing.
#include <gtest/gtest.h>

#include <string>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace back_key_test {

class BackKey : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.started());
    WaitForPlay(game_);
  }
  NewGameDir dir_{"back_key"};
  InProcessGame game_{dir_.path()};
};

TEST_F(BackKey, InTheShopReturnsToPlayWithoutQuitting) {
  game_.ClickOk("btnShop");
  ASSERT_EQ(game_.State()["state"], "ShopState");
  const json a = game_.Key("back");
  EXPECT_FALSE(a.contains("quit")) << a.dump();
  const json s = game_.State();
  EXPECT_EQ(s["state"], "GamePlayState");
  EXPECT_EQ(s["pending"], nullptr);
  EXPECT_EQ(s["windows"], json::array());
  // Still running: frames go on.
  EXPECT_EQ(game_.Step(5)["frames"], 5);
}

TEST_F(BackKey, WhilePlayingQuitsAndSaves) {
  game_.ClickOk("btnBuyRocket");
  const double coins = game_.State()["coins"].get<double>();
  const std::uint64_t mark = game_.LogMark();
  const json a = game_.Key("back");
  EXPECT_EQ(a["quit"], true) << a.dump();
  const std::vector<std::string> log = game_.LogSince(mark);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "quit");
  EXPECT_FLOAT_EQ(LoggedNumber(log, "save coins: "), static_cast<float>(coins));
  // The session is over: commands are refused and change nothing.
  const json after = game_.Send(json{{"cmd", "step"}});
  EXPECT_EQ(after["ok"], false);
  EXPECT_FALSE(after.value("error", std::string()).empty());
}

TEST_F(BackKey, InTheBoostersShopDoesNothing) {
  game_.ClickOk("btnUpgrade");
  json s = game_.State();
  ASSERT_EQ(s["state"], "BoostersShopState");
  const json a = game_.Key("back");
  EXPECT_FALSE(a.contains("quit")) << a.dump();
  game_.Step(3);
  s = game_.State();
  EXPECT_EQ(s["state"], "BoostersShopState");
  EXPECT_EQ(s["pending"], nullptr);
}

}  // namespace
}  // namespace tbtest
