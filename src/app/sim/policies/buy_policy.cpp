/*
 * Tries a board move first; the buy button gets its turn only when that returns false.
 */
#include "app/sim/policies/buy_policy.h"

#include "app/sim/board_moves.h"
#include "app/sim/purchases.h"

namespace sim {

bool BuyPolicy::Play(Player& player, const nlohmann::json& s) {
  return BoardMove(player, s) || BuyDefault(player, s);
}

std::unique_ptr<Policy> MakeBuyPolicy(const Catalog&) { return std::make_unique<BuyPolicy>(); }

}  // namespace sim
