/*
 * Loads the settings record from JSON in two steps: ReadGameSettings checks the root and reports
 * the outcome, and Read copies the fields one by one over the values already in the record.
 */
#include "game/core/game_settings.h"

#include <nlohmann/json.hpp>

#include "engine/json_reader.h"

namespace game {

// The result of each Field call is dropped on purpose of carrying on, so one bad field does not
// stop those after it; the reader itself keeps the failure for ok().
bool Read(const eng::JsonReader& r, GameSettings& s) {
  r.Field("urlStoreGameIOS", s.urlStoreGameIOS);
  r.Field("urlStoreGameAndroid", s.urlStoreGameAndroid);
  r.Field("urlStoreDeveloperIOS", s.urlStoreDeveloperIOS);
  r.Field("urlStoreDeveloperAndroid", s.urlStoreDeveloperAndroid);
  r.Field("ADS_SDK_KEY", s.ADS_SDK_KEY);
  r.Field("ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID", s.ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID);
  r.Field("ADS_ANDROID_REWARD_AD_UNIT_ID", s.ADS_ANDROID_REWARD_AD_UNIT_ID);
  r.Field("ADS_ANDROID_BANNER_AD_UNIT_ID", s.ADS_ANDROID_BANNER_AD_UNIT_ID);
  r.Field("ADS_IOS_INTERSTITIAL_AD_UNIT_ID", s.ADS_IOS_INTERSTITIAL_AD_UNIT_ID);
  r.Field("ADS_IOS_REWARD_AD_UNIT_ID", s.ADS_IOS_REWARD_AD_UNIT_ID);
  r.Field("ADS_IOS_BANNER_AD_UNIT_ID", s.ADS_IOS_BANNER_AD_UNIT_ID);
  r.Field("ADS_INTERSTITIAL_TIME_SPAN", s.ADS_INTERSTITIAL_TIME_SPAN);
  r.Field("STATS_API_KEY_ANDROID", s.STATS_API_KEY_ANDROID);
  r.Field("STATS_API_KEY_IOS", s.STATS_API_KEY_IOS);
  r.Field("CRYSTALS_PRICE", s.CRYSTALS_PRICE);
  r.Field("BASE_LASER_DAMAGE", s.BASE_LASER_DAMAGE);
  r.Field("damageBoostMaxTime", s.damageBoostMaxTime);
  r.Field("launchTimeBoostMaxTime", s.launchTimeBoostMaxTime);
  r.Field("rocketForAdCooldownTime", s.rocketForAdCooldownTime);
  return true;
}

bool ReadGameSettings(const nlohmann::json& json, GameSettings& settings) {
  const eng::JsonReader reader(json, "GAME SETTINGS");
  if (!reader.IsObject()) {
    reader.Error(std::string("the resource should be an object but is ") + json.type_name() +
                 "; nothing was read");
    return false;
  }
  Read(reader, settings);
  // Read's own result says nothing about bad fields, so the verdict comes from the reader: with
  // CRYSTALS_PRICE given as text, a fresh record keeps 5, BASE_LASER_DAMAGE is still read, and
  // this returns false.
  return reader.ok();
}

}  // namespace game
