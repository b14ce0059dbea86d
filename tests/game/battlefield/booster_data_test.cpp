// Boosters: the shipped catalog, the reader's complaints, and the value and price rules.
#include "game/battlefield/booster_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data_test_support.h"
#include "engine/json_reader.h"
#include "game/battlefield/rocket_data.h"

namespace game {
namespace booster_data_test {

using test::LoadJsonFile;
using test::LogProbe;
using test::ResourcePath;

// Each caller gets a freshly read catalog, so tests share no state. The checks here are EXPECT
// because ASSERT cannot be used in a function that returns a value. After a failed read the caller
// still runs on whatever was filled in, so callers must check sizes before indexing.
BoosterGameData LoadShipped() {
  LogProbe probe;
  BoosterGameData data;
  EXPECT_TRUE(ReadBoosterGameData(LoadJsonFile(ResourcePath("BoosterGameData.json")), data,
                                  "BoosterGameData.json"));
  // A true result is not enough: the reader also returns true when it only warned, for instance
  // about a repeated level. The shipped catalog must not cause even a warning.
  EXPECT_TRUE(probe.Problems().empty()) << probe.Joined();
  return data;
}

// The order matters: the first catalog test compares entry i of the shipped file with kTypes[i],
// so the file has to list Laser, Rocket, Earning.
constexpr BoostersType kTypes[] = {BoostersType::Laser, BoostersType::Rocket,
                                   BoostersType::Earning};

TEST(BoosterCatalogFile, ReadsWithoutAnyComplaintAndHasEveryBoosterOnce) {
  const BoosterGameData data = LoadShipped();
  // Must stop the test on failure, because the loop below indexes entries 0 to 2.
  ASSERT_EQ(data.BoosterList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(data.BoosterList[i].m_type, kTypes[i]);
    EXPECT_FALSE(data.BoosterList[i].m_desc.empty());
    const auto& rows = data.BoosterList[i].m_levelData;
    ASSERT_FALSE(rows.empty());
    // Row k must hold level k, so the table starts at level 0 and has no gap or repeat. The
    // formulas then take over only after the last row.
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].m_level, static_cast<int>(k));
  }
}

// Prices the economy can pay at all: a coin total above this is far past what eight castles and
// a long run of offline rewards bring in. Beyond it a formula tail may do what it likes.
constexpr float kEconomyReach = 1e17f;

// Buying a level must never lower the booster's value, and each level costs more than the last,
// including where the table hands over to the formulas.
TEST(BoosterCatalogFile, EveryReachableLevelIsWorthAtLeastTheOneBefore) {
  const BoosterGameData data = LoadShipped();
  for (BoostersType type : kTypes) {
    // The walk starts from the value of level 0, which the player has without buying anything. The
    // price starts from 0, so level 1 must cost more than nothing.
    float previousValue = BoosterMultiplier(data.BoosterList, type, 0);
    float previousPrice = 0.0f;
    // 200 is only an upper bound. By the laser formula, 15000 * 3.1^(level - 2), level 28 costs
    // about 9e16 and level 29 is the first above the limit.
    for (int level = 1; level <= 200; ++level) {
      const float price = BoosterPriceForLevel(data.BoosterList, type, level);
      // Leaves before the value is looked at, so a level nobody can pay for is neither compared
      // nor remembered.
      if (price > kEconomyReach) break;
      const float value = BoosterMultiplier(data.BoosterList, type, level);
      // Two levels may be worth the same, but the price below has to rise strictly.
      EXPECT_GE(value, previousValue) << BoostersTypeName(type) << " level " << level;
      EXPECT_GT(price, previousPrice) << BoostersTypeName(type) << " level " << level;
      previousValue = value;
      previousPrice = price;
    }
  }
}

