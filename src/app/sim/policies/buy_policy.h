// The buy button and merging, nothing else: the plainest way to play.
#pragma once

#include <memory>

#include "app/sim/policy.h"

namespace sim {

class BuyPolicy : public Policy {
 public:
  bool Play(Player& player, const nlohmann::json& state) override;
};

std::unique_ptr<Policy> MakeBuyPolicy(const Catalog& catalog);

}  // namespace sim
