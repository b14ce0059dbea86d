// The player who drops in: ten minutes of best-value play, then eight hours away (the offline
// reward's cap), again and again; the offline reward is taken plain.
#pragma once

#include <memory>

#include "app/sim/policies/shop_policy.h"

namespace sim {

class AwayPolicy : public ShopPolicy {
 public:
  static constexpr double kSession = 10.0 * 60.0;
  static constexpr double kAway = 8.0 * 3600.0;

  using ShopPolicy::ShopPolicy;
  double LeaveNow(const Player& player) override;

 private:
  double sessionStart_ = 0.0;  // game time the current session began
};

std::unique_ptr<Policy> MakeAwayPolicy(const Catalog& catalog);

}  // namespace sim