TEST(BoosterCatalogFile, TheTutorialsLaserLevelIsAffordableFromTheFirstLaunchCoins) {
  // The tutorial keeps the boosters shop open until a laser level is bought; the player has the
  // first-launch 10000 coins minus the one rocket the tutorial makes them buy.
  const BoosterGameData boosters = LoadShipped();
  RocketGameData rockets;
  ReadRocketGameData(LoadJsonFile(ResourcePath("RocketGameData.json")), rockets, "RocketGameData");
  // The first rocket's price is read below, so an empty list has to end the test here.
  ASSERT_FALSE(rockets.RocketList.empty());
  const float laserPrice = BoosterPriceForLevel(boosters.BoosterList, BoostersType::Laser, 1);
  // A price equal to the remaining coins still passes. With the laser at 1000, which the manager
  // tests expect of the shipped table, the first rocket may cost up to 9000.
  EXPECT_LE(laserPrice, 10000.0f - rockets.RocketList[0].startPrice);
  // A value of 0 counts as no change for the laser, so the level the tutorial insists on would
  // otherwise have no effect.
  EXPECT_GT(BoosterMultiplier(boosters.BoosterList, BoostersType::Laser, 1), 0.0f);
}

// Expected results of calling the two formulas directly, with no catalog involved. The type may be
// a number outside the enum, which the last case uses.
struct FormulaCase {
  BoostersType type;
  int level;
  float value;
  float price;
};

TEST(BoosterFormulas, MatchTheirReferenceValues) {
  // The rows fit these rules: Laser is worth 150 * 2.1^(level - 2) and costs 15000 * 3.1^(level -
  // 2); Rocket is worth 0.5 * (level + 1) and Earning its level, and both cost 10000 * 3.1^(level
  // - 1). Below the anchor level the exponent turns negative, so Laser 1 is 150 / 2.1. An unknown
  // type gives -1 for both.
  const FormulaCase cases[] = {
      {BoostersType::Laser, 2, 150.0f, 15000.0f},
      {BoostersType::Laser, 3, 315.0f, 46500.0f},
      {BoostersType::Laser, 1, 150.0f / 2.1f, 15000.0f / 3.1f},
      {BoostersType::Laser, 6, 150.0f * std::pow(2.1f, 4.0f), 15000.0f * std::pow(3.1f, 4.0f)},
      {BoostersType::Rocket, 1, 1.0f, 10000.0f},
      {BoostersType::Rocket, 2, 1.5f, 31000.0f},
      {BoostersType::Rocket, 0, 0.5f, 10000.0f / 3.1f},
      {BoostersType::Earning, 0, 0.0f, 10000.0f / 3.1f},
      {BoostersType::Earning, 1, 1.0f, 10000.0f},
      {BoostersType::Earning, 7, 7.0f, 10000.0f * std::pow(3.1f, 6.0f)},
      {static_cast<BoostersType>(7), 2, -1.0f, -1.0f},
  };
  for (const FormulaCase& c : cases) {
    // The comparison tolerates float rounding in the powers. The type is printed as a number
    // because an unknown one has no name of its own.
    EXPECT_FLOAT_EQ(CalcBoosterMultiplier(c.type, c.level), c.value)
        << static_cast<int>(c.type) << " level " << c.level;
    EXPECT_FLOAT_EQ(CalcBoosterPrice(c.type, c.level), c.price)
        << static_cast<int>(c.type) << " level " << c.level;
  }
}

// A small catalog whose table says something else than the formulas.
std::vector<BoosterData> TableCatalog() {
  // Built by hand rather than through the reader, so the repeated row causes no warning and the
  // lookup rules are tested alone.
  BoosterData laser;
  laser.m_type = BoostersType::Laser;
  // Each row is level, value, price. Level 2 appears twice with different numbers, so a test can
  // tell which row answered, and level 0 is left out on purpose.
  laser.m_levelData = {{1, 10.0f, 100}, {2, 999.0f, 7}, {2, 5.0f, 5}};
  BoosterData rocket;
  rocket.m_type = BoostersType::Rocket;
  // Level 1 is listed with value 0 where the formula would give 1, which shows whether a zero row
  // still counts as an answer.
  rocket.m_levelData = {{0, 0.0f, 0}, {1, 0.0f, 50}};
  BoosterData earning;
  earning.m_type = BoostersType::Earning;
  earning.m_levelData = {{0, 0.0f, 0}};
  // Earning has to stay last: the missing-entry test removes the element at index 2.
  return {laser, rocket, earning};
}

