// SaveGame: the whole game state that survives a restart, stored as JSON text under the
// preference key "MySettings". Members are written in declaration order under exactly these
// names. The rocket and booster lists are shared with their managers (the managers change the
// very lists stored here, so the next save writes them); an absent list is null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/battlefield/booster_data.h"
#include "game/battlefield/rocket_data.h"

namespace game {

using RocketUserList = std::vector<RocketUserData>;
using BoosterUserList = std::vector<BoosterUserData>;

struct SaveGame {
  float Coins = 10000.0f;
  int currLevel = 0;
  std::shared_ptr<RocketUserList> rocketData;  // null = absent
  std::vector<int> CellRocket;
  std::vector<int> LauncherCell;
  bool hasCellRocket = false;    // the member was present in the JSON
  bool hasLauncherCell = false;  // the member was present in the JSON
  int castleLevel = 0;
  int castlePhase = 0;
  float castleHP = 0.0f;
  std::int64_t lastTimeSaved = 0;  // packed local date (see DateTimeBinary)
  int cellsUnlocked = 10;
  int launchersUnlocked = 6;
  float launchTimeBoostTimer = 0.0f;
  float dpsBoostTimer = 0.0f;
  int Crystals = 6;
  std::shared_ptr<BoosterUserList> boostersData;  // null = absent
  bool enableAds = true;
  int tutorialStep = 0;
  std::int64_t lastTimeShowRateMe = 0;
  bool disableRateMe = false;
  bool needLevelRewarded = false;
  bool isSoundEnabled = true;
  bool isVibroEnabled = true;
  // Members the game added later (older records lack them, older games ignore them):
  // the newest moment whose time away has been paid for (packed local date; 0 = none), so a
  // device clock set forward and back cannot pay the same time again.
  std::int64_t offlinePaidThrough = 0;
  // transaction ids of the store purchases already credited, oldest first (the newest
  // kMaxPaidTransactions), so a purchase the store delivers again after a crash between the
  // credit and its confirmation is confirmed without being credited twice.
  std::vector<std::string> paidTransactions;
};

// The paid transaction ids a record keeps. A purchase is confirmed to the store moments after
// its credit is saved, so only the newest few can ever come again; the rest is history.
inline constexpr std::size_t kMaxPaidTransactions = 256;

// The JSON text of a record, members in declaration order.
std::string ToJson(const SaveGame& save);
// Parses a record; false (and `error` filled) when the text is not a valid record. Values that
// the game cannot hold are clamped or dropped later, when the record is applied.
bool FromJson(const std::string& text, SaveGame& out, std::string& error);

}  // namespace game
