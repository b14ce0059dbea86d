/*
 * Reads the booster catalog and the player's records from JSON and works out levels, values and
 * prices from them. Reading goes from the document through its entries to their level rows; a
 * wrong field is reported and reading carries on, so one mistake does not lose the catalog. The
 * lookups then ask the table first and the formulas second, and the level limit is found by
 * probing those same lookups. Nothing here keeps state: catalog and records are passed in by the
 * caller.
 */
#include "game/battlefield/booster_data.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/data_fields.h"

namespace game {
namespace {

// Guards the casts from a raw number to BoostersType, and with them the array indexed by type in
// Read(BoosterGameData). It relies on the enumerators running from 0 without gaps.
bool ValidType(std::int32_t raw) {
  return raw >= 0 && raw < kBoostersTypeCount;
}

// "m_type" is written by name in the catalog; numbers are accepted as the save writes them.
bool ReadTypeField(const eng::JsonReader& r, std::string_view field, BoostersType& out) {
  // On each failing path `out` is left untouched, so the entry keeps the type it had before the
  // read.
  if (!r.Has(field)) {
    r.Error(field, "is missing");
    return false;
  }
  const nlohmann::json& j = *r.json().find(field);
  if (j.is_string()) {
    const auto type = ParseBoostersType(j.get<std::string>());
    if (!type) {
      r.Error(field, "names no booster (Laser, Rocket, Earning): \"" + j.get<std::string>() + "\"");
      return false;
    }
    out = *type;
    return true;
  }
  std::int32_t raw = 0;
  if (!r.Field(field, raw)) return false;
  if (!ValidType(raw)) {
    r.Error(field, "should be 0 (Laser), 1 (Rocket) or 2 (Earning) but is " + std::to_string(raw));
    return false;
  }
  out = static_cast<BoostersType>(raw);
  return true;
}

}  // namespace

const char* BoostersTypeName(BoostersType type) {
  switch (type) {
    case BoostersType::Laser:
      return "Laser";
    case BoostersType::Rocket:
      return "Rocket";
    case BoostersType::Earning:
      return "Earning";
  }
  return "?";
}

// Compares with the names BoostersTypeName gives, so the two stay in step. The match is
// case-sensitive, and "?" is not accepted because only real types are tried.
std::optional<BoostersType> ParseBoostersType(std::string_view name) {
  for (int i = 0; i < kBoostersTypeCount; ++i) {
    const auto type = static_cast<BoostersType>(i);
    if (name == BoostersTypeName(type)) return type;
  }
  return std::nullopt;
}

// Returns true even when a field is wrong: the trouble is reported through `r` and the row is kept
// with what could be read.
bool Read(const eng::JsonReader& r, BoosterData::DataForLevel& out) {
  if (r.Require("m_level", out.m_level)) CheckRange(r, "m_level", out.m_level, 0, 1000000, 0);
  r.Require("m_multiplier", out.m_multiplier);
  if (r.Require("m_price", out.m_price))
    CheckRange(r, "m_price", out.m_price, 0, std::numeric_limits<std::int32_t>::max(), 0);
  WarnUnknownFields(r, {"m_level", "m_multiplier", "m_price"});
  return true;
}

bool Read(const eng::JsonReader& r, BoosterData& out) {
  ReadTypeField(r, "m_type", out.m_type);
  r.Field("m_descLevel0", out.m_descLevel0);
  r.Field("m_desc", out.m_desc);
  r.Field("m_minMultiplier", out.m_minMultiplier);
  r.Field("m_levelData", out.m_levelData);
  // Lookups take the first row of a level, so a repeated level is dead data.
  std::set<std::int32_t> seen;
  for (std::size_t i = 0; i < out.m_levelData.size(); ++i) {
    // insert().second is false when the level was already seen. With levels 1, 2, 2 the row at
    // index 2 is reported; it stays in the vector, but FindLevelRow stops at the earlier one.
    if (seen.insert(out.m_levelData[i].m_level).second) continue;
    eng::Log::Warning(BoostersLog::RepeatedLevel,
                      r.where() + ": field '" + r.path() + ".m_levelData[" + std::to_string(i) +
                          "]' repeats level " + std::to_string(out.m_levelData[i].m_level) +
                          "; the first row of that level is used");
  }
  WarnUnknownFields(r, {"m_type", "m_descLevel0", "m_desc", "m_minMultiplier", "m_levelData"});
  return true;
}

bool Read(const eng::JsonReader& r, BoosterUserData& out) {
  // Starts from the current type and is cast back only after ValidType, so a refused number leaves
  // BoosterType as it was.
  std::int32_t raw = static_cast<std::int32_t>(out.BoosterType);
  if (r.Field("BoosterType", raw)) {
    if (ValidType(raw))
      out.BoosterType = static_cast<BoostersType>(raw);
    else
      r.Error("BoosterType", "should be 0, 1 or 2 but is " + std::to_string(raw));
  }
  // The upper bound has to agree with kReadLimit in MaxBoosterLevel, which searches levels up to
  // the same number.
  if (r.Field("Level", out.Level)) CheckRange(r, "Level", out.Level, 0, 1000000, 0);
  return true;
}

bool Read(const eng::JsonReader& r, BoosterGameData& out) {
  // A failed Require is fatal only if the list is missing or is not an array. When the array is
  // there but something in it was wrong, the checks below still run on the entries that were read.
  if (!r.Require("BoosterList", out.BoosterList)) {
    if (!r.Has("BoosterList") || !r.json().find("BoosterList")->is_array()) return false;
  }
  bool present[kBoostersTypeCount] = {};
  for (std::size_t i = 0; i < out.BoosterList.size(); ++i) {
    // Usable as an index because ReadTypeField stores only types that are in range.
    const auto raw = static_cast<std::int32_t>(out.BoosterList[i].m_type);
    if (!present[raw]) {
      present[raw] = true;
      continue;
    }
    eng::Log::Warning(BoostersLog::RepeatedBooster,
                      r.where() + ": field 'BoosterList[" + std::to_string(i) + "]' repeats " +
                          BoostersTypeName(out.BoosterList[i].m_type) +
                          "; the first entry of that booster is used");
  }
  for (int t = 0; t < kBoostersTypeCount; ++t) {
    if (present[t]) continue;
    r.Error("BoosterList",
            std::string("has no entry for ") + BoostersTypeName(static_cast<BoostersType>(t)));
  }
  WarnUnknownFields(r, {"BoosterList"});
  return true;
}

bool ReadBoosterGameData(const nlohmann::json& json, BoosterGameData& out,
                         const std::string& fileName) {
  eng::JsonReader r(json, "RESOURCES: " + fileName);
  // Checked before Read, which looks fields up by name and so needs an object.
  if (!json.is_object()) {
    r.Error("the top level should be an object with a \"BoosterList\" array");
    return false;
  }
  const bool read = Read(r, out);
  // `out` may hold a partly read catalog even when this returns false.
  return read && r.ok();
}

nlohmann::json ToJson(const BoosterUserData& data) {
  // The type is saved as its number because Read(BoosterUserData) reads it back into an integer,
  // not by name.
  return nlohmann::json{{"BoosterType", static_cast<std::int32_t>(data.BoosterType)},
                        {"Level", data.Level}};
}

float CalcBoosterMultiplier(BoostersType type, int level) {
  switch (type) {
    case BoostersType::Laser:
      // The laser's base value belongs to level 2: level 2 gives 150, level 3 gives 315, and level
      // 1 gives about 71.4.
      return 150.0f * std::pow(2.1f, static_cast<float>(level - 2));
    case BoostersType::Rocket:
      return 1.0f + 0.5f * static_cast<float>(level - 1);
    case BoostersType::Earning:
      return static_cast<float>(level);
  }
  return -1.0f;
}

float CalcBoosterPrice(BoostersType type, int level) {
  switch (type) {
    case BoostersType::Laser:
      // Level 2 costs 15000 and level 3 costs 46500. For the other two boosters the base price
      // belongs to level 1, so level 2 costs 31000.
      return 15000.0f * std::pow(3.1f, static_cast<float>(level - 2));
    case BoostersType::Rocket:
    case BoostersType::Earning:
      return 10000.0f * std::pow(3.1f, static_cast<float>(level - 1));
  }
  return -1.0f;
}

const BoosterData* FindBooster(const std::vector<BoosterData>& catalog, BoostersType type) {
  for (const BoosterData& entry : catalog)
    if (entry.m_type == type) return &entry;
  return nullptr;
}

const BoosterData::DataForLevel* FindLevelRow(const BoosterData& booster, int level) {
  for (const BoosterData::DataForLevel& row : booster.m_levelData)
    if (row.m_level == level) return &row;
  return nullptr;
}

int BoosterLevel(const std::vector<BoosterUserData>* records, BoostersType type) {
  if (!records) return 0;
  for (const BoosterUserData& record : *records)
    if (record.BoosterType == type) return record.Level;
  return 0;
}

// A missing catalog entry gives -1 even for a type that has a formula; the formula stands in only
// for a missing row.
float BoosterMultiplier(const std::vector<BoosterData>& catalog, BoostersType type, int level) {
  const BoosterData* booster = FindBooster(catalog, type);
  if (!booster) return -1.0f;
  if (const auto* row = FindLevelRow(*booster, level)) return row->m_multiplier;
  return CalcBoosterMultiplier(type, level);
}

float BoosterPriceForLevel(const std::vector<BoosterData>& catalog, BoostersType type, int level) {
  const BoosterData* booster = FindBooster(catalog, type);
  if (!booster) return 0.0f;
  // Table prices are whole numbers; a float holds them exactly only up to 16777216, and larger
  // ones may be rounded.
  if (const auto* row = FindLevelRow(*booster, level)) return static_cast<float>(row->m_price);
  return CalcBoosterPrice(type, level);
}

int MaxBoosterLevel(const std::vector<BoosterData>& catalog, BoostersType type) {
  constexpr int kReadLimit = 1000000;  // the most a saved record is read with
  const auto nextIsFinite = [&](int level) {
    return std::isfinite(BoosterPriceForLevel(catalog, type, level + 1)) &&
           std::isfinite(BoosterMultiplier(catalog, type, level + 1));
  };
  // Prices and values only grow with the level, so the finite ones are a prefix: bisect it.
  int lo = 0, hi = kReadLimit;
  // Covers a type without a catalog entry, whose price of 0 and value of -1 are finite at any
  // level: the result is then the read limit. Past this line `hi` is known to fail, which the
  // bisection needs.
  if (nextIsFinite(hi)) return hi;
  // Keeps `lo` as a level that passes (0 is taken to pass without a test) and `hi` as one that
  // fails, until they are neighbours; about 20 steps cover the range. Where the formulas decide,
  // the rocket's price at level 71 is about 2.5e38 and still fits a float, while level 72
  // overflows, so the result is 70.
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    (nextIsFinite(mid) ? lo : hi) = mid;
  }
  return lo;
}

float BoostValueOrOne(float value) {
  return value == 0.0f ? 1.0f : value;
}

// With damage 10, multiplier 2 and boost 50 the hit is 20 + 20 × 50 / 100 = 30; a boost of 0
// leaves 20.
float RocketHitDamage(float damage, float damageMultiplier, float rocketBoost) {
  return damage * damageMultiplier + damage * damageMultiplier * rocketBoost / 100.0f;
}

float LaserShotDamage(float baseLaserDamage, float laserBoost, float damageMultiplier) {
  return baseLaserDamage * laserBoost * damageMultiplier;
}

// Same percentage form as RocketHitDamage: reward 100, multiplier 2 and boost 5 give 200 + 10 =
// 210.
float OfflineRewardTaken(float reward, float multiplier, float earningsBoost) {
  return reward * multiplier + reward * multiplier * earningsBoost / 100.0f;
}

}  // namespace game
