// Going to the background and coming back, through the automation interface: the game saves
// when paused, the wall clock moves while it is away, and on return the offline-earnings window
// offers an eighth of the pads' damage for the time away (at most eight hours), to collect
// plainly (1x) or doubled for a rewarded advert (2x).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace offline_earnings_test {

constexpr const char* kHeadline = "While you were away your  rockets earned ";

// A new game with its level-0 rocket on pad 0, firing for a few seconds.
class Away : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.started());
    WaitForPlay(game_);
    if (readyAdvert_) game_.Ads({{"action", "ready"}, {"unit", "rewarded"}});
    game_.Drag("cell:0", "pad:0", 20);
    game_.Advance(6.0);
    const json s = game_.State();
    ASSERT_EQ(s["pads"][0]["rocket"], 0);
    baseDps_ = s["baseDps"].get<double>();
    ASSERT_GT(baseDps_, 0.0);
  }

  // Pauses, moves the wall clock by `seconds`, resumes and lets the first frame after the return
  // run (the offline state is entered then).
  json GoAway(double seconds) {
    game_.App("pause");
    game_.Ok(json{{"cmd", "clock"}, {"advance", seconds}});
    game_.App("resume");
    game_.Step(2);
    return game_.State();
  }

  // Steps until a hit has just landed: the one pad fires every two seconds, so no other hit can
  // pay coins during the next few frames.
  json Quiet() {
    double hp = game_.State()["castle"]["hp"].get<double>();
    return game_.StepUntil(
        [&hp](const json& s) {
          const double now = s["castle"]["hp"].get<double>();
          const bool hit = now != hp;
          hp = now;
          return hit;
        },
        10.0, 1);
  }

  bool readyAdvert_ = false;
  NewGameDir dir_{"offline"};
  InProcessGame game_{dir_.path()};
  double baseDps_ = 0.0;
};

struct AwayCase {
  const char* name;
  double seconds;
  bool offered;
  double hours;  // the time paid for
};

const AwayCase kAwayCases[] = {
    {"OneHour", 3600, true, 1.0},      {"JustOverAMinute", 61, true, 61 / 3600.0},
    {"OneMinute", 60, false, 0},       {"TenHoursPaysEight", 36000, true, 8.0},
    {"ClockSetBack", -3600, false, 0},
};

class AwayFor : public Away, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AwayFor, OffersAnEighthOfThePadsDamageAndPaysItPlainly) {
  const AwayCase& c = GetParam();
  json s = GoAway(c.seconds);
  if (!c.offered) {
    EXPECT_EQ(s["state"], "GamePlayState");
    EXPECT_EQ(s["windows"], json::array());
    EXPECT_EQ(s["offlineReward"], 0.0);
    EXPECT_EQ(s["offline"], nullptr);
    return;
  }
  const double reward = c.hours * 3600.0 * baseDps_ * 0.125;
  ASSERT_EQ(s["state"], "ShowOfflineEarningsState");
  EXPECT_EQ(s["windows"], json::array({"OfflineEarningsWindow"}));
  EXPECT_NEAR(s["offlineReward"].get<double>(), reward, reward * 1e-5);
  const std::string headline = s["offline"]["headline"].get<std::string>();
  EXPECT_EQ(headline.rfind(kHeadline, 0), 0u) << headline;
  EXPECT_EQ(headline.substr(headline.size() - 2), " $") << headline;

