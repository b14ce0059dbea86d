// Balance: a simple greedy player on the shipped rocket catalog and castles.
//
// The player starts from the first-launch record (10000 coins, one level-0 rocket, 10 cells and
// 6 pads open), acts at most every half second and always does the first of: merge the highest
// pair on the board; buy the rocket with the most damage per coin among those sold for coins
// (the buy button's level and the shop's coin rows), keeping the last free cell for a rocket that
// merges at once. The best rockets stand on the pads, which fire every 2 s; a shot lands 5 s after
// it is fired (2 s lift-off, 3 s flight) and pays its damage, capped at what the castle has left.
// A fallen castle clears the rockets in the air, and the next one arrives 8 s later (reward
// window and the turn of the environment). No boosters, lasers, crystals or adverts: what is
// left to a player who uses none of them.
//
// This catches content mistakes: the first castle must fall within a few minutes, and every
// castle must take longer than the one before (progress keeps being felt) but not absurdly so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data_test_support.h"
#include "game/battlefield/booster_data.h"
#include "game/battlefield/castle_data.h"
#include "game/battlefield/rocket_data.h"

namespace game {
namespace balance_test {

using test::LoadJsonFile;
using test::ResourcePath;

constexpr float kTick = 0.1f;
constexpr int kTicksPerAction = 5;         // one action per 0.5 s
constexpr float kLaunchPeriod = 2.0f;      // the pads' launch period
constexpr float kFirstLaunchDelay = 0.1f;  // a pad's timer when a rocket is put on it
constexpr float kShotTravel = 5.0f;        // lift-off plus flight
constexpr float kCastleChangeover = 8.0f;
constexpr float kGiveUpAfter = 3.0f * 3600.0f;  // per castle

struct Shot {
  float landsAt;
  float damage;
};

struct Pad {
  int level = -1;  // -1: free
  float timer = 0.0f;
  std::vector<Shot> inFlight;
};

class GreedyPlayer {
 public:
  GreedyPlayer(const std::vector<RocketData>& catalog, float rocketBoost)
      : catalog_(catalog), priceLevel_(catalog.size(), 0), rocketBoost_(rocketBoost) {
    for (std::size_t i = 0; i < catalog.size(); ++i) priceLevel_[i] = catalog[i].priceLevel;
  }

  // Seconds each castle took, from its arrival to its fall; empty where the player gave up.
  std::vector<float> Play(const std::vector<float>& castleHP) {
    std::vector<float> took;
    long tick = 0;
    for (float total : castleHP) {
      float hp = total;
      const long arrival = tick;
      const long giveUp = tick + static_cast<long>(kGiveUpAfter / kTick);
      while (hp > 0.0f && tick < giveUp) {
        const float now = static_cast<float>(tick) * kTick;
        if (tick % kTicksPerAction == 0) Act();
        FillPads();
        Fire(now, hp);
        ++tick;
      }
      if (hp > 0.0f) return took;
      took.push_back(static_cast<float>(tick - arrival) * kTick);
      for (Pad& pad : pads_) pad.inFlight.clear();
      tick += static_cast<long>(kCastleChangeover / kTick);
    }
    return took;
  }

  int level() const { return level_; }

 private:
  float Price(int i) const { return CalculatePrice(i, catalog_[i].startPrice, priceLevel_[i]); }

  void RaiseLevel(int value) {
    if (value <= level_) return;
    level_ = value;
    // Cells and pads opened by the level just reached.
    static const std::map<int, std::pair<int, int>> kUnlocks = {
        {2, {1, 0}}, {4, {2, 2}}, {6, {2, 0}}, {7, {0, 2}}};
    if (auto it = kUnlocks.find(value); it != kUnlocks.end()) {
      cells_ += it->second.first;
      padCount_ += it->second.second;
    }
  }

  void Act() {
    std::map<int, int> count;
    for (int lv : board_) ++count[lv];
    for (auto it = count.rbegin(); it != count.rend(); ++it) {
      if (it->second < 2 || it->first + 1 >= static_cast<int>(catalog_.size())) continue;
      const int lv = it->first;
      board_.erase(std::find(board_.begin(), board_.end(), lv));
      board_.erase(std::find(board_.begin(), board_.end(), lv));
      board_.push_back(lv + 1);
      RaiseLevel(lv + 1);
      return;
    }
    std::vector<int> offers = {DefaultRocketIndex(level_), 0};
    for (int i = 1; i <= level_ - 4; ++i) offers.push_back(i);
    int best = offers[0];
    for (int i : offers)
      if (catalog_[i].damage / Price(i) > catalog_[best].damage / Price(best)) best = i;
    const int free = cells_ - static_cast<int>(board_.size());
    const bool fits = free >= 2 || (free == 1 && count.count(best) > 0);
    if (!fits || Price(best) > coins_) return;
    coins_ -= Price(best);
    ++priceLevel_[best];
    board_.push_back(best);
  }

