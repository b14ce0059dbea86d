// Ledger: what a simulated player got, and where from.
//
// Counts rockets by the way they were got, adverts watched, offline rewards taken, coins by
// source and spending, and the moments of progress (each new rocket level, each castle beaten).
// Times are on the player's timeline: game time plus the time spent away.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace sim {

// The ways a rocket reaches the board.
enum class Way { BuyButton = 0, ShopCoins, ShopCrystals, ShopAdvert, UpgradeOffer };
inline constexpr int kWayCount = 5;
const char* WayName(Way way);

// Where coins come from.
enum class Source { Rockets = 0, Laser, Offline };
inline constexpr int kSourceCount = 3;
const char* SourceName(Source source);

struct Milestone {
  double timeline = 0.0;  // seconds on the player's timeline
  double played = 0.0;    // game seconds
};

class Ledger {
 public:
  void Bought(Way way, float coinsSpent);
  void BoosterBought(float coinsSpent);
  void AdvertWatched() { ++adverts_; }
  void InterstitialSeen() { ++interstitials_; }
  void OfflineTaken(float coins, int multiplier);
  void LaserPaid(float coins);
  void CrystalsSpent(int crystals) { crystalsSpent_ += crystals; }

  // Called with what the game shows now: records a new best level or a castle beaten, and
  // works out the rockets' share of the coins from the change of the balance.
  void Observe(float coins, int level, int castlesBeaten, double timeline, double played);

  int rockets(Way way) const { return bought_[static_cast<int>(way)]; }
  int adverts() const { return adverts_; }
  int interstitials() const { return interstitials_; }
  int offlineTaken() const { return offlineTaken_; }
  double income(Source source) const { return income_[static_cast<int>(source)]; }
  double rocketSpending() const { return rocketSpending_; }
  double boosterSpending() const { return boosterSpending_; }
  int crystalsSpent() const { return crystalsSpent_; }
  // Level n reached, for every level from 1 up to the best.
  const std::map<int, Milestone>& levels() const { return levels_; }
  // The n-th castle beaten (1-based).
  const std::vector<Milestone>& castles() const { return castles_; }
  const std::map<int, int>& offlineByMultiplier() const { return offlineByMultiplier_; }

 private:
  std::array<int, kWayCount> bought_{};
  std::array<double, kSourceCount> income_{};
  double rocketSpending_ = 0.0;
  double boosterSpending_ = 0.0;
  int adverts_ = 0;
  int interstitials_ = 0;
  int offlineTaken_ = 0;
  int crystalsSpent_ = 0;
  std::map<int, int> offlineByMultiplier_;
  std::map<int, Milestone> levels_;
  std::vector<Milestone> castles_;
  bool seenCoins_ = false;
  double lastCoins_ = 0.0;
  double accountedSinceLast_ = 0.0;  // spending and non-rocket income since the last look
  int bestLevel_ = 0;
};

}  // namespace sim
