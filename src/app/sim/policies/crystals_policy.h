// The best-value buyer who spends crystals: the shop's crystal rockets (two and three levels
// below the best) whenever one is affordable and fits, the better rocket of the upgrade offer,
// and the tripled offline reward.
#pragma once

#include <memory>

#include "app/sim/policies/shop_policy.h"

namespace sim {

class CrystalsPolicy : public ShopPolicy {
 public:
  using ShopPolicy::ShopPolicy;
  void InShop(Player& player, const nlohmann::json& state) override;
  void CollectOffline(Player& player, const nlohmann::json& state) override;
  void AnswerUpgradeOffer(Player& player, const nlohmann::json& state) override;

 protected:
  bool Otherwise(Player& player, const nlohmann::json& state) override;
};

std::unique_ptr<Policy> MakeCrystalsPolicy(const Catalog& catalog);

}  // namespace sim
