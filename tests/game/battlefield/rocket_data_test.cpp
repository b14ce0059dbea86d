// Rocket catalog: the shipped resource, the reader's complaints, and the price rules.
#include "game/battlefield/rocket_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data_test_support.h"
#include "engine/json_reader.h"

namespace game {
namespace rocket_data_test {

using test::LoadJsonFile;
using test::LogProbe;
using test::ResourcePath;

// Reads the catalog that ships with the game and reports any logged problem at once. The success
// flag goes out through a parameter because the data is the return value. The caller makes the
// probe before calling, so that it is already there when the reader logs. The check is an EXPECT,
// since gtest's ASSERT macros work only in functions that return void.
RocketGameData LoadShippedCatalog(LogProbe& probe, bool& ok) {
  RocketGameData data;
  ok = ReadRocketGameData(LoadJsonFile(ResourcePath("RocketGameData.json")), data,
                          "RocketGameData.json");
  EXPECT_TRUE(probe.Problems().empty()) << probe.Joined();
  return data;
}

TEST(RocketCatalogFile, ReadsWithoutAnyComplaint) {
  LogProbe probe;
  bool ok = false;
  const RocketGameData data = LoadShippedCatalog(probe, ok);
  EXPECT_TRUE(ok);
  // A row added to or removed from the catalog must be matched here.
  ASSERT_EQ(data.RocketList.size(), 30u);
  for (std::size_t i = 0; i < data.RocketList.size(); ++i) {
    const RocketData& r = data.RocketList[i];
    // The id must equal the position in the list, the same rule the reader enforces.
    EXPECT_EQ(r.id, static_cast<int>(i));
    EXPECT_FALSE(r.name.empty()) << i;
    EXPECT_FALSE(r.desc.empty()) << i;
    EXPECT_GT(r.startPrice, 0.0f) << i;
    EXPECT_GT(r.damage, 0.0f) << i;
  }
}

// Designers' rules for the catalog, checked so a typo in a row shows up here.
TEST(RocketCatalogFile, EveryLevelIsWorthMoreThanTwoOfTheOneBelow) {
  LogProbe probe;
  bool ok = false;
  const RocketGameData data = LoadShippedCatalog(probe, ok);
  // Starts at 1 because each level is compared with the one before it.
  for (std::size_t i = 1; i < data.RocketList.size(); ++i) {
    const RocketData& lo = data.RocketList[i - 1];
    const RocketData& hi = data.RocketList[i];
    // A merge of two rockets into one must never lose damage per pad.
    EXPECT_GT(hi.damage, 2.0f * lo.damage) << hi.name;
    // Coin prices must rise strictly, while crystal prices, like body lengths below, may stay
    // equal from one level to the next.
    EXPECT_GT(hi.startPrice, lo.startPrice) << hi.name;
    EXPECT_GE(hi.CrystalPrice, lo.CrystalPrice) << hi.name;
    // Adjacent levels must look different on the board, or merges are hard to read.
    EXPECT_NE(hi.look.bodyColor, lo.look.bodyColor) << hi.name;
    EXPECT_GE(hi.look.bodyLength, lo.look.bodyLength) << hi.name;
  }
  // Price levels grow with a player's purchases and live in RocketUserData, so the shipped rows
  // must all start at 0.
  for (const RocketData& r : data.RocketList) EXPECT_EQ(r.priceLevel, 0) << r.name;
}

// One broken catalog and the complaint it must cause. The JSON has to be well formed, since parse
// throws on a syntax error before the reader sees anything; the mistake lies in the content.
struct MalformedCase {
  // Becomes the last part of the test's name, so gtest accepts just letters, digits and
  // underscores here, and no label may repeat.
  const char* label;
  const char* json;
  const char* expected;  // part of the logged line
};

class RocketCatalogMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Runs once for each case below. The reader must both return false and log a line naming the file
// and the path of the field, such as RocketList[1].id, so that the row can be found.
TEST_P(RocketCatalogMalformed, IsLoggedWithFileAndField) {
  const MalformedCase& c = GetParam();
  LogProbe probe;
  RocketGameData data;
  const bool ok = ReadRocketGameData(nlohmann::json::parse(c.json), data, "bad_rockets.json");
  EXPECT_FALSE(ok);
  // The expected text may stop early, as with "should be a number but is", if the search is for a
  // part of the line.
  EXPECT_TRUE(probe.Logged(std::string("RESOURCES: bad_rockets.json: ") + c.expected))
      << "logged:\n"
      << probe.Joined();
}

// The fields of a valid entry without the braces around them, so that a test can wrap them in an
// object and append further fields. The id is 0, which fits the first position only.
constexpr const char* kGood = R"("id": 0, "name": "A", "startPrice": 10, "damage": 1)";

// The cases go from single values (wrong type, below the minimum, outside a range) through missing
// fields and wrong ids to a list or top level of the wrong shape. Limits appear with their
// numbers: a finCount of 12 is refused because the range is 0..8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RocketCatalogMalformed,
    ::testing::Values(
        MalformedCase{
            "DamageNotANumber",
            R"({"RocketList": [{"id": 0, "name": "A", "startPrice": 10, "damage": "ten"}]})",
            "field 'RocketList[0].damage' should be a number but is"},
        MalformedCase{"NegativePrice",
                      R"({"RocketList": [{"id": 0, "name": "A", "startPrice": -5, "damage": 1}]})",
                      "field 'RocketList[0].startPrice' should be at least 0"},
        MalformedCase{"MissingName",
                      R"({"RocketList": [{"id": 0, "startPrice": 10, "damage": 1}]})",
                      "field 'RocketList[0].name' is missing"},
        MalformedCase{"IdNotItsPosition",
                      R"({"RocketList": [{"id": 0, "name": "A", "startPrice": 10, "damage": 1},
                                          {"id": 5, "name": "B", "startPrice": 10, "damage": 1}]})",
                      "field 'RocketList[1].id' is 5 but must equal its position 1"},
        MalformedCase{"CrystalPriceFraction",
                      R"({"RocketList": [{"id": 0, "name": "A", "startPrice": 10, "damage": 1,
                                          "CrystalPrice": 2.5}]})",
                      "field 'RocketList[0].CrystalPrice' should be an integer"},
        MalformedCase{"FinCountOutOfRange",
                      R"({"RocketList": [{"id": 0, "name": "A", "startPrice": 10, "damage": 1,
                                          "look": {"finCount": 12}}]})",
                      "field 'RocketList[0].look.finCount' should be in 0..8 but is 12"},
        MalformedCase{"BadColour",
                      R"({"RocketList": [{"id": 0, "name": "A", "startPrice": 10, "damage": 1,
                                          "look": {"bodyColor": "#12"}}]})",
                      "field 'RocketList[0].look.bodyColor' should be a colour"},
        MalformedCase{"ColourOutOfRange",
                      R"({"RocketList": [{"id": 0, "name": "A", "startPrice": 10, "damage": 1,
                                          "look": {"finColor": [1.5, 0, 0]}}]})",
                      "field 'RocketList[0].look.finColor' has a colour component outside 0..1"},
        MalformedCase{"UnknownNoseShape",
                      R"({"RocketList": [{"id": 0, "name": "A", "startPrice": 10, "damage": 1,
                                          "look": {"noseShape": "Pyramid"}}]})",
                      "field 'RocketList[0].look.noseShape' names no known shape"},
        MalformedCase{"EntryNotAnObject", R"({"RocketList": [7]})",
                      "field 'RocketList[0]' should be an object"},
        MalformedCase{"NoList", R"({"Rockets": []})", "field 'RocketList' is missing"},
        MalformedCase{"EmptyList", R"({"RocketList": []})", "field 'RocketList' is empty"},
        MalformedCase{"TopLevelArray", R"([1, 2])", "the top level should be an object"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.label; });

