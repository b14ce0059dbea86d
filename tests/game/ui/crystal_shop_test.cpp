// The crystal shop on the whole game: which rows it lists and in what order, the badges and
// amount labels a row shows, and the purchase path from a row's button to the result window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_world.h"
#include "game/services/ad_manager.h"
#include "game/services/in_app_manager.h"
#include "game/ui/crystals_shop_item.h"
#include "game/ui/crystals_shop_window.h"

namespace game::test {
namespace crystal_shop_test {

using PE = InAppManager::PURCHASE_ERROR;
// Fills the store's product list by hand, opens the shop through the game controller and compares
// the rows that result. Products must be in the store before Open, because the rows are checked
// straight after it. The purchase tests either call the window's onPurchase with a chosen outcome
// or press a row's buy button, then follow the effects through the wait screen, the crystal
// balance, the bus and the game state. Ids carry this prefix in the store, while the tests name
// products by the part after it.
const std::string kPrefix = InAppManager::getInAppPrefix();

// The defaults give a plain consumable without a discount. The icon name is derived from the short
// name, so a test can tell which product's picture a row took.
InAppData Product(const std::string& shortName, int amount, std::string discount = "",
                  ProductType type = ProductType::Consumable, bool disableAd = false) {
  InAppData d;
  d.id = kPrefix + shortName;
  d.amount = amount;
  d.m_discount = std::move(discount);
  d.m_productType = type;
  d.m_disableAd = disableAd;
  d.name = shortName;
  d.icon = "icon_" + shortName;
  return d;
}

class CrystalShopTest : public ::testing::Test {
 protected:
  GameWorld world;
  InAppManager& store() { return *world.gc().GetInAppManager(); }
  CrystalsShopWindow& shop() { return *world.ui().GetWindow<CrystalsShopWindow>(); }
  // Returns with the shop open and its rows refreshed. Settle alone is not enough, since labels
  // and badges would be read before the rows' first frame.
  void Open() {
    world.gc().GoToCrystalsShop();
    world.Settle();
    world.Step();  // rows refresh on their first frame
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> out;
    // Relies on row ids starting with the prefix: substr cuts by length without comparing, and
    // throws if an id is shorter than that.
    for (CrystalsShopItem* row : shop().Rows()) out.push_back(row->id.substr(kPrefix.size()));
    return out;
  }
  CrystalsShopItem* Row(const std::string& shortName) {
    for (CrystalsShopItem* row : shop().Rows())
      if (row->id == kPrefix + shortName) return row;
    return nullptr;
  }
  // Reads the object's own switch, not its parents'. A missing component counts as off, so a check
  // for "shown" fails on it rather than crashing.
  static bool On(const eng::Component* c) { return c && c->gameObject()->activeSelf(); }
};

TEST_F(CrystalShopTest, OrderWithAndWithoutTheSortList) {
  store().inAppsData = {Product("a", 100), Product("b", 200),
                        Product("noads", 0, "", ProductType::NonConsumable, true)};
  Open();
  EXPECT_EQ(Ids(), (std::vector<std::string>{"noads", "b", "a"})) << "last to first";
  EXPECT_EQ(shop().totalItems, 3);

  // Leaves the shop first so that the second Open enters it afresh and lists the rows by the new
  // sort list.
  world.gc().GoToGame();
  world.Settle();
  // Mixes short and full ids on purpose: "b" and the prefixed "a" both find their product, and
  // "unknown" leaves no gap between "a" and "noads".
  shop().m_inAppSort = {"b", kPrefix + "a", "unknown", "noads"};
  Open();
  EXPECT_EQ(Ids(), (std::vector<std::string>{"b", "a", "noads"})) << "unknown ids are skipped";
}

TEST_F(CrystalShopTest, AdvertProductLeavesOnceAdvertsAreOff) {
  store().inAppsData = {Product("a", 100),
                        Product("noads", 0, "", ProductType::NonConsumable, true)};
  AdManager::Instance()->SetDisableNonRewardedAd(true);
  Open();
  EXPECT_EQ(Ids(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(shop().totalItems, 1);
}

TEST_F(CrystalShopTest, BadgesAmountsAndPictures) {
  struct Case {
    InAppData product;
    bool hot, discount, amountShown;
  };
  // An amount of 0 hides both the amount label and its icon, as p0 shows, while p150 and p151
  // display theirs.
  const std::vector<Case> cases = {
      {Product("p150", 150), false, false, true},
      {Product("p151", 151, "+10%"), true, true, true},
      {Product("p0", 0, "", ProductType::NonConsumable, true), false, false, false},
  };
  store().inAppsData.clear();
  for (const Case& c : cases) store().inAppsData.push_back(c.product);
  Open();
  for (const Case& c : cases) {
    const std::string name = c.product.id.substr(kPrefix.size());
    CrystalsShopItem* row = Row(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_EQ(On(row->m_hotIcon.get()), c.hot) << name;
    EXPECT_EQ(On(row->m_discount.get()), c.discount) << name;
    EXPECT_EQ(row->m_discount->text, c.product.m_discount) << name;
    EXPECT_EQ(On(row->m_amountLabel.get()), c.amountShown) << name;
    EXPECT_EQ(On(row->m_amountIcon.get()), c.amountShown) << name;
    if (c.amountShown) {
      EXPECT_EQ(row->m_amountLabel->text, std::to_string(c.product.amount));
    }
    const bool adsProduct = c.product.m_productType == ProductType::NonConsumable;
    EXPECT_EQ(On(row->m_icon.get()), !adsProduct) << name;
    EXPECT_EQ(On(row->m_iconAds.get()), adsProduct) << name;
    // The two product kinds use different image components, so the sprite is read from the one
    // that is switched on.
    EXPECT_EQ((adsProduct ? row->m_iconAds : row->m_icon)->sprite, c.product.icon) << name;
  }
}

TEST_F(CrystalShopTest, UnknownProductShowsDotsForPrice) {
  store().inAppsData = {Product("not_in_store", 10)};
  Open();
  ASSERT_EQ(shop().Rows().size(), 1u);
  EXPECT_EQ(shop().Rows()[0]->m_priceText->text, "...");
}

TEST_F(CrystalShopTest, SuccessCreditsSwitchesAdvertsOffSavesAndShowsTheResult) {
  store().inAppsData = {Product("noads", 40, "", ProductType::NonConsumable, true)};
  Open();
  const int before = world.gc().Crystals();
  // Drops the events raised while opening, so the exact count of two below covers the purchase
  // alone.
  world.bus->Clear();
  shop().m_waitScreen->SetActive(true);
  shop().onPurchase(kPrefix + "noads", "{}", PE::OK);
  EXPECT_FALSE(shop().m_waitScreen->activeSelf());
  EXPECT_EQ(world.gc().Crystals(), before + 40);
  EXPECT_TRUE(AdManager::Instance()->DisableNonRewardedAd());
  const auto events = world.bus->Of({GameEvent::CRYSTALS_CHANGED, GameEvent::PURCHASE_SUCCESS});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, GameEvent::CRYSTALS_CHANGED) << "credited before the success";
  EXPECT_TRUE(events[1].args.empty());
  // The crystals and events are checked right after the call, but the change to the result screen
  // needs frames to complete.
  world.Settle();
  EXPECT_EQ(world.gc().InAppPurchasedId, kPrefix + "noads");
  EXPECT_EQ(world.State(), "InAppPurchaseResultState");
}

TEST_F(CrystalShopTest, FailuresOnlyLiftTheWaitScreen) {
  store().inAppsData = {Product("a", 40)};
  Open();
  const int before = world.gc().Crystals();
  // One world serves all four errors: the state check at the end of a pass shows the shop is still
  // open for the next.
  for (PE err : {PE::FAILED, PE::CANCEL, PE::PRODUCT_UNAVAILABLE, PE::UNKNOWN}) {
    shop().m_waitScreen->SetActive(true);
    shop().onPurchase(kPrefix + "a", "", err);
    EXPECT_FALSE(shop().m_waitScreen->activeSelf());
    EXPECT_EQ(world.gc().Crystals(), before);
    world.Settle();
    EXPECT_EQ(world.State(), "CrystalsShopState");
  }
}

TEST_F(CrystalShopTest, BuyButtonStartsAPurchaseOnlyOnceTheStoreIsReady) {
  Open();
  ASSERT_FALSE(shop().Rows().empty());
  CrystalsShopItem* row = shop().Rows()[0];
  // The store may or may not be ready by now. If it is not, an early press is tried first, and
  // then time is given for initialisation to finish.
  if (!store().isInitialized()) {
    row->m_buyButton->onClick.Invoke();
    EXPECT_FALSE(shop().m_waitScreen->activeSelf()) << "no purchase before initialisation";
    world.StepSeconds(5.0f);
  }
  ASSERT_TRUE(store().isInitialized());
  EXPECT_NE(row->m_priceText->text, "...") << "the price arrives with the store";
  row->m_buyButton->onClick.Invoke();
  EXPECT_TRUE(shop().m_waitScreen->activeSelf());
}

}  // namespace
}  // namespace game::test