TEST(BoosterRules, ATableRowWinsOverTheFormulaAndTheNextLevelUsesTheFormula) {
  const auto catalog = TableCatalog();
  // The formulas would give 150 and 15000 for laser level 2, so 999 and 7 can only come from the
  // table.
  EXPECT_EQ(BoosterMultiplier(catalog, BoostersType::Laser, 2), 999.0f);  // first row of level 2
  EXPECT_EQ(BoosterPriceForLevel(catalog, BoostersType::Laser, 2), 7.0f);
  // Level 3 has no row, so the formulas answer: 150 * 2.1 = 315, and 15000 * 3.1 = 46500 for the
  // price.
  EXPECT_FLOAT_EQ(BoosterMultiplier(catalog, BoostersType::Laser, 3), 315.0f);
  EXPECT_FLOAT_EQ(BoosterPriceForLevel(catalog, BoostersType::Laser, 3), 46500.0f);
  // Level 0 of the laser is not listed: the formula answers there too.
  EXPECT_FLOAT_EQ(BoosterMultiplier(catalog, BoostersType::Laser, 0), 150.0f / 4.41f);
}

TEST(BoosterRules, AMissingCatalogEntryMeansValueMinusOneAndPriceZero) {
  auto catalog = TableCatalog();
  catalog.erase(catalog.begin() + 2);
  // The formulas know Earning level 1 as value 1 and price 10000, but they are not consulted when
  // the type has no catalog entry. The price is then 0, unlike the -1 that the bare formula
  // returns for an unknown type.
  EXPECT_EQ(BoosterMultiplier(catalog, BoostersType::Earning, 1), -1.0f);
  EXPECT_EQ(BoosterPriceForLevel(catalog, BoostersType::Earning, 1), 0.0f);
  EXPECT_EQ(FindBooster(catalog, BoostersType::Earning), nullptr);
  EXPECT_EQ(BoosterMultiplier({}, BoostersType::Laser, 1), -1.0f);
}

TEST(BoosterRules, AZeroValueMeansNoChangeForLaserAndRocketButNoBonusForEarnings) {
  const auto catalog = TableCatalog();
  // The row's 0 is returned as it stands; falling back to the formula would give 1.
  const float rocket = BoosterMultiplier(catalog, BoostersType::Rocket, 1);
  const float earning = BoosterMultiplier(catalog, BoostersType::Earning, 0);
  EXPECT_EQ(rocket, 0.0f);
  // Only a value of exactly 0 becomes 1. The lines below show that 2.5 and the -1 of a missing
  // entry pass through unchanged.
  EXPECT_EQ(BoostValueOrOne(rocket), 1.0f);
  EXPECT_EQ(earning, 0.0f);  // the earnings value is used as it comes
  EXPECT_EQ(BoostValueOrOne(2.5f), 2.5f);
  EXPECT_EQ(BoostValueOrOne(-1.0f), -1.0f);
}

TEST(BoosterRules, ThePlayersLevelIsTheFirstRecordOfTheTypeAndZeroWithoutOne) {
  // The records are not in type order and Rocket appears twice, so a lookup by position or one
  // that takes the last match would fail.
  const std::vector<BoosterUserData> records = {
      {BoostersType::Rocket, 4}, {BoostersType::Laser, 2}, {BoostersType::Rocket, 9}};
  EXPECT_EQ(BoosterLevel(&records, BoostersType::Rocket), 4);
  EXPECT_EQ(BoosterLevel(&records, BoostersType::Laser), 2);
  EXPECT_EQ(BoosterLevel(&records, BoostersType::Earning), 0);
  // A null list reads the same as a list without the record.
  EXPECT_EQ(BoosterLevel(nullptr, BoostersType::Laser), 0);
}

