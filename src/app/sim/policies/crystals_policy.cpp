#include "app/sim/policies/crystals_policy.h"

#include "app/sim/player.h"

namespace sim {

using nlohmann::json;

CrystalsPolicy::CrystalsPolicy(const Catalog& catalog)
    : ExtrasPolicy(catalog,
                   {"btnRocketForCrystal", Way::ShopCrystals, "btnForCrystals", 3, "btnCrystals"}) {}

// The best affordable crystal row whose rocket fits.
int CrystalsPolicy::PaidRow(const json& s) const {
  const json& rows = s["shop"];
  for (int i = rows.is_array() ? static_cast<int>(rows.size()) - 1 : -1; i >= 0; --i)
    if (rows[i]["offer"] == "crystals" && Fits(s, i)) return i;
  return -1;
}

bool CrystalsPolicy::CanMultiplyOffline(const json& s) const {
  return s["crystals"].get<int>() >= 3;
}

bool CrystalsPolicy::Otherwise(Player& player, const json& s) {
  // The rows keep their offers current once the shop was first opened; open it once to see.
  const bool unseen = !s["shop"].is_array() || s["shop"].empty() || s["shop"][0]["offer"].is_null();
  if ((unseen && s["level"].get<int>() >= 3) || PaidRow(s) >= 0) return player.Click("btnShop");
  return false;
}

std::unique_ptr<Policy> MakeCrystalsPolicy(const Catalog& catalog) {
  return std::make_unique<CrystalsPolicy>(catalog);
}

}  // namespace sim