TEST(RocketCatalogReader, KeepsTheGoodFieldsOfABadEntryAndTheirPositions) {
  LogProbe probe;
  RocketGameData data;
  // Three elements: an object with two bad fields, a bare number where an object belongs, and a
  // valid entry whose id of 0 does not match its position 2.
  const auto json = nlohmann::json::parse(
      std::string(R"({"RocketList": [{"id": 0, "name": "Spark", "startPrice": 500, "damage": "x",
                     "look": {"bodyColor": "#FF000080", "finCount": 99}}, 3, {)") +
      kGood + R"(}]})");
  EXPECT_FALSE(ReadRocketGameData(json, data, "mixed.json"));
  // The read fails, yet no element is dropped; dropping one would shift the ids of those after it.
  ASSERT_EQ(data.RocketList.size(), 3u);
  const RocketData& first = data.RocketList[0];
  EXPECT_EQ(first.name, "Spark");
  EXPECT_EQ(first.startPrice, 500.0f);
  EXPECT_EQ(first.damage, 0.0f);  // the default
  // The eight-digit colour ends in its alpha: 80 in hexadecimal is 128, so alpha is 128/255, about
  // 0.502.
  EXPECT_FLOAT_EQ(first.look.bodyColor.a, 128.0f / 255.0f);
  // 99 lies outside 0..8, so the default of the look stands in its place.
  EXPECT_EQ(first.look.finCount, RocketLook{}.finCount);
  EXPECT_EQ(data.RocketList[1].id, 1);  // a bad element still holds its place
  EXPECT_EQ(data.RocketList[2].id, 2);  // and the id follows the position
}