TEST(BoosterRules, HowTheValuesActOnDamageAndRewards) {
  // The results fit first * second * (1 + third / 100): 10 * 2 * 1.15 = 23, and a third argument
  // of 1 adds one percent, giving 10.1. The laser line is a plain product, 10 * 150 * 2, while the
  // offline reward uses the percentage again: 100 * 2 * 1.1 = 220.
  EXPECT_FLOAT_EQ(RocketHitDamage(10.0f, 2.0f, 15.0f), 23.0f);
  EXPECT_FLOAT_EQ(RocketHitDamage(10.0f, 1.0f, 1.0f), 10.1f);
  EXPECT_FLOAT_EQ(LaserShotDamage(10.0f, 150.0f, 2.0f), 3000.0f);
  EXPECT_FLOAT_EQ(OfflineRewardTaken(100.0f, 2.0f, 10.0f), 220.0f);
  EXPECT_FLOAT_EQ(OfflineRewardTaken(100.0f, 1.0f, 0.0f), 100.0f);
}

TEST(BoostersType, NamesRoundTripAndUnknownNamesAreRefused) {
  // Parsing returns an optional. An empty one compares unequal to the type, so a name that is not
  // recognised fails the check instead of being dereferenced.
  for (BoostersType type : kTypes) EXPECT_EQ(ParseBoostersType(BoostersTypeName(type)), type);
  // Matching is case sensitive: "Laser" is accepted and "laser" is not.
  EXPECT_FALSE(ParseBoostersType("laser").has_value());
  EXPECT_STREQ(BoostersTypeName(static_cast<BoostersType>(5)), "?");
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The expected text leaves out the file prefix, which the test adds itself.
struct MalformedCase {
  const char* label;
  const char* json;
  const char* expected;
};

class BoosterCatalogMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(BoosterCatalogMalformed, IsLoggedWithFileAndField) {
  const MalformedCase& c = GetParam();
  LogProbe probe;
  BoosterGameData data;
  // The text has to be well-formed JSON, because parse throws on a syntax error before the reader
  // sees anything. The cases are therefore wrong only in content.
  EXPECT_FALSE(ReadBoosterGameData(nlohmann::json::parse(c.json), data, "bad_boosters.json"));
  EXPECT_TRUE(probe.Logged(std::string("RESOURCES: bad_boosters.json: ") + c.expected))
      << "logged:\n"
      << probe.Joined();
}

// Supplies the other two boosters, so the first entry is the only thing to complain about. It is a
// macro because only adjacent literals are joined into one string. It has no comma or bracket at
// either end; the pieces around it bring those.
#define TB_TWO_GOOD R"({"m_type": "Rocket"}, {"m_type": "Earning"})"

// List indexes in the expected texts count from 0. A type may be given by name or number, so in
// MissingBooster the 1 stands for Rocket and only Earning is absent. 3000000000 is above the int32
// maximum of 2147483647 and gets the same complaint as 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoosterCatalogMalformed,
    ::testing::Values(
        MalformedCase{"UnknownTypeName",
                      R"({"BoosterList": [{"m_type": "Lazer"}, )" TB_TWO_GOOD "]}",
                      "field 'BoosterList[0].m_type' names no booster"},
        MalformedCase{"TypeNumberOutOfRange",
                      R"({"BoosterList": [{"m_type": 3}, )" TB_TWO_GOOD "]}",
                      "field 'BoosterList[0].m_type' should be 0 (Laser), 1 (Rocket) or 2"},
        MalformedCase{"MissingType", R"({"BoosterList": [{"m_desc": "x"}, )" TB_TWO_GOOD "]}",
                      "field 'BoosterList[0].m_type' is missing"},
        MalformedCase{"FractionalPrice",
                      R"({"BoosterList": [{"m_type": "Laser", "m_levelData": [
                          {"m_level": 1, "m_multiplier": 2, "m_price": 1.5}]}, )" TB_TWO_GOOD "]}",
                      "field 'BoosterList[0].m_levelData[0].m_price' should be an integer"},
        MalformedCase{"PriceBeyondInt32",
                      R"({"BoosterList": [{"m_type": "Laser", "m_levelData": [
                          {"m_level": 1, "m_multiplier": 2, "m_price": 3000000000}]}, )" TB_TWO_GOOD
                      "]}",
                      "field 'BoosterList[0].m_levelData[0].m_price' should be an integer"},
        MalformedCase{"RowWithoutMultiplier",
                      R"({"BoosterList": [{"m_type": "Laser", "m_levelData": [
                          {"m_level": 1, "m_price": 10}]}, )" TB_TWO_GOOD "]}",
                      "field 'BoosterList[0].m_levelData[0].m_multiplier' is missing"},
        MalformedCase{"NegativeLevel",
                      R"({"BoosterList": [{"m_type": "Laser", "m_levelData": [
                          {"m_level": -1, "m_multiplier": 1, "m_price": 10}]}, )" TB_TWO_GOOD "]}",
                      "field 'BoosterList[0].m_levelData[0].m_level' should be in 0.."},
        MalformedCase{"MissingBooster", R"({"BoosterList": [{"m_type": "Laser"}, {"m_type": 1}]})",
                      "field 'BoosterList' has no entry for Earning"},
        MalformedCase{"NoList", R"({"Boosters": []})", "field 'BoosterList' is missing"},
        MalformedCase{"TopLevelString", R"("boosters")", "the top level should be an object"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.label; });

