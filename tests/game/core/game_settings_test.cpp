/*
 * Checks how ReadGameSettings fills a GameSettings record from parsed JSON, and that the shared
 * constants keep their exact texts. The record starts with usable defaults, and reading replaces
 * only the fields that are present with a fitting type and range. A bad field makes the call
 * return false and logs an error, yet the other fields are still read, so a false result does not
 * mean an untouched record. The fixture empties the log before each of its tests, because several
 * of them judge the result by what was or was not logged.
 */
#include "game/core/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/json_reader.h"
#include "engine/log.h"
#include "game/core/constants.h"

namespace game {
namespace game_settings_test {

// The resource system loads the record through its Read function.
static_assert(eng::JsonRecord<GameSettings>);

class GameSettingsTest : public ::testing::Test {
 protected:
  // The log buffer is shared by the whole process, so entries of an earlier test could satisfy or
  // spoil a log check. Output to stderr is switched off because many cases provoke errors on
  // purpose.
  void SetUp() override {
    eng::Log::SetStderr(false);
    eng::Log::ClearBuffer();
  }
};

TEST_F(GameSettingsTest, DefaultsMatchTheGamesFallbacks) {
  const GameSettings s;
  EXPECT_EQ(s.ADS_INTERSTITIAL_TIME_SPAN, 30);
  EXPECT_EQ(s.CRYSTALS_PRICE, 5);
  EXPECT_EQ(s.BASE_LASER_DAMAGE, 1.0f);
  EXPECT_EQ(s.damageBoostMaxTime, 60.0f);
  EXPECT_EQ(s.launchTimeBoostMaxTime, 60.0f);
  EXPECT_EQ(s.rocketForAdCooldownTime, 300.0f);
  EXPECT_TRUE(s.ADS_SDK_KEY.empty());
  EXPECT_TRUE(s.urlStoreGameAndroid.empty());
  EXPECT_STREQ(GameSettings::kResourceName, "gamesettings");
}

TEST_F(GameSettingsTest, ReadsEveryFieldAndAccessorsReturnTheAndroidOnes) {
  // The Android and iOS values all differ, so an accessor that returned the wrong platform's field
  // would be noticed. Two of the float fields are written as whole numbers, which must be accepted
  // as well.
  const auto json = nlohmann::json::parse(R"({
    "urlStoreGameIOS": "ios-game", "urlStoreGameAndroid": "android-game",
    "urlStoreDeveloperIOS": "ios-dev", "urlStoreDeveloperAndroid": "android-dev",
    "ADS_SDK_KEY": "key",
    "ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID": "a-int", "ADS_ANDROID_REWARD_AD_UNIT_ID": "a-rew",
    "ADS_ANDROID_BANNER_AD_UNIT_ID": "a-ban",
    "ADS_IOS_INTERSTITIAL_AD_UNIT_ID": "i-int", "ADS_IOS_REWARD_AD_UNIT_ID": "i-rew",
    "ADS_IOS_BANNER_AD_UNIT_ID": "i-ban",
    "ADS_INTERSTITIAL_TIME_SPAN": 45,
    "STATS_API_KEY_ANDROID": "a-stats", "STATS_API_KEY_IOS": "i-stats",
    "CRYSTALS_PRICE": 7, "BASE_LASER_DAMAGE": 2.5, "damageBoostMaxTime": 30,
    "launchTimeBoostMaxTime": 45.5, "rocketForAdCooldownTime": 120
  })");
  GameSettings s;
  EXPECT_TRUE(ReadGameSettings(json, s));
  EXPECT_EQ(s.urlStoreGameIOS, "ios-game");
  EXPECT_EQ(s.ADS_SDK_KEY, "key");
  EXPECT_EQ(s.ADS_IOS_BANNER_AD_UNIT_ID, "i-ban");
  EXPECT_EQ(s.STATS_API_KEY_IOS, "i-stats");
  EXPECT_EQ(s.ADS_INTERSTITIAL_TIME_SPAN, 45);
  EXPECT_EQ(s.CRYSTALS_PRICE, 7);
  EXPECT_EQ(s.BASE_LASER_DAMAGE, 2.5f);
  EXPECT_EQ(s.damageBoostMaxTime, 30.0f);
  EXPECT_EQ(s.launchTimeBoostMaxTime, 45.5f);
  EXPECT_EQ(s.rocketForAdCooldownTime, 120.0f);

