// Booster catalog records and the value and price rules of the three permanent boosters.
//
// `BoosterGameData` is the resource "BoosterGameData": one `BoosterData` per `BoostersType`,
// each with a short per-level table. A level the table lists uses the table's value and price;
// any other level falls back to the fixed formulas (CalcBoosterMultiplier, CalcBoosterPrice).
// `BoosterUserData` is the player's level of one booster, stored in the save record.
//
// Values: the laser's is a damage factor; the rocket's and the earnings' are percentage bonuses
// (damage × (1 + value / 100)). Lookups take the first matching catalog entry and the first
// matching table row, as the boosters shop and the game controller expect.
//
// Reading: "m_type" may be the type's name ("Laser", "Rocket", "Earning") or its number; wrong
// fields are logged as "RESOURCES: <file>: field '<path>' ..." and keep their defaults. All
// formulas are pure and single precision.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace eng {
class JsonReader;
}  // namespace eng

namespace game {

enum class BoostersType : std::int32_t { Laser = 0, Rocket = 1, Earning = 2 };
constexpr int kBoostersTypeCount = 3;

// "Laser", "Rocket", "Earning"; "?" for any other value.
const char* BoostersTypeName(BoostersType type);
std::optional<BoostersType> ParseBoostersType(std::string_view name);

struct BoosterData {
  struct DataForLevel {
    std::int32_t m_level = 0;
    float m_multiplier = 0.0f;  // value at that level
    std::int32_t m_price = 0;   // coins for reaching that level
  };

  BoostersType m_type = BoostersType::Laser;
  std::string m_descLevel0;  // shown at level 0; m_desc when empty
  std::string m_desc;
  float m_minMultiplier = 0.0f;  // carried, not used by the rules
  std::vector<DataForLevel> m_levelData;
};

struct BoosterUserData {
  BoostersType BoosterType = BoostersType::Laser;
  std::int32_t Level = 0;
};

struct BoosterGameData {
  static constexpr const char* kResourceName = "BoosterGameData";
  std::vector<BoosterData> BoosterList;
};

// Record readers (eng::JsonReader / eng::Resources::Load). Read(BoosterGameData) refuses a
// document without a "BoosterList" array; a type without an entry is logged as an error.
bool Read(const eng::JsonReader& r, BoosterData::DataForLevel& out);
bool Read(const eng::JsonReader& r, BoosterData& out);
bool Read(const eng::JsonReader& r, BoosterUserData& out);
bool Read(const eng::JsonReader& r, BoosterGameData& out);

// Reads the catalog document `json` of file `fileName`. True when nothing was logged.
bool ReadBoosterGameData(const nlohmann::json& json, BoosterGameData& out,
                         const std::string& fileName);

// The player's record as it is saved: {"BoosterType": <number>, "Level": ..}.
nlohmann::json ToJson(const BoosterUserData& data);

// Formula values, for levels the table does not list:
//   Laser 150 × 2.1^(level − 2), Rocket 1 + 0.5 × (level − 1), Earning level; other types −1.
float CalcBoosterMultiplier(BoostersType type, int level);
// Formula price of reaching `level`:
//   Laser 15000 × 3.1^(level − 2), Rocket and Earning 10000 × 3.1^(level − 1); other types −1.
float CalcBoosterPrice(BoostersType type, int level);

// The first catalog entry of `type`, or null.
const BoosterData* FindBooster(const std::vector<BoosterData>& catalog, BoostersType type);
// The first table row of `level`, or null.
const BoosterData::DataForLevel* FindLevelRow(const BoosterData& booster, int level);
// The player's level of `type`: the first record of that type; 0 without one (or without a list).
int BoosterLevel(const std::vector<BoosterUserData>* records, BoostersType type);

// Value of `type` at `level` (a real level, not −1): the table row's, else the formula's;
// −1 when the catalog has no entry for the type.
float BoosterMultiplier(const std::vector<BoosterData>& catalog, BoostersType type, int level);
// Coin price of reaching `level`: the table row's, else the formula's; 0 when the catalog has no
// entry for the type.
float BoosterPriceForLevel(const std::vector<BoosterData>& catalog, BoostersType type, int level);

// The highest level of `type` from which the next level's price and value are still finite
// numbers (the formulas grow by a factor of 3.1 a level, so a float runs out near level 80).
// Saved levels above it are read as it and the shop never buys past it, so no price or value
// shown is ever infinite.
int MaxBoosterLevel(const std::vector<BoosterData>& catalog, BoostersType type);

// The laser and rocket values as the game uses them: a value of exactly 0 means "no change", 1.
float BoostValueOrOne(float value);

// How the values act.
// Rocket hit: d × M + d × M × B / 100 (B the rocket booster's percentage).
float RocketHitDamage(float damage, float damageMultiplier, float rocketBoost);
// Laser shot: base × laser value × M.
float LaserShotDamage(float baseLaserDamage, float laserBoost, float damageMultiplier);
// Offline reward taken: o × m + o × m × E / 100 (E the earnings booster's percentage).
float OfflineRewardTaken(float reward, float multiplier, float earningsBoost);

}  // namespace game
