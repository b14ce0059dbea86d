#include "app/sim/purchases.h"

#include <algorithm>

#include "app/sim/board_moves.h"
#include "app/sim/player.h"
#include "game/battlefield/laser_strike.h"
#include "game/core/game_controller.h"

namespace sim {

using nlohmann::json;

void SitThroughAdvert(Player& player) {
  // The advert's notifications reach the game a frame after it ends; a few frames more let the
  // reward land before the player looks again.
  for (int guard = 0; guard < 600 && player.Look()["advertShowing"].get<bool>(); ++guard)
    player.Wait(1.0);
  player.Wait(0.1);
}

bool TakeRocketWith(Player& player, const json& before, const std::string& target, Way way,
                    int row) {
  const int rockets = RocketsOnBoard(before);
  const int crystals = before["crystals"].get<int>();
  if (!(row >= 0 ? player.ClickInList(target, row) : player.Click(target))) return false;
  const json& after = player.Look();
  if (after["advertShowing"].get<bool>()) {
    player.ledger().AdvertWatched();
    SitThroughAdvert(player);
  }
  const json& now = player.Look();
  if (RocketsOnBoard(now) <= rockets) return false;
  // Only the buy button charges coins here; the other ways are paid in crystals or adverts.
  player.ledger().Bought(way, way == Way::BuyButton ? before["prices"]["default"].get<float>() : 0.0f);
  player.ledger().CrystalsSpent(std::max(crystals - now["crystals"].get<int>(), 0));
  return true;
}

bool BuyDefault(Player& player, const json& s) {
  if (FreeCell(s) < 0 || s["coins"].get<float>() < s["prices"]["default"].get<float>())
    return false;
  return TakeRocketWith(player, s, "btnBuyRocket", Way::BuyButton);
}

bool BuyShopRow(Player& player, const json& s, int row) {
  const std::string target = "ShopWindow/row:" + std::to_string(row) + "/btnBuy";
  const float price = s["prices"]["rockets"][row].get<float>();
  const int rockets = RocketsOnBoard(s);
  if (!player.ClickInList(target, row)) return false;
  const json& now = player.Look();
  // An affordable row below the shop's best may turn into the upgrade offer instead; the
  // offer's own answer books what it gives.
  if (RocketsOnBoard(now) <= rockets) return false;
  player.ledger().Bought(Way::ShopCoins, price);
  return true;
}

bool BuyBooster(Player& player, const json& s, const std::string& type) {
  const json& rows = s["boostersShop"];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]["type"] != type) continue;
    const int level = s["boosters"][type].get<int>();
    const float coins = s["coins"].get<float>();
    if (!player.Click("BoostersShopWindow/row:" + std::to_string(i) + "/btnBuy")) return false;
    const json& now = player.Look();
    if (now["boosters"][type].get<int>() <= level) return false;
    player.ledger().BoosterBought(std::max(coins - now["coins"].get<float>(), 0.0f));
    return true;
  }
  return false;
}

void CollectOfflineWith(Player& player, const json& s, const std::string& target,
                        int multiplier) {
  const float coins = s["coins"].get<float>();
  const int crystals = s["crystals"].get<int>();
  if (!player.Click(target)) return;
  if (player.Look()["advertShowing"].get<bool>()) {
    player.ledger().AdvertWatched();
    SitThroughAdvert(player);
  }
  const json& now = player.Look();
  if (now["offlineReward"].get<float>() > 0.0f) return;  // not paid (an advert not watched)
  player.ledger().OfflineTaken(std::max(now["coins"].get<float>() - coins, 0.0f), multiplier);
  player.ledger().CrystalsSpent(std::max(crystals - now["crystals"].get<int>(), 0));
}

bool TakeBoost(Player& player, const std::string& button, const char* boostField) {
  if (!player.Click(button)) return false;
  if (!player.Look()["advertShowing"].get<bool>()) return false;
  player.ledger().AdvertWatched();
  SitThroughAdvert(player);
  return player.Look()[boostField]["on"].get<bool>();
}

void FireLaser(Player& player, const json& s) {
  // What a shot deals, read off the game as its laser computes it; the tap itself goes through
  // the automation interface like a finger's.
  game::GameController* gc = game::GameController::Instance();
  if (!gc || !gc->laserStrike || !s["castle"].is_object()) return;
  const float damage = gc->GetGameSettings().BASE_LASER_DAMAGE * gc->LaserDamageBoost() *
                       gc->DamageMultiplier;
  const float hpLeft = s["castle"]["hp"].get<float>();
  const bool ready = gc->laserStrike->cooldownTimer <= 0.0f;
  player.Tap("castle");
  if (ready && gc->laserStrike->cooldownTimer > 0.0f)
    player.ledger().LaserPaid(std::min(damage, hpLeft));
}

}  // namespace sim
