// The best-value buyer who spends crystals: the shop's crystal rockets (two and three levels
// below the best) whenever one is affordable and fits, the better rocket of the upgrade offer,
// and the tripled offline reward.
#pragma once

#include <memory>

#include "app/sim/policies/extras_policy.h"

namespace sim {

class CrystalsPolicy : public ExtrasPolicy {
 public:
  explicit CrystalsPolicy(const Catalog& catalog);

 protected:
  bool Otherwise(Player& player, const nlohmann::json& state) override;
  int PaidRow(const nlohmann::json& state) const override;
  bool CanMultiplyOffline(const nlohmann::json& state) const override;
};

std::unique_ptr<Policy> MakeCrystalsPolicy(const Catalog& catalog);

}  // namespace sim
