#include "app/sim/policies/crystals_policy.h"

#include "app/sim/board_moves.h"
#include "app/sim/player.h"
#include "app/sim/purchases.h"

namespace sim {

using nlohmann::json;

namespace {

// The best affordable crystal row whose rocket fits, or -1.
int CrystalRow(const json& s) {
  const json& rows = s["shop"];
  for (int i = rows.is_array() ? static_cast<int>(rows.size()) - 1 : -1; i >= 0; --i)
    if (rows[i]["offer"] == "crystals" && Fits(s, i)) return i;
  return -1;
}

}  // namespace

bool CrystalsPolicy::Otherwise(Player& player, const json& s) {
  // The rows keep their offers current once the shop was first opened; open it once to see.
  const bool unseen = !s["shop"].is_array() || s["shop"].empty() || s["shop"][0]["offer"].is_null();
  if ((unseen && s["level"].get<int>() >= 3) || CrystalRow(s) >= 0) return player.Click("btnShop");
  return false;
}

void CrystalsPolicy::InShop(Player& player, const json& s) {
  const int row = CrystalRow(s);
  if (row >= 0 &&
      TakeRocketWith(player, s, "ShopWindow/row:" + std::to_string(row) + "/btnRocketForCrystal",
                     Way::ShopCrystals, row))
    return;
  ShopPolicy::InShop(player, player.Look());
}

void CrystalsPolicy::CollectOffline(Player& player, const json& s) {
  if (s["crystals"].get<int>() >= 3) {
    CollectOfflineWith(player, s, "OfflineEarningsWindow/btnForCrystals", 3);
    if (!player.Look()["offline"].is_object()) return;
  }
  Policy::CollectOffline(player, player.Look());
}

void CrystalsPolicy::AnswerUpgradeOffer(Player& player, const json& s) {
  // The better rocket only when it fits the board as the chosen one would have: a board
  // full of rockets that cannot merge is a dead end, since nothing leaves the board.
  if (Fits(s, s["level"].get<int>() - 4) &&
      TakeRocketWith(player, s, "UpgradeRocketWindow/btnCrystals", Way::UpgradeOffer))
    return;
  if (player.Look()["state"] == "UpgradeRocketState") Policy::AnswerUpgradeOffer(player, player.seen());
}

std::unique_ptr<Policy> MakeCrystalsPolicy(const Catalog& catalog) {
  return std::make_unique<CrystalsPolicy>(catalog);
}

}  // namespace sim
