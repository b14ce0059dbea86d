// GameEvent: every notification the event bus carries, with a name for logs and analytics.
//
// The values follow the event table, 0..53, stored as 32-bit integers: new events are appended,
// never slotted in. GameEventName() gives the enumerator's own spelling; GameEventFromName() is
// its inverse.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class GameEvent : std::int32_t {
  ROCKET_IMPACT = 0,
  CASTLE_IMPACT = 1,
  CASTLE_NEW_PHASE = 2,
  BUY_ROCKET = 3,
  DATA_LOADED = 4,
  NEW_ROCKET_PLACED = 5,
  COINS_CHANGED = 6,
  CRYSTALS_CHANGED = 7,
  CRYSTALS_CHANGED_VIEW = 8,
  NEW_CASTLE = 9,
  CASTLE_MANAGER_INIT = 10,
  CASTLE_DESTROYED = 11,
  NOT_ENOUGH_MONEY = 12,
  ROCKET_MERGE = 13,
  NEW_ROCKET_LEVEL = 14,
  ROCKET_PLACED_TO_LAUNCHER = 15,
  ROCKET_RETURNED_FROM_LAUNCHER = 16,
  NO_MORE_SLOTS = 17,
  LAUNCH_TIME_BOOST_ACTIVATED = 18,
  LAUNCH_TIME_BOOST_DEACTIVATED = 19,
  LAUNCH_TIME_BOOST_FOR_AD_PRESSED = 20,
  LAUNCH_TIME_BOOST_FOR_AD_SUCCESS = 21,
  LAUNCH_TIME_BOOST_FOR_AD_FAIL = 22,
  DPS_BOOST_ACTIVATED = 23,
  DPS_BOOST_DEACTIVATED = 24,
  DPS_BOOST_FOR_AD_PRESSED = 25,
  DPS_BOOST_FOR_AD_SUCCESS = 26,
  DPS_BOOST_FOR_AD_FAIL = 27,
  DOUBLE_OFFLINE_REWARD_FOR_AD_PRESSED = 28,
  DOUBLE_OFFLINE_REWARD_FOR_AD_SUCCESS = 29,
  DOUBLE_OFFLINE_REWARD_FOR_AD_FAIL = 30,
  ROCKET_FOR_AD_PRESSED = 31,
  ROCKET_FOR_AD_SUCCESS = 32,
  ROCKET_FOR_AD_FAIL = 33,
  REWARDED_VIDEO_LOADED = 34,
  REWARDED_VIDEO_SUCCESS = 35,
  BANNER_ADS_RELOADED = 36,
  BANNER_ADS_SHOWN = 37,
  BANNER_ADS_HIDED = 38,
  VIDEO_ADS_STARTED = 39,
  VIDEO_ADS_WATCHED = 40,
  INTERSTITIAL_ADS_STARTED = 41,
  INTERSTITIAL_ADS_WATCHED = 42,
  REWARD_VIDEO_ADS_STARTED = 43,
  REWARD_VIDEO_ADS_WATCHED = 44,
  SHOW_BOOST_SHOP = 45,
  BOOST_INCREASE = 46,
  LASER_DAMAGE_BOOST_INCREASE = 47,
  ROCKET_DAMAGE_BOOST_INCREASE = 48,
  INCOMING_EARNINGS_BOOST_INCREASE = 49,
  LASER_SHOT = 50,
  OFFLINE_REWARD_FOR_CRYSTALS = 51,
  BUY_ROCKET_FOR_CRYSTALS = 52,
  PURCHASE_SUCCESS = 53,
};

inline constexpr int kGameEventCount = 54;

// "ROCKET_IMPACT" for GameEvent::ROCKET_IMPACT; "UNKNOWN_EVENT" for a value outside the table.
const char* GameEventName(GameEvent event);
// The event spelled exactly like its enumerator, or nothing.
std::optional<GameEvent> GameEventFromName(std::string_view name);

}  // namespace game
