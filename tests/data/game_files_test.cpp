// The hand-written data files: game settings (with the simulated ads SDK's extra block) and the
// build number.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/battlefield/data_test_support.h"
#include "game/core/game_settings.h"

namespace game {
namespace game_files_test {

using test::LoadJsonFile;
using test::LogProbe;
using test::ResourcePath;

TEST(GameSettingsFile, SetsEveryFieldAndReadsWithoutAnyComplaint) {
  const nlohmann::json json = LoadJsonFile(ResourcePath("gamesettings.json"));
  // Every field is written out, defaults included, so a designer sees all the knobs.
  const std::set<std::string> fields = {"urlStoreGameIOS",
                                        "urlStoreGameAndroid",
                                        "urlStoreDeveloperIOS",
                                        "urlStoreDeveloperAndroid",
                                        "ADS_SDK_KEY",
                                        "ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID",
                                        "ADS_ANDROID_REWARD_AD_UNIT_ID",
                                        "ADS_ANDROID_BANNER_AD_UNIT_ID",
                                        "ADS_IOS_INTERSTITIAL_AD_UNIT_ID",
                                        "ADS_IOS_REWARD_AD_UNIT_ID",
                                        "ADS_IOS_BANNER_AD_UNIT_ID",
                                        "ADS_INTERSTITIAL_TIME_SPAN",
                                        "STATS_API_KEY_ANDROID",
                                        "STATS_API_KEY_IOS",
                                        "CRYSTALS_PRICE",
                                        "BASE_LASER_DAMAGE",
                                        "damageBoostMaxTime",
                                        "launchTimeBoostMaxTime",
                                        "rocketForAdCooldownTime",
                                        "adsSimulation"};
  std::set<std::string> present;
  // Only top-level keys are collected; what is inside adsSimulation is checked by a test of its
  // own.
  for (auto it = json.begin(); it != json.end(); ++it) present.insert(it.key());
  // Equality works both ways: a field missing from the file fails, and so does one that isn't
  // listed above. A new setting therefore has to be added in both places.
  EXPECT_EQ(present, fields);

  // The probe is made before the read, so that complaints logged by the read count. A true result
  // alone wouldn't show that nothing was logged.
  LogProbe probe;
  GameSettings settings;
  EXPECT_TRUE(ReadGameSettings(json, settings));
  EXPECT_TRUE(probe.Problems().empty()) << probe.Joined();

  // A default-constructed object supplies the expected values, so the file has to restate the
  // defaults in the code. Changing one of these six numbers in only one of the two places fails
  // here.
  const GameSettings defaults;
  EXPECT_EQ(settings.ADS_INTERSTITIAL_TIME_SPAN, defaults.ADS_INTERSTITIAL_TIME_SPAN);
  EXPECT_EQ(settings.CRYSTALS_PRICE, defaults.CRYSTALS_PRICE);
  EXPECT_EQ(settings.BASE_LASER_DAMAGE, defaults.BASE_LASER_DAMAGE);
  EXPECT_EQ(settings.damageBoostMaxTime, defaults.damageBoostMaxTime);
  EXPECT_EQ(settings.launchTimeBoostMaxTime, defaults.launchTimeBoostMaxTime);
  EXPECT_EQ(settings.rocketForAdCooldownTime, defaults.rocketForAdCooldownTime);

  // Adverts run only with a key and a unit id per kind; the rate-me dialog needs a store page.
  EXPECT_EQ(settings.ADS_SDK_KEY.rfind("TB-SIM-KEY-", 0), 0u);
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // "begins with this prefix".
  for (const std::string* id :
       {&settings.AdUnitIDInterstitial(), &settings.AdUnitIDReward(), &settings.AdUnitIDBanner()})
    EXPECT_EQ(id->rfind("TB-SIM-", 0), 0u) << *id;
  EXPECT_EQ(settings.URL_PAGE_APP().rfind("https://", 0), 0u);
}

TEST(GameSettingsFile, TheSimulatedAdsBlockIsSane) {
  const nlohmann::json json = LoadJsonFile(ResourcePath("gamesettings.json"));
  // The block is then indexed through a const json, which can't create a missing key, so its
  // presence has to be established first.
  ASSERT_TRUE(json.contains("adsSimulation"));
  const nlohmann::json& sim = json["adsSimulation"];
  ASSERT_TRUE(sim.is_object());
  // With exactly three entries and three distinct names read by at() below, an extra or misspelled
  // knob can't go unnoticed.
  EXPECT_EQ(sim.size(), 3u);
  EXPECT_GE(sim.at("initDelay").get<double>(), 0.0);
  EXPECT_GE(sim.at("loadDelay").get<double>(), 0.0);
  const double fill = sim.at("fillRate").get<double>();
  // The accepted range leaves out 0 but includes 1.
  EXPECT_GT(fill, 0.0);
  EXPECT_LE(fill, 1.0);
}

TEST(BuildNumberFile, IsAPlainPositiveNumber) {
  std::ifstream in(ResourcePath("version.txt"));
  ASSERT_TRUE(in.good());
  std::stringstream text;
  // Copies the whole buffer, so a trailing newline stays in the text and the digit check can catch
  // it; reading by line would drop it.
  text << in.rdbuf();
  const std::string build = text.str();
  ASSERT_FALSE(build.empty());
  // Shown right after "ver.<version>." in the settings window, so no whitespace or newline.
  EXPECT_EQ(build.find_first_not_of("0123456789"), std::string::npos) << "'" << build << "'";
  // Together with the digits-only check this rules out "0" as well as padded forms such as "007",
  // which leaves only positive numbers. The earlier assertion that the text isn't empty makes
  // reading the first character valid.
  EXPECT_NE(build[0], '0');
}

}  // namespace
}  // namespace game
