// BoosterManager: the player's levels of the three permanent boosters, their values and prices.
//
// The catalog (resource "BoosterGameData") is read once when the component is created. The
// player's levels are `BoostersData`, the very list stored in the save record, handed over by
// the game controller when the game loads; `increaseBoostLevel` changes it in place, so the next
// save writes it. Values and prices come from the catalog's per-level table, and from the fixed
// formulas (booster_data.h) for levels the table does not list.
//
// Missing pieces read as neutral: no player list or no record of a type is level 0 (and
// increaseBoostLevel does nothing); a type without a catalog entry has value −1 and next price 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "game/battlefield/booster_data.h"
#include "game/core/save_game.h"

namespace game {

class BoosterManager : public eng::Component {
 public:
  // ---- scene-set ----
  std::vector<std::string> m_boostersIcon;  // sprite per booster, indexed by the BoostersType value

  const std::shared_ptr<BoosterUserList>& BoostersData() const { return m_boostersData; }
  void SetBoostersData(std::shared_ptr<BoosterUserList> list) { m_boostersData = std::move(list); }
  // The catalog; empty when the resource is missing.
  const std::vector<BoosterData>& BoostersGameData() const { return m_boostersGameData; }

  // The player's level of `type`.
  int getBosterLevel(BoostersType type) const;
  // Value of `type` at `level`; −1 is the player's current level.
  float getBoosterMultiplier(BoostersType type, int level) const;
  float getBoosterMultiplierNextLevel(BoostersType type) const;
  // Coins for going from the current level to the next.
  float getBoosterPriceNextLevel(BoostersType type) const;
  // Raises the first record of `type` by one level and triggers BOOST_INCREASE.
  void increaseBoostLevel(BoostersType type);
  // Entry `type` of m_boostersIcon, or null when the list is shorter.
  const std::string* getBoosterIcon(BoostersType type) const;
  // The first table row of `data` for `level`, or null.
  const BoosterData::DataForLevel* getMutiplierDataForLevel(const BoosterData& data,
                                                            int level) const;
  // The formulas, for levels the tables do not list.
  float calcMultiplier(BoostersType type, int level) const;
  float calcPrice(BoostersType type, int level) const;

  void Awake() override;

 private:
  std::shared_ptr<BoosterUserList> m_boostersData;
  std::vector<BoosterData> m_boostersGameData;
};

}  // namespace game