  EXPECT_EQ(s.AdUnitIDInterstitial(), "a-int");
  EXPECT_EQ(s.AdUnitIDBanner(), "a-ban");
  EXPECT_EQ(s.AdUnitIDReward(), "a-rew");
  EXPECT_EQ(s.URL_PAGE_APP(), "android-game");
  EXPECT_EQ(s.URL_PAGE_DEVELOPER(), "android-dev");
  EXPECT_EQ(s.StatsApiKey(), "a-stats");
  // A complete record must not log any complaint, not even one that leaves the result true.
  EXPECT_FALSE(eng::Log::Contains("GAME SETTINGS"));
}

TEST_F(GameSettingsTest, MissingFieldsKeepTheirDefaults) {
  GameSettings s;
  EXPECT_TRUE(ReadGameSettings(nlohmann::json::parse(R"({"CRYSTALS_PRICE": 9})"), s));
  EXPECT_EQ(s.CRYSTALS_PRICE, 9);
  EXPECT_EQ(s.ADS_INTERSTITIAL_TIME_SPAN, 30);
  EXPECT_EQ(s.rocketForAdCooldownTime, 300.0f);
}

// Each json text pairs one bad field with a good urlStoreGameAndroid of "read", and field names
// the bad one as the log message quotes it.
struct WrongField {
  const char* json;
  const char* field;
};

class WrongTypedField : public GameSettingsTest,
                        public ::testing::WithParamInterface<WrongField> {};

TEST_P(WrongTypedField, IsLoggedAndKeepsItsValueWhileTheRestIsRead) {
  GameSettings s;
  const auto json = nlohmann::json::parse(GetParam().json);
  EXPECT_FALSE(ReadGameSettings(json, s));
  EXPECT_TRUE(eng::Log::Contains(std::string("GAME SETTINGS: field '") + GetParam().field + "'",
                                 eng::LogLevel::Error));
  // The whole set of fields broken by the cases is compared with a fresh record. A case that
  // breaks another field needs its own comparison here, or a changed value would go unnoticed.
  const GameSettings defaults;
  EXPECT_EQ(s.ADS_INTERSTITIAL_TIME_SPAN, defaults.ADS_INTERSTITIAL_TIME_SPAN);
  EXPECT_EQ(s.CRYSTALS_PRICE, defaults.CRYSTALS_PRICE);
  EXPECT_EQ(s.damageBoostMaxTime, defaults.damageBoostMaxTime);
  EXPECT_EQ(s.ADS_SDK_KEY, defaults.ADS_SDK_KEY);
  EXPECT_EQ(s.urlStoreGameAndroid, "read");  // the good field beside it
}

// A number with a fraction is refused rather than cut, so 5.5 does not become 5. Values of
// 3000000000 either way lie outside a 32-bit int, which ends at 2147483647, and 1e300 is beyond
// the largest float, about 3.4e38. A null counts as a wrong type, not as a missing field.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongTypedField,
    ::testing::Values(
        WrongField{R"({"CRYSTALS_PRICE": "5", "urlStoreGameAndroid": "read"})", "CRYSTALS_PRICE"},
        WrongField{R"({"CRYSTALS_PRICE": 5.5, "urlStoreGameAndroid": "read"})", "CRYSTALS_PRICE"},
        WrongField{R"({"ADS_INTERSTITIAL_TIME_SPAN": 3000000000, "urlStoreGameAndroid": "read"})",
                   "ADS_INTERSTITIAL_TIME_SPAN"},
        WrongField{R"({"ADS_INTERSTITIAL_TIME_SPAN": -3000000000, "urlStoreGameAndroid": "read"})",
                   "ADS_INTERSTITIAL_TIME_SPAN"},
        WrongField{R"({"damageBoostMaxTime": true, "urlStoreGameAndroid": "read"})",
                   "damageBoostMaxTime"},
        WrongField{R"({"damageBoostMaxTime": 1e300, "urlStoreGameAndroid": "read"})",
                   "damageBoostMaxTime"},
        WrongField{R"({"ADS_SDK_KEY": 12, "urlStoreGameAndroid": "read"})", "ADS_SDK_KEY"},
        WrongField{R"({"ADS_SDK_KEY": null, "urlStoreGameAndroid": "read"})", "ADS_SDK_KEY"}));

