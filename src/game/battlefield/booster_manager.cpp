/*
 * Holds the loaded catalog and the player's booster records and answers the game's questions about
 * level, value and price by passing both to the free functions of booster_data. Awake has to run
 * before the value and price queries mean anything, since an empty catalog yields -1 and 0. The
 * one method that changes a record is increaseBoostLevel.
 */
#include "game/battlefield/booster_manager.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/core/constants.h"
#include "game/core/event_manager.h"

namespace game {

void BoosterManager::Awake() {
  const BoosterGameData* data =
      engine().Sys<eng::Resources>().Load<BoosterGameData>(Constants::PATH_BOOSTER_GAME_DATA);
  // The list is copied, so the manager does not depend on the loaded resource afterwards; a failed
  // load leaves the catalog as it was.
  if (data) m_boostersGameData = data->BoosterList;
}

int BoosterManager::getBosterLevel(BoostersType type) const {
  return BoosterLevel(m_boostersData.get(), type);
}

float BoosterManager::getBoosterMultiplier(BoostersType type, int level) const {
  // -1 stands for the player's current level; any other number is looked up as given.
  if (level == -1) level = getBosterLevel(type);
  return BoosterMultiplier(m_boostersGameData, type, level);
}

float BoosterManager::getBoosterMultiplierNextLevel(BoostersType type) const {
  return getBoosterMultiplier(type, getBosterLevel(type) + 1);
}

float BoosterManager::getBoosterPriceNextLevel(BoostersType type) const {
  return BoosterPriceForLevel(m_boostersGameData, type, getBosterLevel(type) + 1);
}

// Raises the first record of the type, the same one getBosterLevel reads. Without records, or
// without one of this type, nothing happens and no event is sent. No coins are taken here.
void BoosterManager::increaseBoostLevel(BoostersType type) {
  if (!m_boostersData) return;
  for (BoosterUserData& record : *m_boostersData) {
    if (record.BoosterType != type) continue;
    // Tested with >= before the increment, so a saved level already above the limit also stays
    // where it is.
    if (record.Level >= MaxBoosterLevel(m_boostersGameData, type)) {
      eng::Log::Warning(BoostersLog::AtLastFinitePrice,
                        std::string("BOOSTER MANAGER: ") + BoostersTypeName(type) +
                            " is at its last level with a finite price; it stays there");
      return;
    }
    ++record.Level;
    EventManager::TriggerEvent(GameEvent::BOOST_INCREASE);
    return;
  }
}

const std::string* BoosterManager::getBoosterIcon(BoostersType type) const {
  // A negative type turns into a huge index here and fails the bounds test, giving null.
  const auto index = static_cast<std::size_t>(type);
  return index < m_boostersIcon.size() ? &m_boostersIcon[index] : nullptr;
}

const BoosterData::DataForLevel* BoosterManager::getMutiplierDataForLevel(const BoosterData& data,
                                                                          int level) const {
  return FindLevelRow(data, level);
}

// Gives the bare formula value and ignores the catalog's table, unlike getBoosterMultiplier.
float BoosterManager::calcMultiplier(BoostersType type, int level) const {
  return CalcBoosterMultiplier(type, level);
}

float BoosterManager::calcPrice(BoostersType type, int level) const {
  return CalcBoosterPrice(type, level);
}

}  // namespace game