  // The best rockets stand on the pads; a pad whose rocket changes starts over.
  void FillPads() {
    std::vector<int> wanted = board_;
    std::sort(wanted.rbegin(), wanted.rend());
    if (static_cast<int>(wanted.size()) > padCount_) wanted.resize(padCount_);
    std::vector<bool> kept(pads_.size(), false);
    for (int j = 0; j < padCount_; ++j) {
      auto it = std::find(wanted.begin(), wanted.end(), pads_[j].level);
      if (pads_[j].level >= 0 && it != wanted.end()) {
        wanted.erase(it);
        kept[j] = true;
      }
    }
    for (int j = 0; j < padCount_; ++j) {
      if (kept[j]) continue;
      pads_[j].inFlight.clear();
      if (wanted.empty()) {
        pads_[j].level = -1;
        continue;
      }
      pads_[j].level = wanted.front();
      pads_[j].timer = kFirstLaunchDelay;
      wanted.erase(wanted.begin());
    }
  }

  void Fire(float now, float& hp) {
    for (int j = 0; j < padCount_; ++j) {
      Pad& pad = pads_[j];
      if (pad.level < 0) continue;
      pad.timer -= kTick;
      if (pad.timer < 0.0f) {
        pad.timer = kLaunchPeriod;
        pad.inFlight.push_back(
            {now + kShotTravel, RocketHitDamage(catalog_[pad.level].damage, 1.0f, rocketBoost_)});
      }
    }
    for (int j = 0; j < padCount_ && hp > 0.0f; ++j) {
      auto& shots = pads_[j].inFlight;
      while (!shots.empty() && shots.front().landsAt <= now && hp > 0.0f) {
        coins_ += std::min(hp, shots.front().damage);
        hp -= shots.front().damage;
        shots.erase(shots.begin());
      }
    }
  }

  const std::vector<RocketData>& catalog_;
  std::vector<int> priceLevel_;
  float rocketBoost_;
  float coins_ = 10000.0f;
  std::vector<int> board_ = {0};
  int level_ = 0;
  int cells_ = 10;
  int padCount_ = 6;
  std::vector<Pad> pads_ = std::vector<Pad>(10);
};

TEST(Balance, CastlesFallInMinutesAndEachTakesLongerButNotAbsurdlySo) {
  RocketGameData rockets;
  ASSERT_TRUE(ReadRocketGameData(LoadJsonFile(ResourcePath("RocketGameData.json")), rockets,
                                 "RocketGameData.json"));
  BoosterGameData boosters;
  ASSERT_TRUE(ReadBoosterGameData(LoadJsonFile(ResourcePath("BoosterGameData.json")), boosters,
                                  "BoosterGameData.json"));
  // The round's last castle is the long game (see data/README.md); the rest fall in minutes.
  std::vector<float> castleHP;
  for (int n = 0; n < kLevelSceneCount - 1; ++n) {
    const std::string file = "scenes/" + LevelSceneName(n) + ".json";
    CastleData castle;
    ASSERT_TRUE(ReadLevelSceneCastle(LoadJsonFile(ResourcePath(file)), castle, file));
    castleHP.push_back(CastleMaxHP(castle));
  }
  // The rocket booster at level 0, as the game applies it to every hit.
  const float rocketBoost =
      BoostValueOrOne(BoosterMultiplier(boosters.BoosterList, BoostersType::Rocket, 0));

  GreedyPlayer player(rockets.RocketList, rocketBoost);
  const std::vector<float> took = player.Play(castleHP);
  ASSERT_EQ(took.size(), castleHP.size()) << "the player got stuck on castle " << took.size();

  std::string table;
  for (std::size_t n = 0; n < took.size(); ++n) {
    char line[96];
    std::snprintf(line, sizeof line, "Level%zu: %.0f hp, %.1f min\n", n, castleHP[n],
                  took[n] / 60.0f);
    table += line;
  }
  SCOPED_TRACE(table);
  std::printf("%sbest rocket level after the first round: %d\n", table.c_str(), player.level());

  EXPECT_GE(took[0], 60.0f);
  EXPECT_LE(took[0], 360.0f);
  for (std::size_t n = 1; n < took.size(); ++n) {
    EXPECT_GT(took[n], took[n - 1]) << "Level" << n;
    EXPECT_LT(took[n], 4.0f * took[n - 1]) << "Level" << n;
  }
}

}  // namespace
}  // namespace game
