// The rocket shop's upgrade offer, played through the automation interface: a player at level 9
// taps Buy on rocket 2 (affordable, well below level 9 − 4); with 5 crystals or a rewarded
// advert at hand the game offers rocket 5 instead. Each way out of the offer is one case:
// decline (the chosen rocket, free), the advert watched to the end or closed early, crystals,
// and too few crystals (with and without an advert to fall back on).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace upgrade_offer_test {

enum class Way { Decline, AdWatched, AdClosed, Crystals, CrystalsRefused, NoOffer };

struct OfferCase {
  const char* name;
  int crystals;
  bool advert;  // a rewarded advert is ready when Buy is tapped
  Way way;
  int placed;  // catalog index of the rocket that lands in the first free cell, or -1
  int crystalsAfter;
  const char* stateAfter;
};

const OfferCase kCases[] = {
    {"Decline", 5, false, Way::Decline, 2, 5, "GamePlayState"},
    {"AdvertWatched", 0, true, Way::AdWatched, 5, 0, "GamePlayState"},
    {"AdvertClosedEarly", 0, true, Way::AdClosed, -1, 0, "GamePlayState"},
    {"Crystals", 5, false, Way::Crystals, 5, 0, "GamePlayState"},
    {"TooFewCrystals", 4, true, Way::CrystalsRefused, -1, 4, "UpgradeRocketState"},
    {"TooFewCrystalsAndNoAdvert", 4, false, Way::NoOffer, 2, 4, "ShopState"},
};

constexpr int kChosen = 2;
constexpr int kOffered = 5;  // level 9 − 4
constexpr int kFreeCell = 2;
constexpr int kAdvertRow = 4;  // level 9 − 5: the shop's advert row

class UpgradeOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(UpgradeOffer, EachWayOutGivesWhatItPromises) {
  const OfferCase& c = GetParam();
  TempDir dir("upgrade_offer");
  json record = SavedGameRecord();
  record["Coins"] = 100000.0;
  record["currLevel"] = 9;
  record["Crystals"] = c.crystals;
  record["CellRocket"][0] = 9;
  record["CellRocket"][1] = 8;
  WriteSavedGame(dir.path(), record);

  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  // The first rewarded load fails, so no advert can be at hand unless the case makes one ready.
  game.Ads({{"action", c.advert ? "ready" : "fail"}, {"unit", "rewarded"}});

  json s = game.State();
  EXPECT_TRUE(s["shop"][0]["offer"].is_null()) << "rows never shown have worked out no offer";
  game.ClickOk("btnShop");
  s = game.State();
  ASSERT_EQ(s["state"], "ShopState");
  if (c.advert) {
    s = game.StepUntil([](const json& x) { return x["shop"][kAdvertRow]["offer"] == "ad"; }, 10.0);
  }
  ASSERT_EQ(s["shop"][kChosen]["offer"], "coins");
  EXPECT_EQ(s["shop"][kAdvertRow]["offer"], c.advert ? "ad" : "coins");
  const json before = s;
  const double chosenPrice = before["prices"]["rockets"][kChosen].get<double>();

  std::uint64_t mark = game.LogMark();
  game.ClickOk("ShopWindow/row:" + std::to_string(kChosen) + "/btnBuy");
  s = game.State();
  std::vector<std::string> log = game.LogSince(mark);
  EXPECT_EQ(LoggedNumber(log, "SHOP ITEM: On Click Buy! index :"), kChosen);

  if (c.way == Way::NoOffer) {
    // Nothing to upgrade with: the chosen rocket is simply bought for coins.
    EXPECT_EQ(s["upgradeOffer"], nullptr);
    EXPECT_DOUBLE_EQ(s["coins"].get<double>(), 100000.0 - chosenPrice);
  } else {
    ASSERT_EQ(s["state"], "UpgradeRocketState");
    EXPECT_EQ(s["windows"], json::array({"UpgradeRocketWindow"}));
    EXPECT_EQ(s["upgradeOffer"]["chosen"], kChosen);
    EXPECT_EQ(s["upgradeOffer"]["offered"], kOffered);
    EXPECT_EQ(s["upgradeOffer"]["adUsable"], c.advert);
    EXPECT_EQ(s["upgradeOffer"]["crystalsUsable"], c.crystals >= 5);
    EXPECT_EQ(LoggedNumber(log, "upgrade level: "), kOffered);
    EXPECT_EQ(Ints(s["cells"])[kFreeCell], -1) << "nothing is bought before the player chooses";

    switch (c.way) {
      case Way::Decline:
        game.ClickOk("UpgradeRocketWindow/btnClose");
        break;
      case Way::AdWatched:
      case Way::AdClosed: {
        game.ClickOk("UpgradeRocketWindow/btnAd");
        const json shown = game.Ads({{"action", "status"}});
        ASSERT_TRUE(shown["showing"].is_object()) << shown.dump();
        EXPECT_EQ(shown["showing"]["format"], "rewarded");
        game.Ads({{"action", "end"},
                  {"outcome", c.way == Way::AdWatched ? "watchedToEnd" : "closedEarly"}});
        break;
      }
      case Way::Crystals:
        game.ClickOk("UpgradeRocketWindow/btnCrystals");
        break;
      case Way::CrystalsRefused: {
        const json refused = game.Click("UpgradeRocketWindow/btnCrystals");
        EXPECT_EQ(refused["clicked"], false);
        EXPECT_EQ(refused["reason"], "not interactable");
        break;
      }
      case Way::NoOffer:
        break;
    }
    game.Step(2);
    s = game.State();
    // No way out of the offer charges the chosen rocket's coin price.
    EXPECT_EQ(s["coins"], before["coins"]);
  }

  EXPECT_EQ(s["state"], c.stateAfter);
  EXPECT_EQ(s["pending"], nullptr);
  // Closed or open, the shop's rows go on showing their offers.
  EXPECT_EQ(s["shop"][0]["offer"], "coins");
  EXPECT_EQ(s["crystals"], c.crystalsAfter);
  EXPECT_EQ(Ints(s["cells"])[kFreeCell], c.placed);
  // The rocket that was placed, and only that one, costs one step more from now on.
  const json& pricesBefore = before["prices"]["rockets"];
  const json& pricesAfter = s["prices"]["rockets"];
  for (int i : {kChosen, kOffered}) {
    if (i == c.placed)
      EXPECT_GT(pricesAfter[i].get<double>(), pricesBefore[i].get<double>()) << "rocket " << i;
    else
      EXPECT_EQ(pricesAfter[i], pricesBefore[i]) << "rocket " << i;
  }
  if (c.placed >= 0) {
    EXPECT_EQ(ReadSavedGame(dir.path())["CellRocket"][kFreeCell], c.placed)
        << "the placed rocket is saved";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, UpgradeOffer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tbtest
