// GameSettings: the configuration record of the "gamesettings" resource.
//
// Every field has the default the game runs with when the resource leaves it out. Reading goes
// through eng::JsonReader: a field of the wrong type is logged and keeps its current value, the
// other fields are still read, and keys the record does not know are left to whoever reads them
// (the simulated ads SDK keeps its own block in the same file). This build targets Android, so
// the accessors return the Android fields; the iOS ones are carried and not read.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {
class JsonReader;
}

namespace game {

struct GameSettings {
  static constexpr const char* kResourceName = "gamesettings";

  std::string urlStoreGameIOS;
  std::string urlStoreGameAndroid;
  std::string urlStoreDeveloperIOS;
  std::string urlStoreDeveloperAndroid;
  std::string ADS_SDK_KEY;
  std::string ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID;
  std::string ADS_ANDROID_REWARD_AD_UNIT_ID;
  std::string ADS_ANDROID_BANNER_AD_UNIT_ID;
  std::string ADS_IOS_INTERSTITIAL_AD_UNIT_ID;
  std::string ADS_IOS_REWARD_AD_UNIT_ID;
  std::string ADS_IOS_BANNER_AD_UNIT_ID;
  std::int32_t ADS_INTERSTITIAL_TIME_SPAN = 30;  // seconds between interstitials, at least
  std::string STATS_API_KEY_ANDROID;
  std::string STATS_API_KEY_IOS;
  std::int32_t CRYSTALS_PRICE = 5;  // crystals asked by the upgrade offer
  float BASE_LASER_DAMAGE = 1.0f;
  float damageBoostMaxTime = 60.0f;        // seconds
  float launchTimeBoostMaxTime = 60.0f;    // seconds
  float rocketForAdCooldownTime = 300.0f;  // seconds

  const std::string& AdUnitIDInterstitial() const { return ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID; }
  const std::string& AdUnitIDBanner() const { return ADS_ANDROID_BANNER_AD_UNIT_ID; }
  const std::string& AdUnitIDReward() const { return ADS_ANDROID_REWARD_AD_UNIT_ID; }
  const std::string& URL_PAGE_APP() const { return urlStoreGameAndroid; }
  const std::string& URL_PAGE_DEVELOPER() const { return urlStoreDeveloperAndroid; }
  const std::string& StatsApiKey() const { return STATS_API_KEY_ANDROID; }
};

// The record reader the resource system finds by argument-dependent lookup. Always true: a
// wrong field is logged and keeps its value, and the record still loads.
bool Read(const eng::JsonReader& reader, GameSettings& settings);

// Reads `json` (an object) into `settings`. Returns false, logging each problem under
// "GAME SETTINGS: ", when `json` is not an object (nothing is changed then) or when a field had
// the wrong type (that field keeps its value; the others are read).
bool ReadGameSettings(const nlohmann::json& json, GameSettings& settings);

}  // namespace game
