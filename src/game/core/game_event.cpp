/*
 * Maps events to their spelled names and back through a single table in which an entry's position
 * is the event's numeric value.
 */
#include "game/core/game_event.h"

#include <array>

namespace game {
namespace {

// Entry order must follow the enumerator values: two swapped entries still compile but mislabel
// both events in both directions. An entry too many fails to compile, while one too few leaves a
// null pointer at the end, which the name comparison below cannot take.
constexpr std::array<const char*, kGameEventCount> kNames = {
    "ROCKET_IMPACT",
    "CASTLE_IMPACT",
    "CASTLE_NEW_PHASE",
    "BUY_ROCKET",
    "DATA_LOADED",
    "NEW_ROCKET_PLACED",
    "COINS_CHANGED",
    "CRYSTALS_CHANGED",
    "CRYSTALS_CHANGED_VIEW",
    "NEW_CASTLE",
    "CASTLE_MANAGER_INIT",
    "CASTLE_DESTROYED",
    "NOT_ENOUGH_MONEY",
    "ROCKET_MERGE",
    "NEW_ROCKET_LEVEL",
    "ROCKET_PLACED_TO_LAUNCHER",
    "ROCKET_RETURNED_FROM_LAUNCHER",
    "NO_MORE_SLOTS",
    "LAUNCH_TIME_BOOST_ACTIVATED",
    "LAUNCH_TIME_BOOST_DEACTIVATED",
    "LAUNCH_TIME_BOOST_FOR_AD_PRESSED",
    "LAUNCH_TIME_BOOST_FOR_AD_SUCCESS",
    "LAUNCH_TIME_BOOST_FOR_AD_FAIL",
    "DPS_BOOST_ACTIVATED",
    "DPS_BOOST_DEACTIVATED",
    "DPS_BOOST_FOR_AD_PRESSED",
    "DPS_BOOST_FOR_AD_SUCCESS",
    "DPS_BOOST_FOR_AD_FAIL",
    "DOUBLE_OFFLINE_REWARD_FOR_AD_PRESSED",
    "DOUBLE_OFFLINE_REWARD_FOR_AD_SUCCESS",
    "DOUBLE_OFFLINE_REWARD_FOR_AD_FAIL",
    "ROCKET_FOR_AD_PRESSED",
    "ROCKET_FOR_AD_SUCCESS",
    "ROCKET_FOR_AD_FAIL",
    "REWARDED_VIDEO_LOADED",
    "REWARDED_VIDEO_SUCCESS",
    "BANNER_ADS_RELOADED",
    "BANNER_ADS_SHOWN",
    "BANNER_ADS_HIDED",
    "VIDEO_ADS_STARTED",
    "VIDEO_ADS_WATCHED",
    "INTERSTITIAL_ADS_STARTED",
    "INTERSTITIAL_ADS_WATCHED",
    "REWARD_VIDEO_ADS_STARTED",
    "REWARD_VIDEO_ADS_WATCHED",
    "SHOW_BOOST_SHOP",
    "BOOST_INCREASE",
    "LASER_DAMAGE_BOOST_INCREASE",
    "ROCKET_DAMAGE_BOOST_INCREASE",
    "INCOMING_EARNINGS_BOOST_INCREASE",
    "LASER_SHOT",
    "OFFLINE_REWARD_FOR_CRYSTALS",
    "BUY_ROCKET_FOR_CRYSTALS",
    "PURCHASE_SUCCESS",
};

}  // namespace

const char* GameEventName(GameEvent event) {
  const auto i = static_cast<std::int32_t>(event);
  // The enum has a fixed 32-bit underlying type, so a cast can produce values such as -1 or 54;
  // both stop here, before the conversion to an unsigned index.
  if (i < 0 || i >= kGameEventCount) return "UNKNOWN_EVENT";
  return kNames[static_cast<std::size_t>(i)];
}

std::optional<GameEvent> GameEventFromName(std::string_view name) {
  // Whole strings are compared, case included, so "BUY_ROCKET" stops at index 3 and is never
  // confused with "BUY_ROCKET_FOR_CRYSTALS" at 52.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<GameEvent>(i);
  return std::nullopt;
}

}  // namespace game