  s = Quiet();
  const double coins = s["coins"].get<double>();
  game_.ClickOk("OfflineEarningsWindow/btnCollect");
  s = game_.State();
  EXPECT_EQ(s["state"], "GamePlayState");
  EXPECT_EQ(s["windows"], json::array());
  EXPECT_NEAR(s["coins"].get<double>() - coins, reward, 0.01 + reward * 1e-6);
  EXPECT_EQ(s["offlineReward"], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Times, AwayFor, ::testing::ValuesIn(kAwayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Away, TheCoinCounterShowsTheCollectedReward) {
  GoAway(3600);
  json s = Quiet();
  const std::string shownBefore = s["hud"]["coins"].get<std::string>();
  game_.ClickOk("OfflineEarningsWindow/btnCollect");
  s = game_.State();
  // No hit paid anything during the click, so only the reward itself can have moved the label.
  EXPECT_NE(s["hud"]["coins"], shownBefore) << "the counter still shows the amount before";
}

TEST_F(Away, PausingKeepsTheCoinsEarnedSinceTheLastSave) {
  const json before = game_.State();
  const std::uint64_t mark = game_.LogMark();
  game_.App("pause");
  const json paused = game_.State();
  EXPECT_EQ(paused["coins"], before["coins"]) << "hits paid since the last save are kept";
  EXPECT_FLOAT_EQ(LoggedNumber(game_.LogSince(mark), "save coins: "), before["coins"].get<float>());
  EXPECT_FLOAT_EQ(ReadSavedGame(dir_.path())["Coins"].get<float>(), before["coins"].get<float>());
  EXPECT_EQ(paused["pending"], "ShowOfflineEarningsState");
}

TEST_F(Away, PausedWhileTheWindowIsOpenPaysTheOfferOnReturn) {
  json s = GoAway(3600);
  ASSERT_EQ(s["state"], "ShowOfflineEarningsState");
  s = Quiet();
  const double reward = s["offlineReward"].get<double>();
  const double coins = s["coins"].get<double>();
  game_.App("pause");
  game_.App("resume");  // back at once: the plain reward is paid on return
  s = game_.State();
  EXPECT_NEAR(s["coins"].get<double>() - coins, reward, 0.01);
  EXPECT_EQ(s["offlineReward"], 0.0);
  // The offline state was asked for again on pause; with no time away it goes straight to play.
  game_.Step(3);
  s = game_.State();
  EXPECT_EQ(s["state"], "GamePlayState");
  EXPECT_EQ(s["windows"], json::array());
}

// The device clock set eight hours ahead and back again, ten times: the first return pays the
// eight hours; the others find that time paid already. Later time away pays only what lies
// beyond it.
TEST_F(Away, TheClockSetForwardAndBackPaysTheSameHoursOnce) {
  const double cap = 8.0 * 3600.0 * baseDps_ * 0.125;
  double offered = 0.0;
  int offers = 0;
  for (int cycle = 0; cycle < 10; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    json s = GoAway(8.0 * 3600.0);
    if (s["state"] == "ShowOfflineEarningsState") {
      ++offers;
      offered += s["offlineReward"].get<double>();
      game_.ClickOk("OfflineEarningsWindow/btnCollect");
    }
    s = GoAway(-8.0 * 3600.0);
    EXPECT_EQ(s["state"], "GamePlayState");
    game_.ClickOk("btnBuyRocket");  // a save while the clock stands back
  }
  EXPECT_EQ(offers, 1);
  EXPECT_NEAR(offered, cap, cap * 1e-5);

  // What was paid is saved: a new run on the same data finds those hours paid too.
  game_.Restart();
  WaitForPlay(game_);
  EXPECT_EQ(GoAway(8.0 * 3600.0)["state"], "GamePlayState");

  // An hour past the end of the paid time: only that hour is new. (The clock stood at about the
  // first departure; the paid time ends eight hours after it.)
  const json s = GoAway(3600.0);
  ASSERT_EQ(s["state"], "ShowOfflineEarningsState");
  const double hour = 3600.0 * baseDps_ * 0.125;
  EXPECT_NEAR(s["offlineReward"].get<double>(), hour, hour * 0.02);
}

class AwayWithAdvert : public Away {
 protected:
  AwayWithAdvert() { readyAdvert_ = true; }
};

TEST_F(AwayWithAdvert, DoubledForAnAdvertWatchedToTheEnd) {
  json s = GoAway(3600);
  ASSERT_EQ(s["state"], "ShowOfflineEarningsState");
  const double reward = s["offlineReward"].get<double>();
  s = Quiet();
  const double coins = s["coins"].get<double>();
  const double hp = s["castle"]["hp"].get<double>();
  game_.ClickOk("OfflineEarningsWindow/btnForAd");
  const json shown = game_.Ads({{"action", "status"}});
  ASSERT_TRUE(shown["showing"].is_object()) << shown.dump();
  game_.Ads({{"action", "end"}, {"outcome", "watchedToEnd"}});
  game_.Step(2);
  s = game_.State();
  EXPECT_EQ(s["state"], "GamePlayState");
  // Hits may have landed while the advert ran; each paid its damage.
  const double hits = hp - s["castle"]["hp"].get<double>();
  EXPECT_NEAR(s["coins"].get<double>() - coins - hits, 2.0 * reward, 0.01 + reward * 1e-6);
}

TEST_F(AwayWithAdvert, AnAdvertClosedEarlyLeavesTheOfferOpen) {
  json s = GoAway(3600);
  ASSERT_EQ(s["state"], "ShowOfflineEarningsState");
  const double reward = s["offlineReward"].get<double>();
  game_.ClickOk("OfflineEarningsWindow/btnForAd");
  game_.Ads({{"action", "end"}, {"outcome", "closedEarly"}});
  game_.Step(2);
  s = game_.State();
  EXPECT_EQ(s["state"], "ShowOfflineEarningsState");
  EXPECT_EQ(s["windows"], json::array({"OfflineEarningsWindow"}));
  EXPECT_EQ(s["offlineReward"].get<double>(), reward);

  s = Quiet();
  const double coins = s["coins"].get<double>();
  game_.ClickOk("OfflineEarningsWindow/btnCollect");
  s = game_.State();
  EXPECT_NEAR(s["coins"].get<double>() - coins, reward, 0.01);
}

}  // namespace
}  // namespace tbtest