TEST(RocketCatalogReader, WarnsAboutUnknownFieldsWithoutFailing) {
  LogProbe probe;
  RocketGameData data;
  const auto json = nlohmann::json::parse(std::string(R"({"RocketList": [{)") + kGood +
                                          R"(, "look": {"finCnt": 4}}]})");
  // A misspelt optional field must not make the catalog unusable, so the result stays true and the
  // log line is the one trace of it.
  EXPECT_TRUE(ReadRocketGameData(json, data, "typo.json"));
  EXPECT_TRUE(probe.Logged(
      "RESOURCES: typo.json: field 'RocketList[0].look.finCnt' is not known; it is ignored"))
      << probe.Joined();
}

TEST(RocketUserData, RoundTripsThroughItsSavedForm) {
  const RocketUserData in{7, 42};
  const nlohmann::json json = ToJson(in);
  // Compares the exact text. nlohmann::json keeps object keys sorted, so ID comes before
  // PriceLevel whatever order they were added in.
  EXPECT_EQ(json.dump(), R"({"ID":7,"PriceLevel":42})");
  RocketUserData out;
  LogProbe probe;
  eng::JsonReader reader(json, "RESOURCES: save");
  EXPECT_TRUE(Read(reader, out));
  // Both the return value and the reader's own state must report success, and the two fields must
  // come back unchanged.
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(out.ID, 7);
  EXPECT_EQ(out.PriceLevel, 42);
}

TEST(RocketUserData, RefusesANegativePriceLevel) {
  LogProbe probe;
  // Starts with a price level of 4 to show that the refused value is replaced by 0 and the old one
  // does not survive.
  RocketUserData out{3, 4};
  const auto json = nlohmann::json::parse(R"({"ID": 3, "PriceLevel": -2})");
  eng::JsonReader reader(json, "save");
  Read(reader, out);
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(out.PriceLevel, 0);
  EXPECT_TRUE(probe.Logged("field 'PriceLevel' should be in 0..")) << probe.Joined();
}

struct PriceCase {
  int idx;
  float startPrice;
  int priceLevel;
  float expected;
};

