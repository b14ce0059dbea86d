/*
 * Books a simulated player's coins and progress. Spending and known income also go into a running
 * total, which Observe takes out of the change in balance to find what the rockets earned, then
 * resets. An event must therefore be booked before the Observe that sees its coins.
 */
#include "app/sim/ledger.h"

namespace sim {

const char* WayName(Way way) {
  switch (way) {
    case Way::BuyButton: return "buy_button";
    case Way::ShopCoins: return "shop_coins";
    case Way::ShopCrystals: return "shop_crystals";
    case Way::ShopAdvert: return "shop_advert";
    case Way::UpgradeOffer: return "upgrade_offer";
  }
  return "?";
}

const char* SourceName(Source source) {
  switch (source) {
    case Source::Rockets: return "rockets";
    case Source::Laser: return "laser";
    case Source::Offline: return "offline";
  }
  return "?";
}

void Ledger::Bought(Way way, float coinsSpent) {
  ++bought_[static_cast<int>(way)];
  rocketSpending_ += coinsSpent;
  accountedSinceLast_ -= coinsSpent;
}

void Ledger::BoosterBought(float coinsSpent) {
  boosterSpending_ += coinsSpent;
  accountedSinceLast_ -= coinsSpent;
}

void Ledger::LaserPaid(float coins) {
  income_[static_cast<int>(Source::Laser)] += coins;
  accountedSinceLast_ += coins;
}

void Ledger::OfflineTaken(float coins, int multiplier) {
  ++offlineTaken_;
  ++offlineByMultiplier_[multiplier];
  income_[static_cast<int>(Source::Offline)] += coins;
  accountedSinceLast_ += coins;
}

void Ledger::Observe(float coins, int level, int castlesBeaten, double timeline, double played) {
  // Laser income is booked as it is paid, so only what the change of balance does not explain
  // (booster spending is booked with it below) is the rockets' hits.
  if (seenCoins_) {
    const double change = static_cast<double>(coins) - lastCoins_;
    // From 100 to 130 coins with 50 spent, the change is 30 and the accounted sum -50, so rockets
    // earned 80.
    const double rockets = change - accountedSinceLast_;
    if (rockets > 0) income_[static_cast<int>(Source::Rockets)] += rockets;
  }
  // The first look only sets the baseline, so a starting balance is not income.
  seenCoins_ = true;
  lastCoins_ = coins;
  accountedSinceLast_ = 0.0;
  // A jump from level 2 to 5 gives 3, 4 and 5 the same moment.
  for (int n = bestLevel_ + 1; n <= level; ++n) levels_[n] = {timeline, played};
  if (level > bestLevel_) bestLevel_ = level;
  while (static_cast<int>(castles_.size()) < castlesBeaten) castles_.push_back({timeline, played});
}

}  // namespace sim