// Only type and range are checked, not whether a value makes sense, so a price of -1 passes
// through unchanged.
TEST_F(GameSettingsTest, NegativeWholeNumbersAreAcceptedAsTheyStand) {
  GameSettings s;
  EXPECT_TRUE(ReadGameSettings(nlohmann::json::parse(R"({"CRYSTALS_PRICE": -1})"), s));
  EXPECT_EQ(s.CRYSTALS_PRICE, -1);
}

TEST_F(GameSettingsTest, ANonObjectIsRefusedAndChangesNothing) {
  for (const char* text : {"[]", "3", "\"gamesettings\"", "null"}) {
    GameSettings s;
    // The value differs from the default of 5, so a reader that reset the record before refusing
    // the input would be caught.
    s.CRYSTALS_PRICE = 11;
    EXPECT_FALSE(ReadGameSettings(nlohmann::json::parse(text), s)) << text;
    EXPECT_EQ(s.CRYSTALS_PRICE, 11);
  }
  EXPECT_TRUE(
      eng::Log::Contains("GAME SETTINGS: the resource should be an object", eng::LogLevel::Error));
}

TEST_F(GameSettingsTest, WholeNumbersWrittenWithAPointAreIntegers) {
  GameSettings s;
  // The parser stores 8.0 as a floating-point number, yet it is accepted for an int field because
  // it has no fraction, unlike 5.5.
  EXPECT_TRUE(ReadGameSettings(nlohmann::json::parse(R"({"CRYSTALS_PRICE": 8.0})"), s));
  EXPECT_EQ(s.CRYSTALS_PRICE, 8);
}

TEST_F(GameSettingsTest, OtherKeysAreLeftAlone) {
  GameSettings s;
  EXPECT_TRUE(ReadGameSettings(
      nlohmann::json::parse(R"({"CRYSTAL_PRICE": 9, "adsSimulation": {"fillRate": 0.9}})"), s));
  // The key in the text lacks the S of CRYSTALS_PRICE, so it counts as unknown and the default of
  // 5 stays. Unknown keys are not logged either, so a misspelt name gives no hint.
  EXPECT_EQ(s.CRYSTALS_PRICE, 5);
  EXPECT_TRUE(eng::Log::Since(0).empty());
}

TEST_F(GameSettingsTest, TheShippedResourceReadsCleanly) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/data/gamesettings.json");
  ASSERT_TRUE(in) << "data/gamesettings.json is missing";
  // The last argument turns exceptions off: broken JSON gives a discarded value, which the next
  // line turns into an ordinary test failure.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  GameSettings s;
  EXPECT_TRUE(ReadGameSettings(json, s));
}

TEST(ConstantsTest, HoldTheSharedNames) {
  struct Row {
    const char* value;
    const char* expected;
  };
  const Row rows[] = {
      {Constants::PREFS_KEY_LAST_SEEN_INTERSTITIAL, "last_seen_interstitial"},
      {Constants::INAPP_LEVEL_COMPLETE_REWARD, "level_complete_reward"},
      {Constants::PATH_BOOSTER_GAME_DATA, "BoosterGameData"},
      {Constants::PATH_ROCKET_GAME_DATA, "RocketGameData"},
      {Constants::ASSET_TEXT_VERSION, "version"},
      {Constants::SOUND_CLICK, "Click"},
      {Constants::SOUND_MERGE, "Merge"},
      {Constants::SOUND_ZAP, "Zap"},
      {Constants::SOUND_HIT, "Hit"},
      {Constants::SOUND_BIG_EXPLOSION, "BigExplosion"},
      {Constants::SOUND_RELEASE, "Release"},
      {Constants::SOUND_10, "10"},
      {Constants::SOUND_LAUNCH, "Launch"},
  };
  // The texts are C strings, so they are compared by content; comparing the pointers would say
  // nothing about the text.
  for (const Row& r : rows) EXPECT_STREQ(r.value, r.expected);
}

}  // namespace
}  // namespace game
