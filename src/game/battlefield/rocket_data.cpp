/*
 * Reads rocket data from JSON and computes rocket prices. ReadRocketGameData checks the top level
 * and hands over to the catalog's Read, which finishes by forcing each id to equal its position.
 * The price functions depend on that: GetRocketPrice looks up by position,
 * GetRocketPriceInCrystals by id. CalculatePrice is the one price formula, and MaxPriceLevel
 * searches for the last level at which it stays finite.
 */
#include "game/battlefield/rocket_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battlefield/data_fields.h"

namespace game {

// Every field is optional, and a number is checked only when it was read. The last argument of
// each check comes from a fresh RocketLook, so the fallbacks follow the struct's own defaults.
bool Read(const eng::JsonReader& r, RocketLook& out) {
  const RocketLook defaults;
  ReadColorField(r, "bodyColor", out.bodyColor);
  ReadColorField(r, "stripeColor", out.stripeColor);
  ReadColorField(r, "noseColor", out.noseColor);
  ReadColorField(r, "finColor", out.finColor);
  ReadColorField(r, "flameColor", out.flameColor);
  ReadColorField(r, "emissionColor", out.emissionColor);
  if (r.Field("bodyLength", out.bodyLength))
    CheckAbove(r, "bodyLength", out.bodyLength, 0.0f, defaults.bodyLength);
  if (r.Field("bodyRadius", out.bodyRadius))
    CheckAbove(r, "bodyRadius", out.bodyRadius, 0.0f, defaults.bodyRadius);
  if (r.Field("noseLength", out.noseLength))
    CheckAbove(r, "noseLength", out.noseLength, 0.0f, defaults.noseLength);
  ReadShapeField(r, "noseShape", out.noseShape);
  if (r.Field("finCount", out.finCount))
    CheckRange(r, "finCount", out.finCount, 0, 8, defaults.finCount);
  if (r.Field("finSize", out.finSize))
    CheckAtLeast(r, "finSize", out.finSize, 0.0f, defaults.finSize);
  ReadShapeField(r, "finShape", out.finShape);
  if (r.Field("stripeCount", out.stripeCount))
    CheckRange(r, "stripeCount", out.stripeCount, 0, 6, defaults.stripeCount);
  if (r.Field("boosterCount", out.boosterCount))
    CheckRange(r, "boosterCount", out.boosterCount, 0, 8, defaults.boosterCount);
  WarnUnknownFields(r, {"bodyColor", "stripeColor", "noseColor", "finColor", "flameColor",
                        "emissionColor", "bodyLength", "bodyRadius", "noseLength", "noseShape",
                        "finCount", "finSize", "finShape", "stripeCount", "boosterCount"});
  return true;
}

// Returns true even when a required field could not be read, so a bad entry does not shift the
// positions of those after it.
bool Read(const eng::JsonReader& r, RocketData& out) {
  r.Require("id", out.id);
  r.Require("name", out.name);
  if (r.Require("startPrice", out.startPrice))
    CheckAtLeast(r, "startPrice", out.startPrice, 0.0f, 0.0f);
  if (r.Require("damage", out.damage)) CheckAtLeast(r, "damage", out.damage, 0.0f, 0.0f);
  r.Field("desc", out.desc);
  if (r.Field("priceLevel", out.priceLevel))
    CheckRange(r, "priceLevel", out.priceLevel, 0, 100000, 0);
  if (r.Field("CrystalPrice", out.CrystalPrice))
    CheckRange(r, "CrystalPrice", out.CrystalPrice, 0, 1000000000, 0);
  r.Field("look", out.look);
  WarnUnknownFields(
      r, {"id", "name", "startPrice", "damage", "desc", "priceLevel", "CrystalPrice", "look"});
  return true;
}

// Both fields are optional here, and unknown ones are not reported.
bool Read(const eng::JsonReader& r, RocketUserData& out) {
  if (r.Field("ID", out.ID)) CheckRange(r, "ID", out.ID, 0, 1000000, 0);
  if (r.Field("PriceLevel", out.PriceLevel))
    CheckRange(r, "PriceLevel", out.PriceLevel, 0, 100000, 0);
  return true;
}

bool Read(const eng::JsonReader& r, RocketGameData& out) {
  if (!r.Require("RocketList", out.RocketList)) {
    // Missing or not an array: there is no catalog to play with. Bad elements alone are kept
    // (as default entries, so the positions hold) and only logged.
    if (!r.Has("RocketList") || !r.json().find("RocketList")->is_array()) return false;
  }
  if (out.RocketList.empty()) {
    r.Error("RocketList", "is empty; the game needs at least one rocket");
    return false;
  }
  // Prices and models are found by position and crystal prices by id: the two must agree.
  for (std::size_t i = 0; i < out.RocketList.size(); ++i) {
    RocketData& entry = out.RocketList[i];
    if (entry.id == static_cast<std::int32_t>(i)) continue;
    r.Error("RocketList[" + std::to_string(i) + "].id",
            "is " + std::to_string(entry.id) + " but must equal its position " + std::to_string(i) +
                "; the position is used");
    // An id of 5 at position 2 becomes 2, so a crystal price lookup for index 2 finds this entry.
    entry.id = static_cast<std::int32_t>(i);
  }
  WarnUnknownFields(r, {"RocketList"});
  return true;
}

bool ReadRocketGameData(const nlohmann::json& json, RocketGameData& out,
                        const std::string& fileName) {
  eng::JsonReader r(json, "RESOURCES: " + fileName);
  // Checked before any field is looked up, since only an object has fields.
  if (!json.is_object()) {
    r.Error("the top level should be an object with a \"RocketList\" array");
    return false;
  }
  const bool read = Read(r, out);
  // On false, `out` may already hold entries, so callers must go by the result and not by the
  // list.
  return read && r.ok();
}

// The keys must match those that Read for RocketUserData looks up; renaming one side alone would
// lose saved values.
nlohmann::json ToJson(const RocketUserData& data) {
  return nlohmann::json{{"ID", data.ID}, {"PriceLevel", data.PriceLevel}};
}

float RocketPriceGrowth(int idx) {
  return idx == 0 ? kFirstRocketPriceGrowth : kRocketPriceGrowth;
}

// Level 0 costs `startPrice` itself and each level multiplies by the growth once more, so a high
// enough level overflows to infinity.
float CalculatePrice(int idx, float startPrice, int priceLevel) {
  return startPrice * std::pow(RocketPriceGrowth(idx), static_cast<float>(priceLevel));
}

// Solves startPrice * growth^level = largest float for the level, then corrects the estimate with
// CalculatePrice itself. With a price of 1 and a growth of 2, the estimate is just under 128 and
// is cut to 127, the last power of two that a float holds. The growth must be above 1, or the
// logarithm it divides by is zero or negative.
int MaxPriceLevel(int idx, float startPrice) {
  constexpr int kReadLimit = 100000;  // the most a saved record is read with
  // Written as a negated test so that NaN is caught too; a price of zero never grows, so only the
  // read limit applies.
  if (!(startPrice > 0.0f) || !std::isfinite(startPrice)) return kReadLimit;
  // Worked in double, so that dividing by a price below 1 does not overflow.
  const double growth = RocketPriceGrowth(idx);
  const double room = std::log(static_cast<double>(std::numeric_limits<float>::max()) /
                               static_cast<double>(startPrice)) /
                      std::log(growth);
  // Clamped before the cast, because converting a double outside the int range is undefined.
  int level = static_cast<int>(std::clamp(room, 0.0, static_cast<double>(kReadLimit)));
  // The float power may round either way at the edge: settle on the exact last finite level.
  while (level > 0 && !std::isfinite(CalculatePrice(idx, startPrice, level))) --level;
  while (level < kReadLimit && std::isfinite(CalculatePrice(idx, startPrice, level + 1))) ++level;
  return level;
}

float GetRocketPrice(const std::vector<RocketData>& catalog,
                     const std::vector<RocketUserData>& records, int index) {
  // The index must fit both lists, which may differ in length. The 0 returned otherwise looks the
  // same as the price of a free rocket.
  if (index < 0 || static_cast<std::size_t>(index) >= catalog.size() ||
      static_cast<std::size_t>(index) >= records.size())
    return 0.0f;
  return CalculatePrice(index, catalog[index].startPrice, records[index].PriceLevel);
}

// Searches by id, not position; the first match wins, and an unknown id gives 0.
std::int32_t GetRocketPriceInCrystals(const std::vector<RocketData>& catalog, int index) {
  for (const RocketData& entry : catalog)
    if (entry.id == index) return entry.CrystalPrice;
  return 0;
}

// Levels up to 8 give index 0; level 11 gives 3. The result has no upper limit, so it can lie past
// the end of a catalog.
int DefaultRocketIndex(int level) {
  return std::max(level - 8, 0);
}

}  // namespace game
