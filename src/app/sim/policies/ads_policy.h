// The best-value buyer who takes every rewarded advert offered: both advert boosts whenever
// their buttons can be pressed, the shop's free rocket, the better rocket of the upgrade offer
// and the doubled offline reward.
#pragma once

#include <memory>

#include "app/sim/policies/shop_policy.h"

namespace sim {

class AdsPolicy : public ShopPolicy {
 public:
  using ShopPolicy::ShopPolicy;
  void InShop(Player& player, const nlohmann::json& state) override;
  void CollectOffline(Player& player, const nlohmann::json& state) override;
  void AnswerUpgradeOffer(Player& player, const nlohmann::json& state) override;

 protected:
  bool Otherwise(Player& player, const nlohmann::json& state) override;
};

std::unique_ptr<Policy> MakeAdsPolicy(const Catalog& catalog);

}  // namespace sim