// Each price level multiplies the start price once more: at index 0, 100 * 1.07 * 1.07 = 114.49;
// at index 3, 200 * 1.175 * 1.175 = 276.125. Level 0 gives the start price itself, and a start
// price of 0 stays 0 at any level.
TEST(RocketPricing, CalculatePriceGrowsBy107ForLevelZeroAnd1175Otherwise) {
  const PriceCase cases[] = {
      {0, 100.0f, 0, 100.0f},
      {0, 100.0f, 1, 107.0f},
      {0, 100.0f, 2, 114.49f},
      {3, 200.0f, 0, 200.0f},
      {3, 200.0f, 1, 235.0f},
      {3, 200.0f, 2, 276.125f},
      {1, 50.0f, 10, 50.0f * std::pow(1.175f, 10.0f)},
      {0, 0.0f, 5, 0.0f},
      {29, 8.4e14f, 0, 8.4e14f},
      {0, 500.0f, 30, 500.0f * std::pow(1.07f, 30.0f)},
  };
  // EXPECT_FLOAT_EQ allows an error relative to the value's size, which suits a table running from
  // 0 to 8.4e14.
  for (const PriceCase& c : cases)
    EXPECT_FLOAT_EQ(CalculatePrice(c.idx, c.startPrice, c.priceLevel), c.expected)
        << "idx " << c.idx << " level " << c.priceLevel;
  EXPECT_EQ(RocketPriceGrowth(0), 1.07f);
  EXPECT_EQ(RocketPriceGrowth(1), 1.175f);
  EXPECT_EQ(RocketPriceGrowth(17), 1.175f);
}

TEST(RocketPricing, GetRocketPriceReadsThePlayersPriceLevelAndIsZeroOffTheLists) {
  std::vector<RocketData> catalog(2);
  catalog[0].id = 0;
  catalog[0].startPrice = 100.0f;
  catalog[1].id = 1;
  catalog[1].startPrice = 200.0f;
  // Each record is an ID and a price level, so rocket 0 has been raised twice and rocket 1 once.
  std::vector<RocketUserData> records = {{0, 2}, {1, 1}};
  EXPECT_FLOAT_EQ(GetRocketPrice(catalog, records, 0), 114.49f);
  EXPECT_FLOAT_EQ(GetRocketPrice(catalog, records, 1), 235.0f);
  EXPECT_EQ(GetRocketPrice(catalog, records, 2), 0.0f);
  EXPECT_EQ(GetRocketPrice(catalog, records, -1), 0.0f);
  records.pop_back();  // a record list shorter than the catalog
  // Index 1 is still in the catalog but has no record now. Both lists must cover the index,
  // otherwise the price is 0.
  EXPECT_EQ(GetRocketPrice(catalog, records, 1), 0.0f);
}

TEST(RocketPricing, CrystalPriceIsFoundByIdAndZeroWhenMissing) {
  std::vector<RocketData> catalog(3);
  for (int i = 0; i < 3; ++i) {
    catalog[i].id = i;
    catalog[i].CrystalPrice = 10 + i;
  }
  EXPECT_EQ(GetRocketPriceInCrystals(catalog, 2), 12);
  EXPECT_EQ(GetRocketPriceInCrystals(catalog, 0), 10);
  // An id that matches no entry gives 0, and so does an empty catalog.
  EXPECT_EQ(GetRocketPriceInCrystals(catalog, 3), 0);
  EXPECT_EQ(GetRocketPriceInCrystals({}, 0), 0);
}

// The index is the level minus 8 and never falls below 0: level 9 gives 1, level 29 gives 21, and
// levels 0 to 8 all give 0.
TEST(RocketPricing, DefaultRocketIsEightLevelsBelowThePlayer) {
  const std::pair<int, int> cases[] = {{0, 0}, {5, 0}, {8, 0}, {9, 1}, {10, 2}, {29, 21}};
  for (auto [level, expected] : cases) EXPECT_EQ(DefaultRocketIndex(level), expected) << level;
}

}  // namespace
}  // namespace game