TEST(BoosterCatalogReader, WarnsAboutRepeatedLevelsAndTypesButKeepsTheFirst) {
  LogProbe probe;
  BoosterGameData data;
  // Holds two kinds of repeat: level 1 twice within Laser, and type number 0, which is Laser
  // again, as the fourth entry.
  const auto json = nlohmann::json::parse(R"({"BoosterList": [
      {"m_type": "Laser", "m_levelData": [{"m_level": 1, "m_multiplier": 5, "m_price": 10},
                                          {"m_level": 1, "m_multiplier": 9, "m_price": 20}]},
      {"m_type": "Rocket"}, {"m_type": "Earning"}, {"m_type": 0}]})");
  EXPECT_TRUE(ReadBoosterGameData(json, data, "twice.json"));  // warnings only
  EXPECT_TRUE(probe.Logged("twice.json: field 'BoosterList[0].m_levelData[1]' repeats level 1"))
      << probe.Joined();
  EXPECT_TRUE(probe.Logged("twice.json: field 'BoosterList[3]' repeats Laser")) << probe.Joined();
  // 5 is the first row's value. The second row would give 9, and the later Laser entry, which has
  // no rows, would lead to the formula's 150 / 2.1.
  EXPECT_EQ(BoosterMultiplier(data.BoosterList, BoostersType::Laser, 1), 5.0f);
}

TEST(BoosterUserData, RoundTripsThroughItsSavedFormAndRefusesUnknownTypes) {
  const nlohmann::json json = ToJson(BoosterUserData{BoostersType::Earning, 3});
  // Pins the exact saved text: the key names and the type stored as a number. Renumbering the enum
  // would change what existing saves mean.
  EXPECT_EQ(json.dump(), R"({"BoosterType":2,"Level":3})");
  BoosterUserData out;
  eng::JsonReader reader(json, "save");
  Read(reader, out);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(out.BoosterType, BoostersType::Earning);
  EXPECT_EQ(out.Level, 3);

  LogProbe probe;
  // Starts with values that differ from the JSON, so a kept field can be told from an overwritten
  // one.
  BoosterUserData bad{BoostersType::Rocket, 1};
  const auto badJson = nlohmann::json::parse(R"({"BoosterType": 9, "Level": 2})");
  eng::JsonReader badReader(badJson, "save");
  Read(badReader, bad);
  EXPECT_FALSE(badReader.ok());
  EXPECT_EQ(bad.BoosterType, BoostersType::Rocket);  // kept
  // Fields are taken one by one: the valid level is stored although the type was refused and the
  // reader as a whole reports failure.
  EXPECT_EQ(bad.Level, 2);
  EXPECT_TRUE(probe.Logged("save: field 'BoosterType' should be 0, 1 or 2 but is 9"));
}

}  // namespace
}  // namespace game
