#include "app/sim/policies/extras_policy.h"

#include <string>

#include "app/sim/player.h"
#include "app/sim/purchases.h"

namespace sim {

using nlohmann::json;

void ExtrasPolicy::InShop(Player& player, const json& s) {
  const int row = PaidRow(s);
  if (row >= 0 &&
      TakeRocketWith(player, s, "ShopWindow/row:" + std::to_string(row) + "/" + buttons_.shopRow,
                     buttons_.shopWay, row))
    return;
  ShopPolicy::InShop(player, player.Look());
}

void ExtrasPolicy::CollectOffline(Player& player, const json& s) {
  if (CanMultiplyOffline(s)) {
    CollectOfflineWith(player, s, std::string("OfflineEarningsWindow/") + buttons_.offline,
                       buttons_.offlineMultiplier);
    if (!player.Look()["offline"].is_object()) return;
  }
  Policy::CollectOffline(player, player.Look());
}

void ExtrasPolicy::AnswerUpgradeOffer(Player& player, const json& s) {
  // The better rocket only when it fits the board as the chosen one would have: a board
  // full of rockets that cannot merge is a dead end, since nothing leaves the board.
  if (Fits(s, s["level"].get<int>() - 4) &&
      TakeRocketWith(player, s, std::string("UpgradeRocketWindow/") + buttons_.upgradeOffer,
                     Way::UpgradeOffer))
    return;
  if (player.Look()["state"] == "UpgradeRocketState") Policy::AnswerUpgradeOffer(player, player.seen());
}

}  // namespace sim
