#include "app/sim/policies/shop_policy.h"

#include <algorithm>

#include "app/sim/board_moves.h"
#include "app/sim/player.h"
#include "app/sim/purchases.h"
#include "game/core/game_controller.h"

namespace sim {

using nlohmann::json;

bool Fits(const json& s, int level) {
  const int free = FreeCells(s);
  return free >= 2 || (free == 1 && HasIdle(s, level));
}

namespace {

// Whether row i of the shop sells for coins: what the row shows once the shop was opened, else
// the rule the shop follows (the first row, and every row up to four below the best).
bool SoldForCoins(const json& s, int i) {
  const json& row = s["shop"].is_array() && i < static_cast<int>(s["shop"].size()) ? s["shop"][i]
                                                                                   : json();
  if (row.is_object() && row["offer"].is_string()) return row["offer"] == "coins";
  const int level = s["level"].get<int>();
  return i == 0 || (i >= 1 && i <= level - 4);
}

}  // namespace

bool ShopPolicy::Otherwise(Player&, const json&) { return false; }

ShopPolicy::Choice ShopPolicy::Best(const json& s, bool shopRowsOnly) const {
  Choice best;
  const float launchPeriod = game::GameController::TimeBetweenLaunches();
  auto consider = [&](Choice::Kind kind, int index, float price, double dps) {
    if (price <= 0.0f) return;
    const double value = dps / price;
    if (value > best.value) best = {kind, index, price, value};
  };
  const int level = s["level"].get<int>();
  const json& prices = s["prices"]["rockets"];
  const int n = std::min<int>(static_cast<int>(prices.size()), catalog_.damage.size());
  // A twin for an idle rocket merges at once: the next level's damage for the price, and a
  // cell freed; a tidy player prefers it.
  auto worth = [&](int i) {
    return HasIdle(s, i) && i + 1 < n ? catalog_.damage[i + 1] - catalog_.damage[i]
                                      : catalog_.damage[i];
  };
  if (!shopRowsOnly) {
    const int d = std::max(level - 8, 0);
    if (d < n && Fits(s, d))
      consider(Choice::BuyButton, d, s["prices"]["default"].get<float>(), worth(d) / launchPeriod);
  }
  for (int i = 0; i < n; ++i)
    if (SoldForCoins(s, i) && Fits(s, i) &&
        !(i == shunnedRow_ && s["time"].get<double>() < shunnedUntil_))
      consider(Choice::ShopRow, i, prices[i].get<float>(), worth(i) / launchPeriod);
  if (!shopRowsOnly) {
    const std::size_t b = s["boosters"]["Rocket"].get<std::size_t>();
    if (b + 1 < catalog_.rocketBoost.size()) {
      const BoosterStep& now = catalog_.rocketBoost[b];
      const BoosterStep& next = catalog_.rocketBoost[b + 1];
      consider(Choice::RocketBooster, static_cast<int>(b + 1), next.price,
               s["baseDps"].get<double>() * (next.bonus - now.bonus) / 100.0);
    }
  }
  return best;
}

bool ShopPolicy::Play(Player& player, const json& s) {
  if (BoardMove(player, s)) return true;
  const Choice c = Best(s, false);
  if (c.kind != Choice::None && c.price <= s["coins"].get<float>()) {
    switch (c.kind) {
      case Choice::BuyButton: return BuyDefault(player, s);
      case Choice::ShopRow: return player.Click("btnShop");
      case Choice::RocketBooster: return player.Click("btnUpgrade");
      case Choice::None: break;
    }
  }
  return Otherwise(player, s);
}

void ShopPolicy::InShop(Player& player, const json& s) {
  const Choice c = Best(s, true);
  if (c.kind == Choice::ShopRow && c.price <= s["coins"].get<float>() &&
      BuyShopRow(player, s, c.index))
    return;
  if (c.kind == Choice::ShopRow && c.price <= s["coins"].get<float>()) {
    shunnedRow_ = c.index;
    shunnedUntil_ = s["time"].get<double>() + 60.0;
  }
  // Nothing more to buy here, or the row did not sell (the upgrade offer took over, or it is
  // out of view): leave.
  if (player.Look()["state"] == "ShopState") Policy::InShop(player, player.seen());
}

void ShopPolicy::InBoostersShop(Player& player, const json& s) {
  const Choice c = Best(s, false);
  if (c.kind == Choice::RocketBooster && c.price <= s["coins"].get<float>() &&
      BuyBooster(player, s, "Rocket"))
    return;
  Policy::InBoostersShop(player, s);
}

std::unique_ptr<Policy> MakeShopPolicy(const Catalog& catalog) {
  return std::make_unique<ShopPolicy>(catalog);
}

}  // namespace sim
