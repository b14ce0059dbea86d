// The product file: what the game shows and what the simulated store sells name the same
// products, and both read without a complaint.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/engine.h"
#include "game/battlefield/data_test_support.h"
#include "game/services/in_app_data.h"
#include "game/services/in_app_manager.h"
#include "platform/store/store_catalog.h"

namespace game {
namespace inapp_products_test {

using test::LoadJsonFile;
using test::LogProbe;
using test::ResourcePath;

TEST(InAppProductsFile, GameAndStoreListTheSameProductsAndReadCleanly) {
  LogProbe probe;
  eng::Engine engine;
  engine.app.resourceDir = TB_RESOURCE_DIR;
  const std::vector<InAppData> game = LoadInAppsData(engine);
  const nlohmann::json file = LoadJsonFile(ResourcePath("inapp_products.json"));
  const std::vector<platform::CatalogProduct> store =
      platform::CatalogFromJson(file["storeCatalog"]);
  EXPECT_EQ(probe.Joined(), "");

  std::map<std::string, const platform::CatalogProduct*> sold;
  for (const platform::CatalogProduct& p : store) sold[p.id] = &p;
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(sold.size(), game.size()) << "every product the store sells is shown by the game";
  bool hasAdvertSwitch = false;
  for (const InAppData& d : game) {
    SCOPED_TRACE(d.id);
    EXPECT_EQ(d.id.rfind(InAppManager::getInAppPrefix(), 0), 0u);
    ASSERT_TRUE(sold.count(d.id));
    const platform::CatalogProduct& p = *sold[d.id];
    EXPECT_EQ(std::string(platform::ProductTypeName(p.type)),
              ProductTypeName(d.m_productType));
    EXPECT_FALSE(p.localizedPriceString.empty());
    EXPECT_NE(p.localizedPriceString, "0");
    EXPECT_FALSE(d.defLocalizedPrice.empty());
    EXPECT_FALSE(d.name.empty());
    EXPECT_FALSE(d.icon.empty());
    if (d.m_disableAd) {
      hasAdvertSwitch = true;
      EXPECT_EQ(d.m_productType, ProductType::NonConsumable);
    } else {
      // A crystal pack: consumable, and at least the smallest amount the shop assumes.
      EXPECT_EQ(d.m_productType, ProductType::Consumable);
      EXPECT_GE(d.amount, InAppManager::getMinimumAmount());
    }
  }
  EXPECT_TRUE(hasAdvertSwitch);
}

}  // namespace
}  // namespace game
