// The best-value buyer who takes every rewarded advert offered: both advert boosts whenever
// their buttons can be pressed, the shop's free rocket, the better rocket of the upgrade offer
// and the doubled offline reward.
#pragma once

#include <memory>

#include "app/sim/policies/extras_policy.h"

namespace sim {

class AdsPolicy : public ExtrasPolicy {
 public:
  explicit AdsPolicy(const Catalog& catalog);

 protected:
  bool Otherwise(Player& player, const nlohmann::json& state) override;
  int PaidRow(const nlohmann::json& state) const override;
  bool CanMultiplyOffline(const nlohmann::json& state) const override;
};

std::unique_ptr<Policy> MakeAdsPolicy(const Catalog& catalog);

}  // namespace sim
